#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// Whether a file must carry a member. Members a record had from its first version are
// required; a member added later is DefaultIfAbsent, so files written before it still load
// and get the record's default for it.
enum class Presence { Required, DefaultIfAbsent };

// One member of a record struct as it is written: the name in the stream and the field.
// The field's C++ type fixes the member type (see Value).
template <class Record, class T>
struct Field {
    std::string_view name;
    T Record::*member;
    Presence presence = Presence::Required;
};

template <class Record, class T>
constexpr Field<Record, T> field(std::string_view name, T Record::*member,
                                 Presence presence = Presence::Required) {
    return {name, member, presence};
}

// The single description of a record struct in the stream, in member order, from which its
// writer form, its reader schema and its decoding all follow.
template <class Record, class... T>
class RecordLayout {
public:
    constexpr RecordLayout(std::string_view class_name, std::string_view library_name,
                           Field<Record, T>... fields)
        : class_name_(class_name), library_name_(library_name), fields_(fields...) {}

    ClassValue to_class(const Record& record) const {
        ClassValue object{std::string(class_name_), std::string(library_name_), {}};
        object.members.reserve(sizeof...(T));
        std::apply(
            [&](const auto&... field) { (object.members.push_back(member(record, field)), ...); },
            fields_);
        return object;
    }

    // Throws NrbfError when `object` is of another class or lacks a required member.
    Record from_class(const ClassValue& object) const {
        if (object.class_name != class_name_) {
            throw NrbfError("expected class '" + std::string(class_name_) + "', got '" +
                            object.class_name + "'");
        }
        Record record{};
        std::apply([&](const auto&... field) { (assign(record, object, field), ...); }, fields_);
        return record;
    }

    // Defaults of DefaultIfAbsent members are those of a value-initialised Record.
    Schema schema() const {
        const Record defaults{};
        Schema schema{std::string(class_name_), {}};
        schema.members.reserve(sizeof...(T));
        std::apply(
            [&](const auto&... field) {
                (schema.members.push_back(member_schema(defaults, field)), ...);
            },
            fields_);
        return schema;
    }

private:
    template <class U>
    static Member member(const Record& record, const Field<Record, U>& field) {
        return {std::string(field.name), Value(std::in_place_type<U>, record.*field.member)};
    }

    template <class U>
    static void assign(Record& record, const ClassValue& object, const Field<Record, U>& field) {
        if (field.presence == Presence::DefaultIfAbsent && object.find(field.name) == nullptr) {
            return;
        }
        record.*field.member = object.get<U>(field.name);
    }

    template <class U>
    static MemberSchema member_schema(const Record& defaults, const Field<Record, U>& field) {
        std::optional<Value> fallback;
        if (field.presence == Presence::DefaultIfAbsent) {
            fallback = Value(std::in_place_type<U>, defaults.*field.member);
        }
        return {std::string(field.name), member_type_of<U>(), std::move(fallback)};
    }

    std::string_view class_name_;
    std::string_view library_name_;
    std::tuple<Field<Record, T>...> fields_;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
