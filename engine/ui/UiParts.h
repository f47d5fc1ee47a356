#pragma once

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;
class SafeAreaFitter;
class Selectable;

// The UI components of one object, found by exact type without a dynamic cast per component
// (the UI pass looks at every object of every canvas). The first of each kind wins; disabled
// components are included, callers check.
struct UiParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    Selectable* selectable = nullptr;
    RectMask* mask = nullptr;
    SafeAreaFitter* fitter = nullptr;
};

UiParts uiPartsOf(const SceneObject& object);

}  // namespace engine::ui
