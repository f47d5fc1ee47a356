#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeDesc.h"

namespace engine {

// Reading, writing and copying all reflected fields of one object or record. `self` is
// the object as its Object* (components, scene objects) or the record's own address.

// Sets the fields named in `data` (a JSON object). Fields the file does not name keep their
// defaults. Unknown names, runtime state and numbers outside a field's range are errors;
// `skipKeys` are left to the caller (such as a component's "type").
void readFields(const TypeDesc& type, void* self, const DataValue& data, ReadContext& ctx,
                std::initializer_list<std::string_view> skipKeys = {});

enum class Defaults {
    Written,  // every setting, as a full dump
    LeftOut,  // only what differs from the type's default instance, as a file would hold it
};

// Settings only (authored and shown fields): what a file would hold. With Defaults::LeftOut,
// a field equal to its default is left out, and a nested record keeps only the members that
// differ, since a file's record keeps the defaults of the members it does not name.
void writeFields(const TypeDesc& type, const void* self, nlohmann::json& out,
                 const WriteContext& ctx, Defaults defaults = Defaults::Written);

// Copies settings, remapping references through `ctx` (template cloning).
void copyFields(const TypeDesc& type, void* dst, const void* src, const CloneContext& ctx);

// The field's default as a file writes it (null when `type` is abstract).
void writeDefault(const TypeDesc& type, const FieldDesc& field, nlohmann::json& out,
                  const WriteContext& ctx);

namespace detail {

// Reading a property's value into a copy: passes everything to the file's context, and runs
// `store` again after each of the copy's references has been bound.
class SetAfterBinding : public ReadContext {
public:
    SetAfterBinding(ReadContext& outer, std::function<void()> store,
                    std::shared_ptr<void> keepAlive)
        : outer_(outer), store_(std::move(store)), keepAlive_(std::move(keepAlive)) {}

    [[noreturn]] void fail(const std::string& problem) const override;
    void deferReference(std::string path, std::string expectedType,
                        std::function<bool(Object*)> bind) override;
    std::string currentFieldPath() const override { return outer_.currentFieldPath(); }
    void pushField(std::string_view name) override { outer_.pushField(name); }
    void popField() override { outer_.popField(); }

private:
    ReadContext& outer_;
    std::function<void()> store_;
    std::shared_ptr<void> keepAlive_;
};

}  // namespace detail

}  // namespace engine
