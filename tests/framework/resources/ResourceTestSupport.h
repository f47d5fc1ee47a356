#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceTypes.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::tests {

// A headless world whose packaged data folder is a fresh folder of the test's own, holding
// the version data (streaming version 3) and whatever scenes and packages a test writes.
class ResourceTest : public engine::tests::EngineTest {
protected:
    static constexpr int kStreamingVersion = 3;

    ResourceTest() {
        registerFrameworkTypes();
        registerResourceTypes();
        std::filesystem::create_directories(packaged / "resources");
        engine::paths::setPackagedDataPath(packaged);
        write("resources/GameVersionData.json",
              "{ \"streamingAssetsVersion\": " + std::to_string(kStreamingVersion) + " }");
    }
    ~ResourceTest() override {
        AssetPackageManager::UnloadAll();
        engine::DeviceInfo::setOverride(std::nullopt);
    }

    void write(const std::string& relative, const std::string& text) {
        const auto file = packaged / relative;
        std::filesystem::create_directories(file.parent_path());
        engine::files::writeAtomically(file, text);
    }

    // A manager with settings applied before its creation hook runs.
    ResourceManager& makeManager(const std::function<void(ResourceManager&)>& settings = {}) {
        auto& object = engine::createObject("Resources");
        object.setActive(false);
        auto& manager = object.addComponent<ResourceManager>();
        if (settings)
            settings(manager);
        object.setActive(true);
        return manager;
    }

    const std::filesystem::path packaged = dataDir / "packaged";
};

}  // namespace BrumelGameEngine::tests
