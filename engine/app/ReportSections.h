#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::report {

// Fills one section of the run report. `value` arrives as null; a section with nothing to
// say (no such manager in this run) leaves it null rather than inventing numbers.
using SectionWriter = std::function<void(nlohmann::ordered_json& value)>;

// Sections that the layers above the engine add to the run report (see RunReport.h). A name
// registered again replaces the earlier writer; sections appear in registration order.
void registerSection(std::string name, SectionWriter writer);
void forEachSection(const std::function<void(const std::string&, const SectionWriter&)>& visit);

}  // namespace engine::report
