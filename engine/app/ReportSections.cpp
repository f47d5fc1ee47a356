/*
 * Keeps a process-wide list of named report writers, in which a name registered again takes the
 * new writer but keeps its old place.
 */
#include "engine/app/ReportSections.h"

#include <utility>
#include <vector>

namespace engine::report {

namespace {

std::vector<std::pair<std::string, SectionWriter>>& sections() {
    // Built on first use, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<std::pair<std::string, SectionWriter>> registered;
    return registered;
}

}  // namespace

void registerSection(std::string name, SectionWriter writer) {
    for (auto& [existing, current] : sections()) {
        if (existing == name) {
            current = std::move(writer);
            return;
        }
    }
    sections().emplace_back(std::move(name), std::move(writer));
}

void forEachSection(const std::function<void(const std::string&, const SectionWriter&)>& visit) {
    for (const auto& [name, writer] : sections())
        visit(name, writer);
}

}  // namespace engine::report
