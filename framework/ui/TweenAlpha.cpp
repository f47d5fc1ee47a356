/*
 * Fades an image, a graphic or both by moving the alpha of one shared colour between minAlpha and
 * maxAlpha. Each frame changes that colour and then copies it to the targets, until the base
 * reports its loops done.
 */
#include "framework/ui/TweenAlpha.h"

namespace BrumelGameEngine {

void TweenAlpha::describe(engine::TypeInfo<TweenAlpha>& t) {
    t.field("image", &TweenAlpha::image)
        .field("graphic", &TweenAlpha::graphic)
        .field("minAlpha", &TweenAlpha::minAlpha)
        .field("maxAlpha", &TweenAlpha::maxAlpha)
        .field("speed", &TweenAlpha::speed)
        .field("alphaUp", &TweenAlpha::alphaUp)
        .field("color", &TweenAlpha::color);
}

// Needs `graphic` to be set, which both callers check. The graphic's red, green and blue replace
// those in `color`, so an image faded alongside takes them on at the next frame.
void TweenAlpha::restartGraphicAtTop() {
    const engine::Color own = graphic->color;
    color = {own.r, own.g, own.b, maxAlpha};
    graphic->color = color;
}

void TweenAlpha::onFirstFrame() {
    color.a = maxAlpha;
    // The image's own colour wins, its alpha included: the fade starts from what is drawn.
    if (image)
        color = image->color;
    if (graphic)
        restartGraphicAtTop();
}

void TweenAlpha::Reset() {
    TweenBase::Reset();
    color.a = maxAlpha;
    if (image)
        image->color = color;
    if (graphic)
        restartGraphicAtTop();
}

void TweenAlpha::onFrame() {
    if (!isOn)
        return;
    if (loopsDone()) {
        isOn = false;
        return;
    }
    const float dt = frameDelta() * speed;
    if (alphaUp) {
        color.a += dt;
        if (color.a >= maxAlpha) {
            color.a = maxAlpha;
            alphaUp = false;
            // Only reaching the top counts, not the bottom; with `loop` at 0 or less nothing is
            // counted.
            if (loop > 0)
                ++currentLoop;
        }
    } else {
        color.a -= dt;
        if (color.a <= minAlpha) {
            color.a = minAlpha;
            alphaUp = true;
        }
    }
    if (image)
        image->color = color;
    if (graphic)
        graphic->color = color;
}

}  // namespace BrumelGameEngine
