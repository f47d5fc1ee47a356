/*
 * Runs the data checker and the normal loaders over deliberately broken data folders and compares
 * the errors they give. The checker's report is first reduced to messages with folder-relative
 * names, so that the expected texts hold on any machine. The last two tests cover the loaders
 * themselves: while a DataErrorCollector exists, errors are gathered in it, and without one the
 * first error ends the load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/DataCheck.h"
#include "engine/core/Asset.h"
#include "engine/core/DataErrorCollector.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

namespace fs = std::filesystem;

// Small data folders next to this file, each broken in one way.
fs::path brokenFolder(const std::string& name) {
    // The path is built from a macro that the build must define as a string. A name with no folder
    // behind it is allowed; one case uses that to get the "no such data folder" message.
    return fs::path(BRUMEL_TEST_DATA_DIR).parent_path() / "engine" / "check" / "broken" / name;
}

// The report's messages with the folder taken off the front of each file name (and the
// folder itself shortened to its name).
std::vector<std::string> messages(const DataCheckReport& report, const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    std::vector<std::string> out;
    for (const DataError& error : report.errors) {
        std::string text = error.what();
        // A message may name the folder more than once, so the search repeats until nothing is
        // found. Each pass shortens the text, which guarantees an end.
        for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
            text.erase(at, prefix.size());
        // Comes after the loop, when only a mention of the folder without a trailing slash can be
        // left. "<path>/no_such_folder: no such data folder" then becomes "no_such_folder: no such
        // data folder".
        if (text.starts_with(folder.string()))  // the folder itself
            text.replace(0, folder.string().size(), folder.filename().string());
        out.push_back(text);
    }
    return out;
}

class DataCheckTest : public EngineTest {};

// `expected` holds the beginnings of the messages, in report order. Some stop right after the
// field or position, leaving the rest of the wording free to change.
struct BrokenCase {
    const char* folder;
    std::vector<std::string> expected;
};

TEST_F(DataCheckTest, EachBrokenFileGivesItsMessage) {
    const BrokenCase cases[] = {
        {"unknown_type",
         {"scenes/Level.scene.json: object /Box: unknown component type \"engine::Nope\""}},
        {"unknown_field",
         {"scenes/Level.scene.json: object /Cam, field 'engine::Camera.zoom': engine::Camera has "
          "no field of that name"}},
        {"broken_reference",
         {"scenes/Level.scene.json: object /UI, field 'engine::ui::Canvas.worldCamera': "
          "reference \"/Nowhere#engine::Camera\" names no object in this file"}},
        {"wrong_value_type",
         {"scenes/Level.scene.json: object /Cam, field 'engine::Camera.fieldOfView': expected a "
          "number, got the string \"wide\""}},
        {"missing_template", {"scenes/Level.scene.json: object /Runner 1, field 'template': "}},
        {"bad_json", {"scenes/Level.scene.json: not valid JSON at line 3, column 5: "}},
        {"broken_template",
         {"templates/Runner.template.json: object /Runner/Body, field 'layer': a layer is a "
          "number from 0 to 31"}},
        {"broken_controller",
         {"animations/Door.anim.json, field 'transitions[0].to': no state is named \"Opened\""}},
        {"broken_material", {"materials/Glossy.material.json, field 'shader': "}},
        {"broken_package",
         {"packages/props:templates/Crate.template.json: object /Crate: unknown component type "
          "\"engine::Nope\""}},
        {"no_such_folder", {"no_such_folder: no such data folder"}},
        {"damaged_package",
         {"props: 1651663207 entries cannot fit in the 3 bytes left (at byte 8)"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = brokenFolder(c.folder);
        const DataCheckReport report = checkDataFolder(folder);
        const std::vector<std::string> got = messages(report, folder);
        // Must stop the test on a mismatch, since the loop indexes both lists with the same i. It
        // also catches extra errors, and prints all the messages.
        ASSERT_EQ(got.size(), c.expected.size()) << ::testing::PrintToString(got);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].substr(0, c.expected[i].size()), c.expected[i]) << got[i];
        EXPECT_FALSE(report.passed());
    }
}

// Compares whole messages and their order, unlike the prefix check above. The unknown type on the
// child /Box/Lid shows that checking goes on into children after the parent has failed.
TEST_F(DataCheckTest, ReportsEveryErrorOfAFileNotJustTheFirst) {
    const fs::path folder = brokenFolder("every_error");
    const DataCheckReport report = checkDataFolder(folder);
    EXPECT_EQ(messages(report, folder),
              (std::vector<std::string>{
                  "scenes/Level.scene.json: object /Cam, field 'engine::Camera.fieldOfView': "
                  "expected a number, got the string \"wide\"",
                  "scenes/Level.scene.json: object /Cam, field 'engine::Camera.zoom': "
                  "engine::Camera has no field of that name",
                  "scenes/Level.scene.json: object /Box, field 'colour': unknown key of an object",
                  "scenes/Level.scene.json: object /Box/Lid: unknown component type "
                  "\"engine::Nope\"",
              }));
    EXPECT_EQ(report.summary(),
              "1 scene, 0 templates, 0 animation controllers, 0 materials, 0 asset packages: 4 "
              "errors");
}

TEST_F(DataCheckTest, AnAssetWithErrorsIsNeverKeptHalfBuilt) {
    paths::setPackagedDataPath(brokenFolder("broken_template"));
    {
        DataErrorCollector collector;
        // Even with the error collected, the load has to throw instead of handing out a partly
        // read template.
        EXPECT_THROW(AssetLibrary::instance().load<Template>("Runner"), AssetError);
        ASSERT_EQ(collector.errors().size(), 1u);
    }
    // The normal load afterwards reads the file again and stops at its error.
    EXPECT_THROW(AssetLibrary::instance().load<Template>("Runner"), DataError);
}

TEST_F(DataCheckTest, WithoutACollectorTheFirstErrorStopsTheLoad) {
    const fs::path file = brokenFolder("every_error") / "scenes" / "Level.scene.json";
    try {
        SceneLoader::loadFile(file, "Level");
        FAIL() << "the broken scene loaded";
    } catch (const DataError& e) {
        // This is the first of the four errors that the checker reports for the same file, so the
        // load stopped there and did not go on to a later one.
        EXPECT_EQ(e.field(), "engine::Camera.fieldOfView");
    }
}

}  // namespace
}  // namespace engine::tests
