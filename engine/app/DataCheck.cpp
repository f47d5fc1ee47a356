/*
 * Test-loads the content of a data folder and reports what failed. checkDataFolder() points the
 * engine's data path at the folder and empties the asset cache, then a FolderCheck goes through
 * packages, materials, controllers, templates and scenes. Each load runs inside checkFile(), which
 * turns exceptions into entries of one shared collector, so a broken file does not stop the rest.
 * Afterwards the cache is emptied again and the old path restored, also when the check throws.
 */
#include "engine/app/DataCheck.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/core/Asset.h"
#include "engine/core/DataErrorCollector.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/platform/packages/AssetPackage.h"
#include "engine/platform/packages/AssetPackageFormat.h"
#include "engine/platform/packages/PackageAssets.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Only exactly 1 takes the singular, so zero reads "0 scenes".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Files of `folder` whose names end with `suffix`, sorted so the report reads the same on
// every machine; the names without the suffix are the asset names.
std::vector<fs::path> filesEndingWith(const fs::path& folder, std::string_view suffix) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A missing folder sets the error code instead of throwing, so the result is simply empty: a
    // data folder need not have every subfolder.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than the suffix; a file called just ".anim.json" would have an
        // empty asset name.
        if (it->is_regular_file(ec) && name.size() > suffix.size() && name.ends_with(suffix))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string assetNameOf(const fs::path& file, std::string_view suffix) {
    const std::string name = file.filename().string();
    // Expects a file found by filesEndingWith() with the same suffix: "hud.anim.json" without
    // ".anim.json" is "hud".
    return name.substr(0, name.size() - suffix.size());
}

// Runs one file's load. Its own errors are already in the collector when the loader went on
// past them; what it throws is added unless it only says that errors were noted.
void checkFile(DataErrorCollector& collector, const fs::path& file,
               const std::function<void()>& load) {
    // Compared after a failure to tell whether this load already noted errors of its own; adding
    // its final exception too would count the same trouble twice.
    const std::size_t notedBefore = collector.noted();
    try {
        load();
    } catch (const DataError& e) {
        collector.add(e);
    } catch (const std::exception& e) {
        if (collector.noted() != notedBefore)
            return;
        // Package and asset errors often name the file already.
        const std::string prefix = file.string() + ": ";
        // The DataError carries the file separately, so "x.anim.json: bad key" is cut to "bad key"
        // to keep the file from being named twice.
        std::string problem = e.what();
        if (problem.starts_with(prefix))
            problem.erase(0, prefix.size());
        collector.add(DataError(file.string(), "", "", problem));
    }
}

bool startsWithPackageMagic(const fs::path& file) {
    // Goes by content, not by extension. Files that are unreadable or shorter than the magic do
    // not count as packages.
    const auto bytes = files::readAll(file);
    return bytes && bytes->size() >= sizeof platform::kPackageMagic &&
           std::memcmp(bytes->data(), platform::kPackageMagic, sizeof platform::kPackageMagic) == 0;
}

// A package folder packed in memory, as the build packs it.
std::vector<std::uint8_t> packFolder(const fs::path& folder) {
    std::vector<platform::AssetPackageFile> entries;
    // May throw on a folder it cannot read. checkPackage() calls this inside checkFile(), which
    // makes that an error of this package.
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file())
            continue;
        auto content = files::readAll(item.path());
        if (!content)
            throw platform::AssetPackageError(item.path().string() + ": cannot be read");
        // Entry names are relative to the package folder and use forward slashes on every
        // platform.
        entries.push_back(
            {fs::relative(item.path(), folder).generic_string(), std::move(*content)});
    }
    return platform::writeAssetPackage(std::move(entries));
}

// Holds what one check gathers: the errors, the counts and the packages kept loaded. Meant for a
// single run(), which moves the report out at its end.
class FolderCheck {
public:
    explicit FolderCheck(const fs::path& folder) : folder_(folder) {}

    DataCheckReport run() {
        checkPackages();
        for (const fs::path& file : filesEndingWith(folder_ / "materials", ".material.json")) {
            // Counted before the load, so the summary includes files that fail.
            ++report_.materials;
            checkFile(collector_, file, [&] {
                AssetLibrary::instance().load<Material>(assetNameOf(file, ".material.json"));
            });
        }
        for (const fs::path& file : filesEndingWith(folder_ / "animations", ".anim.json")) {
            ++report_.controllers;
            checkFile(collector_, file, [&] {
                AssetLibrary::instance().load<AnimationControllerAsset>(
                    assetNameOf(file, ".anim.json"));
            });
        }
        for (const fs::path& file : filesEndingWith(folder_ / "templates", ".template.json")) {
            ++report_.templates;
            checkFile(collector_, file, [&] {
                AssetLibrary::instance().load<Template>(assetNameOf(file, ".template.json"));
            });
        }
        for (const fs::path& file : filesEndingWith(folder_ / "scenes", ".scene.json")) {
            ++report_.scenes;
            // Scenes are loaded straight from their file, not through the asset library like the
            // kinds above.
            checkFile(collector_, file,
                      [&] { SceneLoader::loadFile(file, assetNameOf(file, ".scene.json")); });
        }
        // Not earlier, because the templates and scenes above may use assets from these packages.
        for (const auto& package : packages_)
            package->unload(false);
        // Taken after the last load, since any file may still add errors.
        report_.errors = collector_.errors();
        return std::move(report_);
    }

private:
    void checkPackage(const fs::path& file,
                      const std::function<std::vector<std::uint8_t>()>& read) {
        ++report_.packages;
        // The bytes are read or packed inside the guarded call, so a failure there is reported
        // against this package and the next one is still tried.
        checkFile(collector_, file, [&] {
            auto package = std::make_shared<const platform::AssetPackage>(
                platform::AssetPackage::open(read(), file.string()));
            packages_.push_back(platform::PackageAssets::load(std::move(package)));
        });
    }

    void checkPackages() {
        std::error_code ec;
        std::vector<fs::path> top;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && startsWithPackageMagic(it->path()))
                top.push_back(it->path());
        }
        std::sort(top.begin(), top.end());
        for (const fs::path& file : top)
            checkPackage(file, [&] { return *files::readAll(file); });

        // The second scan starts with a fresh result in the shared error code, so trouble in the
        // first does not end it. Without a packages folder the list stays empty.
        std::vector<fs::path> folders;
        for (fs::directory_iterator it(folder_ / "packages", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory(ec))
                folders.push_back(it->path());
        }
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders)
            checkPackage(folder, [&] { return packFolder(folder); });
    }

    fs::path folder_;
    DataErrorCollector collector_;
    DataCheckReport report_;
    std::vector<std::shared_ptr<platform::PackageAssets>> packages_;
};

}  // namespace

std::string DataCheckReport::summary() const {
    std::string text = plural(scenes, "scene", "scenes") + ", " +
                       plural(templates, "template", "templates") + ", " +
                       plural(controllers, "animation controller", "animation controllers") + ", " +
                       plural(materials, "material", "materials") + ", " +
                       plural(packages, "asset package", "asset packages") + ": ";
    return text + (errors.empty() ? std::string("no errors")
                                  : plural(static_cast<int>(errors.size()), "error", "errors"));
}

DataCheckReport checkDataFolder(const fs::path& folder) {
    std::error_code ec;
    // Also false for a path that names a file. The error added here makes passed() return false.
    if (!fs::is_directory(folder, ec)) {
        // Nothing checked is no pass.
        DataCheckReport report;
        report.errors.emplace_back(folder.string(), "", "", "no such data folder");
        return report;
    }
    // Loaders build their paths from this global setting, so it must point at the checked folder
    // before the first load.
    const fs::path previous = paths::packagedDataPath();
    paths::setPackagedDataPath(folder);
    // Otherwise an asset of the same name cached from the previous folder could be returned
    // without reading the file under check.
    AssetLibrary::instance().clearCache();
    DataCheckReport report;
    try {
        report = FolderCheck(folder).run();
    } catch (...) {
        // Same cleanup as on the normal path below, so a caller that catches the exception gets
        // its own data folder back and no assets of the checked one from the cache.
        AssetLibrary::instance().clearCache();
        paths::setPackagedDataPath(previous);
        throw;
    }
    AssetLibrary::instance().clearCache();
    paths::setPackagedDataPath(previous);
    return report;
}

}  // namespace engine
