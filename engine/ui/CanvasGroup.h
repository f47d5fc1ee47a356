#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine::ui {

// Settings that apply to a whole UI subtree: this object and everything below it.
//
// - alpha (0 to 1) multiplies the opacity of every graphic below, and nested groups multiply
//   on; at 0 nothing below is drawn (touches still reach it unless blocksPointer is off).
// - interactable false makes every button and toggle below refuse presses and clicks; their
//   graphics still catch touches, so nothing behind them gets those touches either.
// - blocksPointer false takes the subtree out of pointer routing: touches pass through it to
//   whatever lies behind. A menu is locked this way.
// - ignoreParentGroups starts afresh here: the groups above no longer apply below.
// A disabled group (or one on an inactive object) has no effect.
class CanvasGroup final : public Behaviour {
    ENGINE_TYPE("engine::ui::CanvasGroup", engine::Behaviour)
public:
    static void describe(TypeInfo<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
