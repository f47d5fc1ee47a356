#pragma once

#include <filesystem>

// The game's two data folders. Join file names with `/` and a relative name
// (persistentDataPath() / "playerInfo.dat"): a name that starts with '/' would replace the
// folder instead of going inside it.
namespace engine::paths {

// Where the game writes its files. The first of these that is set wins:
//   1. setPersistentDataPath() (the command line's --data-dir, tests);
//   2. the environment variable BRUMEL_DATA_DIR;
//   3. $XDG_DATA_HOME/brumel (when XDG_DATA_HOME is an absolute path);
//   4. $HOME/.local/share/brumel;
//   5. brumel-data in the current folder.
// The folder is created if missing; if that fails an error naming it is logged and the
// path is returned anyway, so the writes that follow fail with a clear file error.
std::filesystem::path persistentDataPath();
// An empty path removes the override.
void setPersistentDataPath(const std::filesystem::path& path);

// The read-only folder of shipped data (assets/). The first of these that is set wins:
//   1. setPackagedDataPath();
//   2. the environment variable BRUMEL_ASSETS_DIR;
//   3. the folder the build configured (BRUMEL_DEFAULT_ASSETS_DIR), else "assets".
std::filesystem::path packagedDataPath();
// An empty path removes the override.
void setPackagedDataPath(const std::filesystem::path& path);

}  // namespace engine::paths
