/*
 * Stores lists of calls wired to objects by method name, runs them, and reads, writes and clones
 * them as field values. Reading happens in two stages: the method name and argument are stored at
 * once, while the target is bound by a callback after the whole file is built, when its type can
 * be checked. Running a call looks the method up again by name through the target's type
 * description, so binding and invoking share describedTypeOf and findMethod.
 */
#include "engine/core/WiredEvent.h"

#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/core/DataValue.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void WiredEvent::add(Object& target, std::string method, MethodArg argument) {
    calls_.push_back(WiredCall{Ref<Object>(&target), std::move(method), std::move(argument)});
}

// Components supply their own description and scene objects share one. Another kind of object
// gives nullptr, which makes binding fail and a call log an error.
const TypeDesc* describedTypeOf(const Object& target) {
    if (auto* component = dynamic_cast<const Component*>(&target))
        return &component->typeDesc();
    if (dynamic_cast<const SceneObject*>(&target))
        return &typeOf<SceneObject>();
    return nullptr;
}

void WiredEvent::invoke() const {
    // Index loop: a call may change the event it belongs to.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        // A copy, because the method may grow or clear calls_ and leave a reference into it
        // dangling. The size is also read afresh on each pass, so a call appended meanwhile still
        // runs in this round.
        const WiredCall call = calls_[i];
        invokeWiredCall(call, call.argument);
    }
}

void invokeWiredCall(const WiredCall& call, const MethodArg& argument) {
    Object* target = call.target.get();
    // An empty target is skipped silently; only a live target without the method is logged.
    if (!target)
        return;
    const TypeDesc* type = describedTypeOf(*target);
    const MethodDesc* method = type ? type->findMethod(call.method) : nullptr;
    if (!method) {
        logError("Wired event: " + (type ? type->name() : std::string("object")) +
                 " has no method " + call.method);
        return;
    }
    try {
        // The pointer must be passed as Object*, since selfAs casts the void* back to Object*
        // before going down to the method's class.
        method->invoke(target, argument);
    } catch (...) {
        // The method may have destroyed its own target: name it only if it is still there.
        reportHookException(call.target.get(), "wired call", call.method);
    }
}

namespace {

// Checked once at binding. A missing argument fits each kind because convertArg then supplies a
// default: false, 0, an empty string or a null reference. Otherwise types must match, so 1 is
// refused for a bool method, but a float method takes the int 2 as 2.0.
bool argumentFits(MethodArgKind kind, const MethodArg& arg) {
    switch (kind) {
        case MethodArgKind::None:
            return true;  // a constant given to a method without parameters is ignored
        case MethodArgKind::Bool:
            return std::holds_alternative<bool>(arg) || std::holds_alternative<std::monostate>(arg);
        case MethodArgKind::Int:
            return std::holds_alternative<int>(arg) || std::holds_alternative<std::monostate>(arg);
        case MethodArgKind::Float:
            return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg) ||
                   std::holds_alternative<std::monostate>(arg);
        case MethodArgKind::String:
            return std::holds_alternative<std::string>(arg) ||
                   std::holds_alternative<std::monostate>(arg);
        case MethodArgKind::Object:
            return std::holds_alternative<ObjectId>(arg) ||
                   std::holds_alternative<std::monostate>(arg);
    }
    return false;
}

}  // namespace

void ValueTraits<WiredEvent>::readValue(WiredEvent& v, const DataValue& d, ReadContext& ctx) const {
    v.clear();
    if (d.IsNull())
        return;
    if (!d.IsArray())
        ctx.fail("expected a list of calls, got " + describeData(d));
    // Sized once before the loop because the binders keep pointers to the elements; growing the
    // list call by call could move them.
    v.calls().resize(d.Size());
    for (rapidjson::SizeType i = 0; i < d.Size(); ++i) {
        ctx.pushField("[" + std::to_string(i) + "]");
        const DataValue& item = d[i];
        const DataValue* target = findMember(item, "target");
        const DataValue* method = findMember(item, "method");
        if (!target || !method || !target->IsString() || !method->IsString()) {
            ctx.fail("a call needs \"target\" (a path) and \"method\" (a name)");
        }
        WiredCall& call = v.calls()[i];
        call.method = std::string(dataString(*method));
        if (const DataValue* arg = findMember(item, "arg")) {
            if (arg->IsBool()) {
                call.argument = arg->GetBool();
            } else if (arg->IsInt()) {
                call.argument = arg->GetInt();
            } else if (arg->IsNumber()) {
                call.argument = static_cast<float>(arg->GetDouble());
            } else if (arg->IsString()) {
                call.argument = std::string(dataString(*arg));
            } else {
                ctx.fail("\"arg\" must be a boolean, number or string");
            }
        }
        // Refuses misspelt keys, so that "args" is reported instead of the call quietly running
        // without its argument.
        for (auto it = item.MemberBegin(); it != item.MemberEnd(); ++it) {
            const std::string_view key = dataString(it->name);
            if (key != "target" && key != "method" && key != "arg") {
                ctx.fail("unknown key \"" + std::string(key) + "\" in a call");
            }
        }
        // The binder runs after this function has returned, so the list must be neither resized
        // nor moved until then.
        WiredCall* slot = &call;
        ctx.deferReference(std::string(dataString(*target)), "object with a method " + call.method,
                           [slot](Object* o) {
                               const TypeDesc* type = o ? describedTypeOf(*o) : nullptr;
                               const MethodDesc* found =
                                   type ? type->findMethod(slot->method) : nullptr;
                               if (!found || !argumentFits(found->argKind, slot->argument))
                                   return false;
                               slot->target = Ref<Object>(o);
                               return true;
                           });
        ctx.popField();
    }
}

void ValueTraits<WiredEvent>::writeValue(const WiredEvent& v, nlohmann::json& out,
                                         const WriteContext& ctx) const {
    out = nlohmann::json::array();
    for (const WiredCall& call : v.calls()) {
        nlohmann::json item;
        item["target"] =
            call.target ? nlohmann::json(ctx.pathOf(call.target.get())) : nlohmann::json();
        item["method"] = call.method;
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // A call without an argument gets no "arg" key, which readValue turns back into no
                // argument.
                if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> ||
                              std::is_same_v<A, float> || std::is_same_v<A, std::string>) {
                    item["arg"] = a;
                }
            },
            call.argument);
        out.push_back(std::move(item));
    }
}

void ValueTraits<WiredEvent>::copyValue(WiredEvent& dst, const WiredEvent& src,
                                        const CloneContext& ctx) const {
    // The plain copy still points at the source's targets, so each live one is remapped: a call to
    // a door inside the cloned tree reaches the cloned door, while one to an object outside keeps
    // its target.
    dst = src;
    for (WiredCall& call : dst.calls()) {
        if (Object* o = call.target.get())
            call.target = Ref<Object>(ctx.remap(o));
    }
}

}  // namespace engine
