#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A scene-object tree kept outside any loaded scene, to be cloned with instantiate().
// Loaded from "templates/NAME.template.json" in the packaged data folder, or made in code.
class Template : public Asset {
public:
    static constexpr std::string_view kAssetKind = "template";

    // Takes an inert scene holding exactly one root object.
    explicit Template(std::unique_ptr<Scene> holder);

    SceneObject& root() const { return *holder_->rootObjects().front(); }
    const std::string& name() const { return root().name(); }

    // Builds a template from the text of a template file; `fileLabel` names it in errors.
    // Throws DataError for a broken file.
    static std::shared_ptr<Template> fromText(std::string_view text, const std::string& fileLabel,
                                              const std::string& name);

    // Registers the "template:" loader with the asset library.
    static void registerLoader();

private:
    std::unique_ptr<Scene> holder_;
};

}  // namespace engine
