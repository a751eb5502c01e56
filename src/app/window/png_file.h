#pragma once
// PNG files of frames: written by --screenshot, read back by the window tests.
#include <cstdint>
#include <string>
#include <vector>

namespace app::window {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

// False with `error` set when the file cannot be written or read.
bool write_png(const std::string& path, const RgbImage& image, std::string& error);
bool read_png(const std::string& path, RgbImage& image, std::string& error);

}  // namespace app::window
