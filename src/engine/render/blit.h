#pragma once
// Pixel loops over the software renderer's own frame, for the drawings SDL's software renderer
// is slow at: see-through fills, tinted copies and the sprites the renderer turns itself. Each
// writes the bytes SDL's software renderer writes for the same drawing (the same arithmetic,
// down to the rounding), only faster.
#include <cstdint>

namespace engine::blit {

// 32-bit pixels 0xAARRGGBB (or 0x..RRGGBB, the top byte unused), rows `pitch` pixels apart, and
// the rectangle that may be written (the clip).
struct Frame {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// The colour of a fill or the tint of a copy, 0..255 a channel.
struct Tint {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool white() const { return (r & g & b & a) == 255; }
};

// x / 255 rounded down, for x up to 255 * 255.
constexpr uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// A rectangle filled with a see-through colour (SDL's blended fill).
void FillBlend(const Frame& f, int x, int y, int w, int h, Tint c);

// An image (straight 0xAARRGGBB, rows srcPitch pixels apart) copied one to one with its top-left
// corner at (x, y), tinted: blended by its alpha (SDL's tinted blended copy), or, not blended,
// its colours only tinted (SDL's tinted copy of an opaque image).
void CopyTinted(const Frame& f, int x, int y, const uint32_t* src, int srcPitch, int w, int h,
                Tint t, bool blend);

// One row of straight pixels blended over the frame's row by their alpha, as SDL's untinted
// blended copy does.
void BlendRow(uint32_t* dst, const uint32_t* src, int n);

// One row of pixels blended onto a clear image (their colours multiplied by their alpha, as
// every blend here leaves them) made straight again.
void Unpremultiply(uint32_t* dst, const uint32_t* src, int n);

// The part (sx, sy, sw, sh) of an image stretched over the rectangle (x, y, w, h), the nearest
// pixel for each, tinted and blended as CopyTinted does (mirrored on request): a stand-in for
// an image that is still being made at the size it is drawn at, cheaper than a filtered scale.
// `row` holds w pixels for the work.
void StretchNearest(const Frame& f, int x, int y, int w, int h, const uint32_t* src, int srcPitch,
                    int sx, int sy, int sw, int sh, Tint t, bool blend, bool flipX, bool flipY,
                    uint32_t* row);

}  // namespace engine::blit
