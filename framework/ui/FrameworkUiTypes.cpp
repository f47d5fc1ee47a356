/*
 * Registers the UI behaviours in one call, which has to come before a file names one of them.
 */
#include "framework/ui/FrameworkUiTypes.h"

#include "engine/core/TypeInfo.h"
#include "framework/ui/AnimationCallback.h"
#include "framework/ui/ClampSlider.h"
#include "framework/ui/TweenAlpha.h"
#include "framework/ui/TweenBase.h"
#include "framework/ui/TweenPosition.h"
#include "framework/ui/TweenRotate.h"

namespace BrumelGameEngine {

void registerFrameworkUiTypes() {
    // The base comes before TweenAlpha, which builds on it. A new UI behaviour needs its own line
    // here.
    engine::registerType<TweenBase>();
    engine::registerType<TweenAlpha>();
    engine::registerType<TweenRotate>();
    engine::registerType<TweenPosition>();
    engine::registerType<AnimationCallback>();
    engine::registerType<ClampSlider>();
}

}  // namespace BrumelGameEngine
