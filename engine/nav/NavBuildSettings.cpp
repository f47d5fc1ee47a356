/*
 * Exposes the build settings to the type system and checks that their values can be used.
 */
#include "engine/nav/NavBuildSettings.h"

#include <cmath>

namespace engine {

void NavBuildSettings::describe(TypeInfo<NavBuildSettings>& t) {
    t.field("agentRadius", &NavBuildSettings::agentRadius, FieldHints{.unit = "m"})
        .field("agentHeight", &NavBuildSettings::agentHeight, FieldHints{.unit = "m"})
        .field("maxClimb", &NavBuildSettings::maxClimb, FieldHints{.unit = "m"})
        .field("maxSlope", &NavBuildSettings::maxSlope,
               FieldHints{.min = 0.0f, .max = 90.0f, .unit = "deg"})
        .field("cellSize", &NavBuildSettings::cellSize, FieldHints{.unit = "m"})
        .field("cellHeight", &NavBuildSettings::cellHeight, FieldHints{.unit = "m"});
}

// Runs through the table in field order and reports the first failure, so a second bad value shows
// up only once the first is corrected. A cellSize of 0 gives "cellSize must be at least 0.01 (got
// 0.000000)".
std::string NavBuildSettings::validate() const {
    struct Check {
        const char* name;
        float value;
        bool ok;
        const char* rule;
    };
    const Check checks[] = {
        {"agentRadius", agentRadius, agentRadius >= 0.0f, "0 or more"},
        {"agentHeight", agentHeight, agentHeight > 0.0f, "above 0"},
        {"maxClimb", maxClimb, maxClimb >= 0.0f, "0 or more"},
        {"maxSlope", maxSlope, maxSlope >= 0.0f && maxSlope <= 90.0f, "from 0 to 90"},
        {"cellSize", cellSize, cellSize >= 0.01f, "at least 0.01"},
        {"cellHeight", cellHeight, cellHeight >= 0.01f, "at least 0.01"},
    };
    for (const Check& c : checks) {
        // NaN already fails the comparisons in the table, but infinity passes those without an
        // upper limit, so finiteness is tested separately.
        if (!c.ok || !std::isfinite(c.value))
            return std::string(c.name) + " must be " + c.rule + " (got " + std::to_string(c.value) +
                   ")";
    }
    return {};
}

}  // namespace engine
