#include "engine/scene/Template.h"

#include "engine/core/Paths.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

Template::Template(std::unique_ptr<Scene> holder) : holder_(std::move(holder)) {
    if (!holder_ || holder_->rootObjects().size() != 1) {
        throw AssetError("a template holds exactly one root object");
    }
}

void Template::registerLoader() {
    AssetLibrary::instance().registerLoader(std::string(kAssetKind), [](const std::string& name) {
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos) {
            throw AssetError("template name \"" + name + "\" is not a plain name");
        }
        const auto file = paths::packagedDataPath() / "templates" / (name + ".template.json");
        const DataDocument entry = readDataFile(file);
        auto holder = std::make_unique<Scene>("template:" + name);
        holder->setSourceFile(file.string());
        FileReadContext ctx(file.string());
        SceneLoader::buildObject(entry, *holder, nullptr, ctx);
        ctx.resolveReferences(*holder);
        return std::make_shared<Template>(std::move(holder));
    });
}

}  // namespace engine
