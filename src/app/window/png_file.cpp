/*
 * Writes and reads 8-bit RGB PNG files through libpng, with rows packed top first and no padding
 * between them. Both functions open the file, create libpng's structs, set the place its errors
 * jump to, and then work row by row. The File wrapper closes the handle on return, but libpng's
 * structs are destroyed by hand on each way out.
 */
#include "app/window/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace app::window {
namespace {

constexpr int kMaxSide = 16384;  // px; larger files are refused rather than read

struct File {
  std::FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

}  // namespace

// image.rgb must hold at least width * height * 3 bytes, since the row pointers are computed from
// the dimensions alone.
bool write_png(const std::string& path, const RgbImage& image, std::string& error) {
  File file{std::fopen(path.c_str(), "wb")};
  if (!file.f) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so a
  // failure in a later libpng call also ends in this branch.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode " + path;
    return false;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png,
                  image.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool read_png(const std::string& path, RgbImage& image, std::string& error) {
  File file{std::fopen(path.c_str(), "rb")};
  if (!file.f) {
    error = "cannot open " + path;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + " is not a readable PNG";
    return false;
  }
  png_init_io(png, file.f);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Checked before the buffer is sized, so a header cannot ask for more than 16384 * 16384 * 3
  // bytes, which is 768 MiB.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": image size out of range";
    return false;
  }
  // These reduce 16-bit, alpha, palette and grey images to three 8-bit channels.
  // png_read_update_info() must come after them for the row size below to reflect the conversions.
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != w * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": unsupported pixel format";
    return false;
  }
  // The caller's image stays untouched if any check above fails.
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (png_uint_32 y = 0; y < h; ++y)
    png_read_row(png, image.rgb.data() + static_cast<size_t>(y) * w * 3, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace app::window
