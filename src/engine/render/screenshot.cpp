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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame->data()),
                                                      frame->width(), frame->height(), 32,
                                                      frame->width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return fail(SDL_GetError());
  // Opaque: the frame has no meaningful alpha.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!rgb) return fail(SDL_GetError());
  Bytes png;
  int rc = png.rw ? IMG_SavePNG_RW(rgb, png.rw, 0) : -1;
  SDL_FreeSurface(rgb);
  if (rc != 0) return fail(Str("cannot make the PNG: ", IMG_GetError()));
  std::string error;
  if (!WriteWholeFile(file, png.data, error)) return fail(error);
  return true;
}

}  // namespace engine
