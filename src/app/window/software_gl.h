#pragma once
// Settings for mesa's software rasteriser (llvmpipe), which shades every pixel on the CPU.
#include <string_view>

namespace app::window {

// Share of the window's pixels the world is drawn at under a software rasteriser.
inline constexpr float kSoftwareRenderScale = 0.6f;
// Rasteriser threads asked for unless LP_NUM_THREADS is set, one fewer than the usable cores at
// most: past two, or with no core to spare, the threads' hand-offs cost more CPU than they save
// at a window's size.
inline constexpr int kSoftwareRasterThreads = 2;

// Before the GL driver loads: the thread count above, and a heap that keeps the large blocks the
// driver allocates and frees every draw instead of returning them to the kernel.
void prepare_gl_driver();

// Whether the GL_RENDERER string names a software rasteriser.
bool is_software_renderer(std::string_view gl_renderer);

}  // namespace app::window
