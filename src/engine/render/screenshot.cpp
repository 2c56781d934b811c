#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/render.h"

namespace engine {

std::optional<Bitmap> CaptureFrame() {
  Platform* p = Platform::Get();
  if (!p) return std::nullopt;
  Graphics& g = p->graphics();
  g.DrawFrame();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g.sdl(), &w, &h);
  if (w <= 0 || h <= 0) return std::nullopt;
  Bitmap bmp(w, h);
  // The null rectangle reads the whole target, in rows without gaps: a width of 1280 gives a pitch
  // of 5120 bytes.
  if (SDL_RenderReadPixels(g.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                           const_cast<uint32_t*>(bmp.data()), w * 4) != 0)
    return std::nullopt;
  return bmp;
}

namespace {

void ToText(png_structp png, png_bytep data, size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void NoFlush(png_structp) {}
[[noreturn]] void PngFailed(png_structp png, png_const_charp why) {
  if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = why;
  png_longjmp(png, 1);
}
void PngWarned(png_structp, png_const_charp) {}

// The pixels as a PNG file, opaque (RGB) or with their alpha, made in memory so the file is
// touched only with a whole picture and its own write can be checked.
bool WritePng(const Bitmap& pixels, bool alpha, const std::filesystem::path& file,
              std::string& error) {
  const int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0) return error = "an empty picture", false;
  // The rows in the file's byte order, all made before libpng may jump out of here.
  const size_t channels = alpha ? 4 : 3;
  std::vector<png_byte> bytes(size_t(w) * size_t(h) * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    png_bytep row = bytes.data() + size_t(y) * size_t(w) * channels;
    rows[size_t(y)] = row;
    for (int x = 0; x < w; ++x, row += channels) {
      uint32_t p = pixels.At(x, y);
      row[0] = static_cast<png_byte>(p >> 16);
      row[1] = static_cast<png_byte>(p >> 8);
      row[2] = static_cast<png_byte>(p);
      if (alpha) row[3] = static_cast<png_byte>(p >> 24);
    }
  }
  std::string png;
  std::string why;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, PngFailed, PngWarned);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  if (!info) {
    png_destroy_write_struct(&writer, nullptr);
    return error = "cannot make the PNG: out of memory", false;
  }
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    return error = Str("cannot make the PNG: ", why), false;
  }
  png_set_write_fn(writer, &png, ToText, NoFlush);
  png_set_IHDR(writer, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer, info);
  png_write_image(writer, rows.data());
  png_write_end(writer, info);
  png_destroy_write_struct(&writer, &info);
  return WriteWholeFile(file, png, error);
}

}  // namespace

bool SaveScreenshot(const std::filesystem::path& file, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why)
      *why = std::move(reason);
    else
      Log::Error(Str("Screenshot: cannot write ", file.string(), ": ", reason));
    return false;
  };
  auto frame = CaptureFrame();
  if (!frame) return fail("nothing to capture (no window or surface)");
  // Opaque: the frame has no meaningful alpha.
  std::string error;
  if (!WritePng(*frame, false, file, error)) return fail(error);
  return true;
}

bool SaveBitmap(const Bitmap& bitmap, const std::filesystem::path& file, std::string* why) {
  std::string error;
  if (WritePng(bitmap, true, file, error)) return true;
  if (why) *why = error;
  return false;
}

std::optional<Bitmap> LoadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Bitmap out(static_cast<int>(image.width), static_cast<int>(image.height));
  const png_byte* p = bytes.data();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x, p += 4)
      out.Set(x, y, uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  return out;
}

}  // namespace engine
