#pragma once

namespace BrumelGameEngine {

// Makes the resource manager, the sprite list and the particle auto-disabler loadable from
// data files. (The pool's types are registered with the framework's own.)
void registerResourceTypes();

}  // namespace BrumelGameEngine
