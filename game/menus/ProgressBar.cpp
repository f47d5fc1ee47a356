/*
 * Registers the image reference and passes progress on to its fill without clamping it here.
 */
#include "game/menus/ProgressBar.h"

namespace BrumelGame {

void ProgressBar::describe(engine::TypeInfo<ProgressBar>& t) {
    t.field("progressBar", &ProgressBar::progressBar);
}

void ProgressBar::SetProgress(float amount) {
    if (engine::ui::Image* image = progressBar.get())
        image->setFillAmount(amount);
}

}  // namespace BrumelGame
