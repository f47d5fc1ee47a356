#pragma once

#include <memory>
#include <string>

namespace engine {

// Progress of work that spans frames (scene loads and unloads). Routines can wait for it
// with `co_await operation`. An empty operation (no work was started) reads as invalid.
class AsyncOperation {
public:
    struct State {
        float progress = 0.0f;  // 0 to 1
        bool done = false;
        bool failed = false;
        std::string error;
    };

    AsyncOperation() = default;
    static AsyncOperation start() { return AsyncOperation(std::make_shared<State>()); }

    bool valid() const { return state_ != nullptr; }
    explicit operator bool() const { return valid(); }
    bool isDone() const { return state_ && state_->done; }
    float progress() const { return state_ ? state_->progress : 0.0f; }
    // Done, but the work could not be carried out (the error says why).
    bool failed() const { return state_ && state_->failed; }
    const std::string& error() const {
        static const std::string none;
        return state_ ? state_->error : none;
    }

    // For the code doing the work.
    void setProgress(float value) {
        if (state_)
            state_->progress = value;
    }
    void complete() {
        if (state_) {
            state_->progress = 1.0f;
            state_->done = true;
        }
    }

    void fail(std::string error) {
        if (state_) {
            state_->failed = true;
            state_->error = std::move(error);
            state_->done = true;
        }
    }

private:
    explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
