#pragma once

#include "engine/input/RawInput.h"

namespace engine::input {

// A device, or a stand-in for one, that reports the raw input of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;

    // Fills `out`, which arrives cleared, with the state of `frame`. Called once per frame
    // from the start of the frame, with increasing frame numbers.
    virtual void poll(long frame, RawInput& out) = 0;
};

}  // namespace engine::input
