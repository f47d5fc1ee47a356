#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "framework/ui/TweenBase.h"

namespace BrumelGameEngine {

// Fades an image and/or another graphic between minAlpha and maxAlpha at `speed` alpha per
// second. One cycle is counted at each top (maxAlpha), so with `loop` = n the tween stops on
// the frame after the n-th top, at maxAlpha.
class TweenAlpha : public TweenBase {
    ENGINE_TYPE("BrumelGameEngine::TweenAlpha", BrumelGameEngine::TweenBase)
public:
    static void describe(engine::TypeInfo<TweenAlpha>& t);

    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Graphic> graphic;
    float minAlpha = 0.0f;
    float maxAlpha = 1.0f;
    // Alpha change per second.
    float speed = 1.0f;
    // Rising when true.
    bool alphaUp = false;
    // What is written to the targets; its alpha is the animated value.
    engine::Color color;

    // Back to the top: no cycles counted, alpha at maxAlpha, written to the targets.
    void Reset() override;

    void onFirstFrame() override;
    void onFrame() override;

private:
    // Takes the graphic's r, g, b with a = maxAlpha, and writes that back to it.
    void restartGraphicAtTop();
};

}  // namespace BrumelGameEngine
