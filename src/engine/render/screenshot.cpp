#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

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
  if (SDL_RenderReadPixels(g.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                           const_cast<uint32_t*>(bmp.data()), w * 4) != 0)
    return std::nullopt;
  return bmp;
}

namespace {
// An SDL stream that keeps what is written to it, so the PNG is whole before the file is
// touched and the file's own write can be checked.
struct Bytes {
  SDL_RWops* rw = SDL_AllocRW();
  std::string data;
  Bytes() {
    if (!rw) return;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &data;
    rw->size = [](SDL_RWops* r) { return static_cast<Sint64>(Of(r).size()); };
    rw->seek = [](SDL_RWops* r, Sint64, int) { return static_cast<Sint64>(Of(r).size()); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) {
      Of(r).append(static_cast<const char*>(p), size * n);
      return n;
    };
    rw->close = [](SDL_RWops*) { return 0; };
  }
  ~Bytes() {
    if (rw) SDL_FreeRW(rw);
  }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  static std::string& Of(SDL_RWops* r) {
    return *static_cast<std::string*>(r->hidden.unknown.data1);
  }
};
}  // namespace

namespace {
// The pixels as a PNG file: opaque (RGB) or with their alpha.
bool WritePng(const Bitmap& pixels, bool alpha, const std::filesystem::path& file,
              std::string& error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()),
                                                      pixels.width(), pixels.height(), 32,
                                                      pixels.width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return error = SDL_GetError(), false;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_Surface* out =
      SDL_ConvertSurfaceFormat(s, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!out) return error = SDL_GetError(), false;
  Bytes png;
  int rc = png.rw ? IMG_SavePNG_RW(out, png.rw, 0) : -1;
  SDL_FreeSurface(out);
  if (rc != 0) return error = Str("cannot make the PNG: ", IMG_GetError()), false;
  return WriteWholeFile(file, png.data, error);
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

}  // namespace engine
