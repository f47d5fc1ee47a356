/*
 * Records frame durations in a ring buffer and derives the overlay's figures from it. A push
 * overwrites the slot at next_, and at() turns an age into a slot.
 */
#include "engine/app/overlay/FrameTimeHistory.h"

#include <algorithm>

namespace engine::overlay {

void FrameTimeHistory::push(float seconds) {
    seconds_[next_] = seconds;
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

void FrameTimeHistory::clear() {
    next_ = 0;
    count_ = 0;
}

float FrameTimeHistory::at(std::size_t i) const {
    // kCapacity is added before subtracting because the indexes are unsigned. With 300 kept and
    // next_ at 5 the oldest is slot 5, the one the next push overwrites; with 3 kept and next_ at
    // 3 it is slot 0.
    const std::size_t oldest = (next_ + kCapacity - count_) % kCapacity;
    return seconds_[(oldest + i) % kCapacity];
}

float FrameTimeHistory::latestSeconds() const {
    return count_ == 0 ? 0.0f : seconds_[(next_ + kCapacity - 1) % kCapacity];
}

float FrameTimeHistory::averageSeconds() const {
    if (count_ == 0)
        return 0.0f;
    // Summed afresh in double: a running float sum would drift over a long session.
    double sum = 0.0;
    for (std::size_t i = 0; i < count_; ++i)
        sum += at(i);
    return static_cast<float>(sum / static_cast<double>(count_));
}

float FrameTimeHistory::maximumSeconds() const {
    float maximum = 0.0f;
    for (std::size_t i = 0; i < count_; ++i)
        maximum = std::max(maximum, at(i));
    return maximum;
}

float FrameTimeHistory::framesPerSecond() const {
    const float average = averageSeconds();
    return average > 0.0f ? 1.0f / average : 0.0f;
}

}  // namespace engine::overlay
