/*
 * Makes the UI known to the engine in one call: its types go to the type registry, while the font
 * loader and the animation track kinds go to registries of their own.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PreferenceToggle.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTrackKinds.h"
#include "engine/ui/text/Font.h"

namespace engine {

void registerUiTypes() {
    registerType<ui::RectTransform>();
    registerType<ui::Canvas>();
    registerType<ui::CanvasGroup>();
    registerType<ui::RectMask>();
    registerType<ui::Graphic>();
    registerType<ui::Image>();
    registerType<ui::TextLabel>();
    registerType<ui::Selectable>();
    registerType<ui::Button>();
    registerType<ui::Toggle>();
    registerType<ui::ToggleGroup>();
    registerType<ui::PreferenceToggle>();
    registerType<ui::SafeAreaFitter>();
    registerType<ui::EventSystem>();
    // Stores the loader function only; font files are read when a font is loaded by name.
    ui::text::Font::registerLoader();
    // Harmless to repeat, since names already registered are skipped.
    ui::registerUiTrackKinds();
}

}  // namespace engine
