/*
 * Links collectors into a stack through g_active and each one's previous_, which holds only if
 * they are destroyed in the reverse order of their creation.
 */
#include "engine/core/DataErrorCollector.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
DataErrorCollector* g_active = nullptr;
}  // namespace

DataErrorCollector::DataErrorCollector() : previous_(g_active) {
    g_active = this;
}

DataErrorCollector::~DataErrorCollector() {
    g_active = previous_;
}

DataErrorCollector* DataErrorCollector::active() {
    return g_active;
}

void DataErrorCollector::add(const DataError& error) {
    // Counted before the duplicate test: a repeated message raises noted() while count() stays
    // put.
    ++noted_;
    const bool known = std::any_of(errors_.begin(), errors_.end(), [&](const DataError& e) {
        return std::strcmp(e.what(), error.what()) == 0;
    });
    if (!known)
        errors_.push_back(error);
}

bool noteDataError(const DataError& error) {
    if (!g_active)
        return false;
    g_active->add(error);
    return true;
}

}  // namespace engine
