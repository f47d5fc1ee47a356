#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::tests {

// A fresh headless world per test: its own data folder, the log captured, the test data
// folder (tests/data) as the packaged data, and a frame loop to step.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        registerEngineTypes();
        audio::setDeviceKind(audio::DeviceKind::Null);
        AssetLibrary::instance().clearCache();
        paths::setPackagedDataPath(BRUMEL_TEST_DATA_DIR);
    }
    ~EngineTest() override {
        AssetLibrary::instance().clearCache();
        paths::setPackagedDataPath({});
    }

    World& world() { return loop.world(); }

    void frames(int count, float frameTime = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            loop.runFrame(frameTime);
    }

    TempDir dataDir;
    LogCapture log;
    FrameLoop loop;
};

// A trace the test behaviours write to, read back as one list.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace engine::tests
