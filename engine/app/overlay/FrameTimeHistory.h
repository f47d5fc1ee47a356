#pragma once

#include <array>
#include <cstddef>

namespace engine::overlay {

// The durations of the last frames, oldest dropped first. Fixed storage: pushing never
// touches the heap, so the overlay can record every frame even while it is hidden.
class FrameTimeHistory {
public:
    static constexpr std::size_t kCapacity = 300;

    void push(float seconds);
    void clear();

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The i-th recorded duration, 0 being the oldest still kept. `i` must be below size().
    float at(std::size_t i) const;
    // The newest duration; 0 when empty.
    float latestSeconds() const;

    // Over the kept durations; 0 when empty.
    float averageSeconds() const;
    float maximumSeconds() const;
    // Frames per second from the average duration; 0 when empty or the average is 0.
    float framesPerSecond() const;

private:
    std::array<float, kCapacity> seconds_{};
    std::size_t next_ = 0;  // slot the next push writes
    std::size_t count_ = 0;
};

}  // namespace engine::overlay
