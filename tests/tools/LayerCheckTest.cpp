// brumel-layers: a copy of the source tree passes, and an include planted against the order
// is named with its file, line, header and the rule it breaks.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/Files.h"
#include "tests/engine/TempDir.h"
#include "tools/brumel-layers/LayerCheck.h"

namespace BrumelTools::Layers {
namespace {
namespace fs = std::filesystem;

// `include` carries its own quotes or angle brackets because it is pasted as it stands after
// #include. `name` becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores. `file` must not exist in the source tree, since TearDown deletes it from
// the shared copy.
struct Planted {
    const char* name;
    const char* file;     // a new file in the copy
    const char* include;  // what its second line includes
    const char* rule;     // the start of the rule the check must give; empty: allowed
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the raw bytes, so it has to stay in the namespace of Planted.
void PrintTo(const Planted& p, std::ostream* os) {
    *os << p.file << " includes " << p.include;
}

class LayerCheck : public ::testing::TestWithParam<Planted> {
protected:
    // The sources of the three layers, copied once for all cases.
    static void SetUpTestSuite() {
        // Held by a pointer so that the folder is made and deleted with the suite, not during
        // static initialisation and exit.
        copy_ = new engine::tests::TempDir();
        const fs::path source = BRUMEL_SOURCE_DIR;
        for (const char* layer : {"engine", "framework", "game"}) {
            fs::copy(source / layer, copy_->path() / layer,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
    static void TearDownTestSuite() {
        delete copy_;
        copy_ = nullptr;
    }
    // Runs also after a failed assertion, so a planted file cannot reach the next case; removing a
    // file that was not written yet is no error. Folders created for a case stay behind empty.
    void TearDown() override { fs::remove(copy_->path() / GetParam().file); }

    // Replaces `out` on each call, so a test can use one string for the checks before and after
    // planting.
    static int check(std::string& out) {
        std::ostringstream stream;
        const int status = run(copy_->path(), stream);
        out = stream.str();
        return status;
    }

    static engine::tests::TempDir* copy_;
};

engine::tests::TempDir* LayerCheck::copy_ = nullptr;

TEST_P(LayerCheck, NamesThePlantedIncludeWithTheRuleItBreaks) {
    std::string out;
    // The untouched copy has to pass first. Otherwise a broken include in the real sources, or a
    // leftover of another case, would be taken for the planted one.
    ASSERT_EQ(check(out), 0) << "the copied tree should keep the order:\n" << out;

    const Planted& p = GetParam();
    fs::create_directories((copy_->path() / p.file).parent_path());
    engine::files::writeAtomically(copy_->path() / p.file,
                                   std::string("#pragma once\n#include ") + p.include + "\n");
    const int status = check(out);
    // An allowed include has to pass in silence: status 0 and no output at all.
    if (std::string(p.rule).empty()) {
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out, "");
        return;
    }
    EXPECT_EQ(status, 1);
    std::string header(p.include);
    // Drops the delimiters, as the message puts the header in plain quotes either way:
    // <engine/render/gl/GlRenderer.h> is reported as "engine/render/gl/GlRenderer.h".
    header = header.substr(1, header.size() - 2);
    const std::string expected = std::string(p.file) + ":2: includes \"" + header + "\": " + p.rule;
    // rfind from position 0 can match only at the very start, so this is a starts-with test; the
    // rule's text may go on after the expected part.
    EXPECT_EQ(out.rfind(expected, 0), 0u) << out;
    EXPECT_NE(out.find("1 include(s) break the layer order"), std::string::npos) << out;
}

// The lambda names each case after its `name`, giving for example
// Includes/LayerCheck.NamesThePlantedIncludeWithTheRuleItBreaks/CoreIncludesRender.
INSTANTIATE_TEST_SUITE_P(
    Includes, LayerCheck,
    ::testing::Values(
        Planted{"CoreIncludesRender", "engine/core/Planted.h", "\"engine/render/Camera.h\"",
                "core is below render and may not include it (engine modules depend downward "
                "only: core < scene, input < physics"},
        Planted{"PhysicsIncludesItsSiblingNav", "engine/physics/Planted.h",
                "\"engine/nav/NavAgent.h\"",
                "physics and nav are on the same level and independent"},
        Planted{"RenderDataIncludesTheGlBackEnd", "engine/render/Planted.cpp",
                "<engine/render/gl/GlRenderer.h>",
                "render is below render/gl and may not include it"},
        Planted{"EngineIncludesFramework", "engine/ui/Planted.h", "\"framework/core/Singleton.h\"",
                "the engine may not include framework (layers depend one way: game -> "
                "framework -> engine)"},
        Planted{"FrameworkIncludesGame", "framework/core/Planted.h", "\"game/flow/SaveDatas.h\"",
                "framework may not include game"},
        Planted{"UnplacedEngineModule", "engine/sky/Planted.h", "\"engine/core/Log.h\"",
                "engine/sky is not in the module order"},
        // Allowed ones: downward in the engine, and game -> framework -> engine.
        Planted{"AppIncludesTheGlBackEnd", "engine/app/Planted.cpp",
                "\"engine/render/gl/GlRenderer.h\"", ""},
        Planted{"GlBackEndIncludesCore", "engine/render/gl/Planted.cpp", "\"engine/core/Mesh.h\"",
                ""},
        Planted{"GameIncludesFramework", "game/flow/Planted.h", "\"framework/core/Singleton.h\"",
                ""},
        Planted{"FrameworkIncludesEngine", "framework/core/Planted.cpp", "\"engine/ui/Button.h\"",
                ""}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace BrumelTools::Layers
