#pragma once

#include <string>
#include <vector>

#include "engine/core/Codecs.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeDesc.h"

namespace engine {

// One call of a wired event: a reflected method of a target object or component, with an
// optional constant argument.
struct WiredCall {
    Ref<Object> target;
    std::string method;
    MethodArg argument;
};

// An ordered list of calls set up in data ("on click: show this menu, play that sound").
// Calls whose target is gone are skipped; an empty event does nothing.
class WiredEvent {
public:
    void add(Object& target, std::string method, MethodArg argument = {});
    void clear() { calls_.clear(); }
    bool empty() const { return calls_.empty(); }
    const std::vector<WiredCall>& calls() const { return calls_; }
    std::vector<WiredCall>& calls() { return calls_; }

    // Runs the calls in order. A call to a method the target does not have logs an error; a
    // call that throws is logged and the next one still runs.
    void invoke() const;

private:
    std::vector<WiredCall> calls_;
};

// Runs one call with `argument`, under the same rules as WiredEvent::invoke.
void invokeWiredCall(const WiredCall& call, const MethodArg& argument);

// Describes the target's type for method look-up: components and scene objects.
const TypeDesc* describedTypeOf(const Object& target);

// In files: [ { "target": "/Path#Type", "method": "Name", "arg": 3 }, ... ]
template <>
struct ValueTraits<WiredEvent> : detail::TypedCodec<WiredEvent> {
    ValueKind kind() const override { return ValueKind::Event; }
    std::string typeName() const override { return "wired event"; }
    void readValue(WiredEvent& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const WiredEvent& v, nlohmann::json& out,
                    const WriteContext& ctx) const override;
    void copyValue(WiredEvent& dst, const WiredEvent& src, const CloneContext& ctx) const override;
};

}  // namespace engine
