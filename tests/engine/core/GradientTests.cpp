// Colour gradients: evaluation along t and their form in data files.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Codecs.h"
#include "engine/core/DataError.h"
#include "engine/core/Gradient.h"
#include "engine/scene/FileReadContext.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

// Red, yellow, green at 0, 0.5, 1 (given out of order), fading out towards 1.
Gradient healthBar(GradientMode mode = GradientMode::Blend) {
    // Alpha has keys at 0 and 1 only, while colour has a third at 0.5, so the two must be looked
    // up separately.
    return Gradient(
        {{Color{0, 1, 0, 1}, 1.0f}, {Color{1, 0, 0, 1}, 0.0f}, {Color{1, 1, 0, 1}, 0.5f}},
        {{1.0f, 0.0f}, {0.0f, 1.0f}}, mode);
}

void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, EvaluatesBetweenKeysAndClampsOutsideZeroToOne) {
    struct Case {
        GradientMode mode;
        float t;
        Color expected;
    };
    // Blend at 0.25 lies halfway from red at 0 to yellow at 0.5, which gives green 0.5, while
    // alpha has fallen a quarter of its way to 0.75. Fixed at 0.25 takes the yellow of 0.5, but
    // alpha's next key is the one at 1, so alpha is 0. At 0.51 yellow is passed and green is next.
    const Case cases[] = {
        {GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 0.25f, {1, 0.5f, 0, 0.75f}},
        {GradientMode::Blend, 0.5f, {1, 1, 0, 0.5f}},
        {GradientMode::Blend, 0.75f, {0.5f, 1, 0, 0.25f}},
        {GradientMode::Blend, 1.0f, {0, 1, 0, 0}},
        {GradientMode::Blend, -3.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 7.0f, {0, 1, 0, 0}},
        // Fixed: the first key at or after t.
        {GradientMode::Fixed, 0.25f, {1, 1, 0, 0}},
        {GradientMode::Fixed, 0.5f, {1, 1, 0, 0}},
        {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Fixed, 0.51f, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "t " << c.t << (c.mode == GradientMode::Fixed ? " fixed" : ""));
        expectColor(healthBar(c.mode).evaluate(c.t), c.expected);
    }
    // Without keys a gradient is opaque white at any t.
    expectColor(Gradient().evaluate(0.3f), Color::white());
    // A single key colours the whole range, even before its own time of 0.7, and without alpha
    // keys alpha is 1.
    const Gradient single({{Color{0.2f, 0.4f, 0.6f, 1}, 0.7f}}, {});
    expectColor(single.evaluate(0.1f), {0.2f, 0.4f, 0.6f, 1});
}

// The codec's write needs a context that can name objects. A gradient holds only colours, alphas,
// times and a mode, so an empty path will do.
class NoReferences : public engine::WriteContext {
public:
    std::string pathOf(const engine::Object*) const override { return {}; }
};

class GradientFile : public testing::Test {
protected:
    // Parses the text and passes the result through the codec registered for gradients, the
    // counterpart of the write below. Errors of either step reach the caller as exceptions.
    Gradient read(const std::string& text) {
        const engine::DataDocument data = engine::parseData(text, "bar.json");
        engine::FileReadContext ctx("bar.json");
        Gradient g;
        engine::codecOf<Gradient>().read(&g, data, ctx);
        return g;
    }
};

TEST_F(GradientFile, ReadsKeysAndWritesThemBack) {
    // The colour keys are out of order, and one colour is a hex string while the other is a list
    // of three numbers; both forms are accepted.
    const Gradient g = read(R"({ "colorKeys": [ { "time": 1, "color": "#00FF00" },
                                                { "time": 0, "color": [1, 0, 0] } ],
                                 "alphaKeys": [ { "time": 0.5, "alpha": 0.25 } ],
                                 "mode": "Fixed" })");
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.colorKeys()[0].time, 0.0f) << "kept sorted by time";
    EXPECT_EQ(g.mode(), GradientMode::Fixed);
    // The only alpha key is at 0.5, and its 0.25 holds for later times too.
    EXPECT_NEAR(g.evaluate(0.9f).a, 0.25f, 1e-6f);

    nlohmann::json written;
    engine::codecOf<Gradient>().write(&g, written, NoReferences());
    // Comparing the gradients rather than the texts leaves the writer free to choose another form,
    // such as a different notation for colours.
    EXPECT_EQ(read(written.dump()), g);
    EXPECT_EQ(read("{}"), Gradient()) << "no keys: opaque white";
}

TEST_F(GradientFile, BrokenGradientsNameWhatIsWrong) {
    struct Case {
        const char* text;
        const char* field;
        const char* problem;
    };
    // The field is the path to the fault, with keys counted from 0. It is empty when the whole
    // document has the wrong form. A missing or unknown key inside an entry is reported at the
    // entry, such as colorKeys[0], but an unknown key of the gradient itself is reported by its
    // own name. The last case has 17 keys, one more than allowed.
    const Case cases[] = {
        {R"([1, 2])", "", "expected a gradient"},
        {R"({ "colours": [] })", "colours", "unknown key of a gradient"},
        {R"({ "colorKeys": [ { "time": 1.5, "color": "#FF0000" } ] })", "colorKeys[0].time",
         "from 0 to 1"},
        {R"({ "colorKeys": [ { "time": 0 } ] })", "colorKeys[0]", "needs \"color\""},
        {R"({ "colorKeys": [ { "time": 0, "color": "red" } ] })", "colorKeys[0].color", "colour"},
        {R"({ "alphaKeys": [ { "time": 0, "alpha": 2 } ] })", "alphaKeys[0].alpha", "from 0 to 1"},
        {R"({ "alphaKeys": [ { "time": 0, "alpha": 1, "fade": 1 } ] })", "alphaKeys[0]",
         "unknown key \"fade\""},
        {R"({ "mode": "Smooth" })", "mode", "Smooth"},
        {R"({ "colorKeys": [ {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},
              {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},{"time":0,"color":"#000000"},
              {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},{"time":0,"color":"#000000"},
              {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},{"time":0,"color":"#000000"},
              {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},{"time":0,"color":"#000000"},
              {"time":0,"color":"#000000"},{"time":0,"color":"#000000"},{"time":0,"color":"#000000"} ] })",
         "colorKeys", "at most 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
            // Only a fragment of the message is looked for, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
