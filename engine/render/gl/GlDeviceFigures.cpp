#include "engine/render/gl/GlDeviceFigures.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include "engine/core/DeviceInfo.h"

namespace engine::render::gl {
namespace {

// From GL_NVX_gpu_memory_info and GL_ATI_meminfo; both answer in kilobytes.
constexpr GLenum kNvxTotalAvailableMemory = 0x9048;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;

int videoMemoryMB() {
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(kNvxTotalAvailableMemory, &kilobytes);
        return kilobytes / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // The query writes four figures (the first is the free total): one GLint would overflow.
        GLint freeKilobytes[4] = {};
        glGetIntegerv(kAtiTextureFreeMemory, freeKilobytes);
        return freeKilobytes[0] / 1024;
    }
    return -1;
}

int systemMemoryMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return -1;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

void publishDeviceFigures() {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // ETC2 is core from GL 4.3 on, and part of the ES 3 compatibility extension before it.
    const bool etc2 =
        epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    DeviceInfo::publishGraphics(videoMemoryMB(), maxTextureSize, etc2, systemMemoryMB());
}

}  // namespace engine::render::gl
