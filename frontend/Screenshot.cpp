/*
 * Copies the bound framebuffer into memory and saves such a picture as a PNG. The read leaves rows
 * top-down and packed with alpha 255, so the writer can pass them to libpng straight from memory.
 * THUDDER_PNG picks the writer: one encodes through libpng, the other just fills in the error. The
 * read needs a current GL context; the writer makes no GL calls.
 */
#include "frontend/Screenshot.h"

#include <algorithm>
#include <cstddef>

#if THUDDER_PNG
#include <png.h>
#endif

#include "frontend/Gl.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace frontend {

Picture ReadFramebuffer(int width, int height) {
  Picture p;
  ReadFramebuffer(width, height, p);
  return p;
}

void ReadFramebuffer(int width, int height, Picture& into) {
  into.width = width;
  into.height = height;
  into.rgba.resize(static_cast<size_t>(width) * height * 4);
  // Packed rows match the stride below. With a pack alignment of 8, a 3-pixel row of 12 bytes
  // would be padded to 16 and GL would write past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
  // GL reads rows from the bottom up: swapped in place, so a reused picture allocates nothing.
  const size_t stride = static_cast<size_t>(width) * 4;
  // With an odd height the middle row stays: for 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(into.rgba.begin() + static_cast<ptrdiff_t>(y * stride),
                     into.rgba.begin() + static_cast<ptrdiff_t>((y + 1) * stride),
                     into.rgba.begin() + static_cast<ptrdiff_t>((height - 1 - y) * stride));
  // The picture is opaque: what the window shows, whatever alpha the blending left.
  for (size_t i = 3; i < into.rgba.size(); i += 4) into.rgba[i] = 255;
}

#if !THUDDER_PNG
bool WritePng(const Picture&, const std::string& path, std::string& error) {
  error = "cannot write '" + path + "': this build writes no PNG files";
  return false;
}
#else
namespace {

// libpng reports errors by longjmp: nothing here lives across the jump but the arguments.
bool WriteRows(png_structp png, png_infop info, FILE* file, const Picture& picture) {
  // A libpng error in any call below lands here with a non-zero value; the caller then frees the
  // structs and closes the file.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) png_write_row(png, const_cast<png_bytep>(picture.At(0, y)));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && WriteRows(png, info, file, picture);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Closing flushes buffered bytes, so a full disk may show up only here; the rename has to wait
  // for it.
  if (std::fclose(file) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    std::error_code ignored;
    // A separate error code keeps the rename's reason in `ec` for the message.
    std::filesystem::remove(temporary, ignored);
    error = "cannot write '" + path + "'" + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

#endif

}  // namespace frontend
