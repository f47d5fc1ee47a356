#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/ValueCodec.h"

namespace engine::overlay {

// Thrown by EditReadContext when a codec refuses an edited value.
class EditRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one edited value through a field's codec with the same checks a data file gets.
// References are not edited in the overlay, so a reference value is refused.
class EditReadContext : public ReadContext {
public:
    [[noreturn]] void fail(const std::string& problem) const override;
    void deferReference(std::string path, std::string expectedType,
                        std::function<bool(Object*)> bind) override;
    std::string currentFieldPath() const override { return {}; }
    void pushField(std::string_view) override {}
    void popField() override {}
};

// Names reference targets by their path from the scene root ("/A/B", "/A/B#Type").
class PathWriteContext : public WriteContext {
public:
    std::string pathOf(const Object* target) const override;
};

}  // namespace engine::overlay
