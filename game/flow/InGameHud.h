#pragma once

#include <string_view>

namespace BrumelGame {

// What the game manager shows on the in-game header page ("HeaderInGame"): the coin and score
// labels, the countdown label, the fever and level gauges and the fever bonus animation. The
// header page implements it. The game manager binds the page that is showing when a level
// starts and skips every label and gauge while none is bound.
class InGameHud {
public:
    virtual ~InGameHud() = default;

    // The coin label ("x12").
    virtual void SetGoldsText(std::string_view text) = 0;
    // The score label ("X3").
    virtual void SetScoreText(std::string_view text) = 0;
    // The countdown label ("READY!", "GOOO!"), shown or hidden.
    virtual void SetCountdownText(std::string_view text) = 0;
    virtual void SetCountdownShown(bool shown) = 0;
    // Fill amounts, 0 to 1.
    virtual void SetFeverFill(float amount) = 0;
    virtual void SetLevelFill(float amount) = 0;
    // Starts the header's coin burst of a fever bonus.
    virtual void PlayCollectAnimation() = 0;
};

}  // namespace BrumelGame
