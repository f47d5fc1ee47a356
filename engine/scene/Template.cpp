/*
 * Turns template data, given as text or read from the packaged data folder, into a scene-object
 * tree held in a scene of its own. Both routes meet in fromDocument, which builds the tree,
 * resolves its references and leaves the root check to the Template constructor.
 */
#include "engine/scene/Template.h"

#include "engine/core/Paths.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

std::shared_ptr<Template> fromDocument(const DataDocument& entry, const std::string& fileLabel,
                                       const std::string& name) {
    auto holder = std::make_unique<Scene>("template:" + name);
    holder->setSourceFile(fileLabel);
    FileReadContext ctx(fileLabel);
    SceneLoader::buildObject(entry, *holder, nullptr, ctx);
    // The whole tree is built by now, so a reference can point to an object that comes later in
    // the file.
    ctx.resolveReferences(*holder);
    return std::make_shared<Template>(std::move(holder));
}

}  // namespace

Template::Template(std::unique_ptr<Scene> holder) : holder_(std::move(holder)) {
    // root() takes the front object without looking, so it relies on this check.
    if (!holder_ || holder_->rootObjects().size() != 1) {
        throw AssetError("a template holds exactly one root object");
    }
}

std::shared_ptr<Template> Template::fromText(std::string_view text, const std::string& fileLabel,
                                             const std::string& name) {
    return fromDocument(parseData(text, fileLabel), fileLabel, name);
}

void Template::registerLoader() {
    AssetLibrary::instance().registerLoader(std::string(kAssetKind), [](const std::string& name) {
        // The name becomes part of a path, so "a/b" and even "a..b" are refused before a file is
        // read.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos) {
            throw AssetError("template name \"" + name + "\" is not a plain name");
        }
        const auto file = paths::packagedDataPath() / "templates" / (name + ".template.json");
        return fromDocument(readDataFile(file), file.string(), name);
    });
}

}  // namespace engine
