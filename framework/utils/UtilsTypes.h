#pragma once

namespace BrumelGameEngine {

// Makes the framework's camera helpers loadable from data.
void registerFrameworkUtilsTypes();

}  // namespace BrumelGameEngine
