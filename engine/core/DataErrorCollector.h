#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {

// Gathers every error of the data files read while it exists, instead of stopping at the
// first: the data check (brumel --check) and the hot reload use it to list all that is wrong
// with a file in one go. Readers that can go on after an error (the next field, component,
// object, reference, list entry) hand it to noteDataError() and go on; the file's loader then
// returns what it could build, and the collector holds the errors. An asset whose loading
// noted an error is never cached (see AssetLibrary::load), so a half-built asset is never used.
//
// Collectors nest: the innermost one gathers. One thread reads data files (the main thread).
class DataErrorCollector {
public:
    DataErrorCollector();
    ~DataErrorCollector();
    DataErrorCollector(const DataErrorCollector&) = delete;
    DataErrorCollector& operator=(const DataErrorCollector&) = delete;

    // The innermost collector, or nullptr when errors end the read (the game's normal loads).
    static DataErrorCollector* active();

    // Adds `error` unless the same message is already there (an asset read twice during a
    // check reports its errors once).
    void add(const DataError& error);

    const std::vector<DataError>& errors() const { return errors_; }
    // Every error noted, repeats included: whether a read noted anything.
    std::size_t noted() const { return noted_; }
    std::size_t count() const { return errors_.size(); }
    bool empty() const { return errors_.empty(); }

private:
    DataErrorCollector* previous_;
    std::size_t noted_ = 0;
    std::vector<DataError> errors_;
};

// Whether reading may go on after `error`: true when a collector is active (it now holds the
// error), false when the caller must throw it on.
bool noteDataError(const DataError& error);

// Runs `step`; when it throws a DataError and a collector is active, the error is noted and
// false returned so the caller goes on with the next step. Without a collector the error
// propagates as it always has.
template <typename Step>
bool readStep(Step&& step) {
    try {
        step();
        return true;
    } catch (const DataError& error) {
        if (!noteDataError(error))
            throw;
        return false;
    }
}

}  // namespace engine
