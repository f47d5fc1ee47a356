#pragma once

namespace engine::render::gl {

// Tells engine::DeviceInfo what the current GL context reports: video memory (when
// the driver has an extension for it), the maximum texture size and ETC2 support, with the
// machine's memory. Call with the context current, once it is up.
void publishDeviceFigures();

}  // namespace engine::render::gl
