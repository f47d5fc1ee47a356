#pragma once

#include <functional>
#include <map>
#include <string>

namespace BrumelGameEngine {

// Named requests and whether each has finished, with an optional callback told whether all
// of them have.
class RequestBools {
public:
    std::map<std::string, bool> requestFinished;
    std::function<void(bool)> callback;

    // Adds the request or overwrites its state.
    void SetRequestState(const std::string& requestName, bool state) {
        requestFinished[requestName] = state;
    }

    // True when every request has finished (also when there are none); the callback, if
    // set, is told the same.
    bool RequestsCheck() const {
        bool all = true;
        for (const auto& [name, finished] : requestFinished)
            all = all && finished;
        if (callback)
            callback(all);
        return all;
    }
};

}  // namespace BrumelGameEngine
