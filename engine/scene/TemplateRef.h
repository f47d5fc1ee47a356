#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Codecs.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Template.h"

namespace engine {

// A template whose root object carries a `Root` component: a bullet template, a terrain chunk
// template. Files write it as any template, "template:NAME"; loading checks the root at once,
// so a level that names the wrong template fails with the file, the object and the field
// instead of failing when the game first clones it.
//
//   TemplateRef<Bullet> bulletTemplate;   // t.field("bulletTemplate", &Weapon::bulletTemplate)
//   if (bulletTemplate) engine::instantiate(*bulletTemplate);
template <typename Root>
class TemplateRef {
public:
    TemplateRef() = default;
    // The template must have a Root on its root object (std::invalid_argument otherwise).
    explicit TemplateRef(std::shared_ptr<Template> source) : source_(std::move(source)) {
        if (source_ && !carriesRoot(*source_))
            throw std::invalid_argument("template \"" + source_->name() + "\" has no " +
                                        std::string(Root::kTypeName) + " on its root object");
    }

    static bool carriesRoot(const Template& source) {
        return source.root().getComponent(typeOf<Root>()) != nullptr;
    }

    const std::shared_ptr<Template>& asset() const { return source_; }
    Template* get() const { return source_.get(); }
    Template& operator*() const { return *source_; }
    Template* operator->() const { return source_.get(); }
    explicit operator bool() const { return static_cast<bool>(source_); }
    void reset() { source_.reset(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;

private:
    std::shared_ptr<Template> source_;
};

template <typename Root>
struct ValueTraits<TemplateRef<Root>> : detail::TypedCodec<TemplateRef<Root>> {
    ValueKind kind() const override { return ValueKind::AssetRef; }
    std::string typeName() const override {
        return "template with a " + std::string(Root::kTypeName) + " root";
    }
    void readValue(TemplateRef<Root>& v, const DataValue& d, ReadContext& ctx) const override {
        std::shared_ptr<Template> source;
        codecOf<std::shared_ptr<Template>>().read(&source, d, ctx);
        if (source && !TemplateRef<Root>::carriesRoot(*source)) {
            ctx.fail("template \"" + source->name() + "\" has no " + std::string(Root::kTypeName) +
                     " on its root object");
        }
        v = TemplateRef<Root>(std::move(source));
    }
    void writeValue(const TemplateRef<Root>& v, nlohmann::json& out,
                    const WriteContext& ctx) const override {
        codecOf<std::shared_ptr<Template>>().write(&v.asset(), out, ctx);
    }
};

}  // namespace engine
