#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Schema.h"
#include "framework/persistence/nrbf/Writer.h"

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
    constexpr RecordLayout(std::string_view className, std::string_view libraryName,
                           Field<Record, T>... fields)
        : className_(className), libraryName_(libraryName), fields_(fields...) {}

    ClassValue toClass(const Record& record) const {
        ClassValue object{std::string(className_), std::string(libraryName_), {}};
        object.members.reserve(sizeof...(T));
        std::apply(
            [&](const auto&... field) { (object.members.push_back(member(record, field)), ...); },
            fields_);
        return object;
    }

    // Throws NrbfError when `object` is of another class or lacks a required member.
    Record fromClass(const ClassValue& object) const {
        if (object.className != className_) {
            throw NrbfError("expected class '" + std::string(className_) + "', got '" +
                            object.className + "'");
        }
        Record record{};
        std::apply([&](const auto&... field) { (assign(record, object, field), ...); }, fields_);
        return record;
    }

    // The record's stream, written from its fields without building a ClassValue.
    std::vector<std::uint8_t> encode(const Record& record) const {
        std::array<Value, sizeof...(T)> values;
        std::array<MemberView, sizeof...(T)> members;
        std::size_t i = 0;
        std::apply(
            [&](const auto&... field) {
                ((values[i] = fieldValue(record, field), members[i] = {field.name, &values[i]},
                  ++i),
                 ...);
            },
            fields_);
        return write(ClassView{className_, libraryName_, members});
    }

    // Reads `bytes` under `schema` (this layout's schema()) straight into a record. Throws
    // NrbfError as the reader does.
    Record decode(std::span<const std::uint8_t> bytes, const Schema& schema) const {
        StreamValues stream = readValues(bytes, schema);
        if (stream.values.size() != sizeof...(T)) {
            throw NrbfError("class '" + std::string(className_) + "' has " +
                            std::to_string(sizeof...(T)) + " members, its schema " +
                            std::to_string(stream.values.size()));
        }
        Record record{};
        std::size_t i = 0;
        std::apply([&](const auto&... field) { (take(record, stream.values[i++], field), ...); },
                   fields_);
        return record;
    }

    // Defaults of DefaultIfAbsent members are those of a value-initialised Record.
    Schema schema() const {
        const Record defaults{};
        Schema schema{std::string(className_), {}};
        schema.members.reserve(sizeof...(T));
        std::apply(
            [&](const auto&... field) {
                (schema.members.push_back(memberSchema(defaults, field)), ...);
            },
            fields_);
        return schema;
    }

private:
    template <class U>
    static Value fieldValue(const Record& record, const Field<Record, U>& field) {
        return Value(std::in_place_type<U>, record.*field.member);
    }

    // The reader gives each value the type its schema member has, which is the field's type.
    template <class U>
    void take(Record& record, Value& value, const Field<Record, U>& field) const {
        U* held = std::get_if<U>(&value);
        if (held == nullptr) {
            throw NrbfError("member '" + std::string(field.name) + "' of class '" +
                            std::string(className_) + "' was read as " + describe(typeOf(value)) +
                            ", not " + describe(memberTypeOf<U>()));
        }
        record.*field.member = std::move(*held);
    }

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
    static MemberSchema memberSchema(const Record& defaults, const Field<Record, U>& field) {
        std::optional<Value> fallback;
        if (field.presence == Presence::DefaultIfAbsent) {
            fallback = Value(std::in_place_type<U>, defaults.*field.member);
        }
        return {std::string(field.name), memberTypeOf<U>(), std::move(fallback)};
    }

    std::string_view className_;
    std::string_view libraryName_;
    std::tuple<Field<Record, T>...> fields_;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
