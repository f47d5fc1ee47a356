#include "engine/core/WiredEvent.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void WiredEvent::add(Object& target, std::string method, MethodArg argument) {
    calls_.push_back(WiredCall{Ref<Object>(&target), std::move(method), std::move(argument)});
}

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
        const WiredCall call = calls_[i];
        Object* target = call.target.get();
        if (!target)
            continue;
        const TypeDesc* type = describedTypeOf(*target);
        const MethodDesc* method = type ? type->findMethod(call.method) : nullptr;
        if (!method) {
            logError("Wired event: " + (type ? type->name() : std::string("object")) +
                     " has no method " + call.method);
            continue;
        }
        method->invoke(target, call.argument);
    }
}

namespace {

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

void ValueTraits<WiredEvent>::readValue(WiredEvent& v, const nlohmann::json& d,
                                        ReadContext& ctx) const {
    v.clear();
    if (d.is_null())
        return;
    if (!d.is_array())
        ctx.fail("expected a list of calls, got " + detail::describeJson(d));
    v.calls().resize(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        ctx.pushField("[" + std::to_string(i) + "]");
        const auto& item = d[i];
        if (!item.is_object() || !item.contains("target") || !item.contains("method") ||
            !item["target"].is_string() || !item["method"].is_string()) {
            ctx.fail("a call needs \"target\" (a path) and \"method\" (a name)");
        }
        WiredCall& call = v.calls()[i];
        call.method = item["method"].get<std::string>();
        if (item.contains("arg")) {
            const auto& arg = item["arg"];
            if (arg.is_boolean()) {
                call.argument = arg.get<bool>();
            } else if (arg.is_number_integer()) {
                call.argument = arg.get<int>();
            } else if (arg.is_number()) {
                call.argument = arg.get<float>();
            } else if (arg.is_string()) {
                call.argument = arg.get<std::string>();
            } else {
                ctx.fail("\"arg\" must be a boolean, number or string");
            }
        }
        for (const auto& [key, value] : item.items()) {
            if (key != "target" && key != "method" && key != "arg")
                ctx.fail("unknown key \"" + key + "\" in a call");
        }
        WiredCall* slot = &call;
        ctx.deferReference(item["target"].get<std::string>(), "object with a method " + call.method,
                           [slot](Object* o) {
                               const TypeDesc* type = o ? describedTypeOf(*o) : nullptr;
                               const MethodDesc* method =
                                   type ? type->findMethod(slot->method) : nullptr;
                               if (!method || !argumentFits(method->argKind, slot->argument))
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
    dst = src;
    for (WiredCall& call : dst.calls()) {
        if (Object* o = call.target.get())
            call.target = Ref<Object>(ctx.remap(o));
    }
}

}  // namespace engine
