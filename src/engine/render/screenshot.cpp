/*
 * Draws one frame through the open platform's graphics and reads it back as 32-bit pixels, which
 * are handed to the caller or converted and written as a PNG.
 */
#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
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

bool SaveScreenshot(const std::filesystem::path& file) {
  auto frame = CaptureFrame();
  if (!frame) {
    Log::Error("Screenshot: nothing to capture (no window or surface)");
    return false;
  }
  // This surface borrows the bitmap's pixels without copying them, so frame has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame->data()),
                                                      frame->width(), frame->height(), 32,
                                                      frame->width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // Opaque: the frame has no meaningful alpha.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  // The conversion copies the pixels, so the borrowing surface can be freed right after it,
  // whether it worked or not.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!rgb) return false;
  int rc = IMG_SavePNG(rgb, file.string().c_str());
  SDL_FreeSurface(rgb);
  if (rc != 0) {
    Log::Error(Str("Screenshot: cannot write ", file.string(), ": ", IMG_GetError()));
    return false;
  }
  return true;
}

}  // namespace engine
