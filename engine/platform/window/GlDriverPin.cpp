#include "engine/platform/window/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

namespace {

bool isGlModule(std::string_view path) {
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return file.starts_with("libEGL") || file.starts_with("libGL") ||
           file.starts_with("libgallium") || file.ends_with("_dri.so");
}

}  // namespace

std::size_t keepGlDriverLoaded() {
    // Names first, dlopen after: the module list is locked while it is walked.
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && isGlModule(info->dlpi_name))
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &modules);
    std::size_t pinned = 0;
    for (const std::string& path : modules) {
        // The handle is never closed on purpose; RTLD_NODELETE keeps the module even if the
        // loaders' own dlclose calls outnumber their opens.
        if (dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
            ++pinned;
    }
    return pinned;
}

}  // namespace engine::platform
