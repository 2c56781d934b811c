#include "engine/render/blit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::blit {
namespace {

// The part of a rectangle inside the clip; false when nothing is.
bool Clip(const Frame& f, int& x, int& y, int& w, int& h, int* skipX = nullptr,
          int* skipY = nullptr) {
  int x0 = std::max(x, f.clipX0), y0 = std::max(y, f.clipY0);
  int x1 = std::min(x + w, f.clipX1), y1 = std::min(y + h, f.clipY1);
  if (x1 <= x0 || y1 <= y0) return false;
  if (skipX) *skipX = x0 - x;
  if (skipY) *skipY = y0 - y;
  x = x0, y = y0, w = x1 - x0, h = y1 - y0;
  return true;
}

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }

// SDL's tinted blended copy of one pixel: the source tinted, then premultiplied, then over.
uint32_t TintedOver(uint32_t s, uint32_t d, Tint t) {
  uint32_t sa = Div255(Channel(s, 24) * t.a);
  if (sa == 0) return d;
  uint32_t sr = Div255(Div255(Channel(s, 16) * t.r) * sa);
  uint32_t sg = Div255(Div255(Channel(s, 8) * t.g) * sa);
  uint32_t sb = Div255(Div255(Channel(s, 0) * t.b) * sa);
  uint32_t k = 255 - sa;
  return (sa + Div255(k * Channel(d, 24))) << 24 | (sr + Div255(k * Channel(d, 16))) << 16 |
         (sg + Div255(k * Channel(d, 8))) << 8 | (sb + Div255(k * Channel(d, 0)));
}

// SDL's untinted blended copy of one pixel (its fast blitter's rounding).
uint32_t Over(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  auto c = [&](int shift, uint32_t sc) {
    return ((sc * a) >> 8) + ((Channel(d, shift) * (255 - a)) >> 8);
  };
  return c(24, 255) << 24 | c(16, Channel(s, 16)) << 16 | c(8, Channel(s, 8)) << 8 |
         c(0, Channel(s, 0));
}

#if defined(__SSE2__)
// Div255 on eight 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_add_epi16(_mm_set1_epi16(1), _mm_srli_epi16(x, 8)));
  return _mm_srli_epi16(x, 8);
}
// Each pixel's alpha (lane 3 of its four) in all four of its lanes.
inline __m128i AlphaLanes(__m128i px16) {
  px16 = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif
}  // namespace

void FillBlend(const Frame& f, int x, int y, int w, int h, Tint c) {
  if (!Clip(f, x, y, w, h)) return;
  // Premultiplied colour over the rest: d' = d * (255 - a) / 255 + c * a / 255.
  const uint32_t k = 255 - c.a;
  const uint32_t add[4] = {Div255(c.b * c.a), Div255(c.g * c.a), Div255(c.r * c.a), c.a};
  for (int j = 0; j < h; ++j) {
    uint32_t* row = f.pixels + size_t(y + j) * size_t(f.pitch) + x;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi16(short(k));
    const __m128i plus = _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]),
                                        short(add[0]), short(add[1]), short(add[2]), short(add[3]));
    for (; i + 4 <= w; i += 4) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
      lo = _mm_add_epi16(Div255x8(_mm_mullo_epi16(lo, keep)), plus);
      hi = _mm_add_epi16(Div255x8(_mm_mullo_epi16(hi, keep)), plus);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < w; ++i) {
      uint32_t d = row[i], out = 0;
      for (int ch = 0; ch < 4; ++ch) out |= (Div255(k * Channel(d, ch * 8)) + add[ch]) << (ch * 8);
      row[i] = out;
    }
  }
}

void CopyTinted(const Frame& f, int x, int y, const uint32_t* src, int srcPitch, int w, int h,
                Tint t, bool blend) {
  int sx = 0, sy = 0;
  if (!Clip(f, x, y, w, h, &sx, &sy)) return;
  src += size_t(sy) * size_t(srcPitch) + sx;
  for (int j = 0; j < h; ++j) {
    uint32_t* row = f.pixels + size_t(y + j) * size_t(f.pitch) + x;
    const uint32_t* from = src + size_t(j) * size_t(srcPitch);
    if (!blend) {
      // The colours tinted, the alpha kept.
      for (int i = 0; i < w; ++i) {
        uint32_t s = from[i];
        row[i] = (s & 0xff000000u) | Div255(Channel(s, 16) * t.r) << 16 |
                 Div255(Channel(s, 8) * t.g) << 8 | Div255(Channel(s, 0) * t.b);
      }
      continue;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i tint = _mm_setr_epi16(short(t.b), short(t.g), short(t.r), short(t.a), short(t.b),
                                        short(t.g), short(t.r), short(t.a));
    // Premultiplying leaves the alpha lane as it is.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto two = [&](__m128i s, __m128i d) {
      s = Div255x8(_mm_mullo_epi16(s, tint));
      __m128i a = AlphaLanes(s);
      __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full));
      s = Div255x8(_mm_mullo_epi16(s, by));
      d = Div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
      return _mm_add_epi16(s, d);
    };
    for (; i + 4 <= w; i += 4) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      // Four clear source pixels leave the frame as it is.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < w; ++i) row[i] = TintedOver(from[i], row[i], t);
  }
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  auto two = [&](__m128i s, __m128i d) {
    __m128i a = AlphaLanes(s);
    // The alpha lane blends 255 over the frame's alpha.
    s = _mm_or_si128(_mm_andnot_si128(alphaLane, s), _mm_and_si128(alphaLane, full));
    __m128i over = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
    return over;
  };
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i alpha = _mm_srli_epi32(s, 24);
    __m128i clear = _mm_cmpeq_epi32(alpha, zero),
            opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    int clearMask = _mm_movemask_epi8(clear), opaqueMask = _mm_movemask_epi8(opaque);
    if (clearMask == 0xffff) continue;
    if (opaqueMask == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    // Clear pixels keep the frame's, opaque ones take the source's.
    out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
    out = _mm_or_si128(_mm_andnot_si128(opaque, out), _mm_and_si128(opaque, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < n; ++i) dst[i] = Over(src[i], dst[i]);
}

void Unpremultiply(uint32_t* dst, const uint32_t* src, int n) {
  auto one = [](uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255 || a == 0) return p;
    auto c = [&](int shift) { return std::min(255u, (Channel(p, shift) * 255 + a / 2) / a); };
    return a << 24 | c(16) << 16 | c(8) << 8 | c(0);
  };
  int i = 0;
#if defined(__SSE2__)
  // Clear and opaque pixels, most of a picture, are copied as they are, four at a time.
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i a = _mm_srli_epi32(s, 24);
    __m128i plain = _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, full));
    if (_mm_movemask_epi8(plain) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    for (int k = 0; k < 4; ++k) dst[i + k] = one(src[i + k]);
  }
#endif
  for (; i < n; ++i) dst[i] = one(src[i]);
}

void StretchNearest(const Frame& f, int x, int y, int w, int h, const uint32_t* src, int srcPitch,
                    int sx, int sy, int sw, int sh, Tint t, bool blend, bool flipX, bool flipY,
                    uint32_t* row) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  const int fullW = w, fullH = h;
  int skipX = 0, skipY = 0;
  if (!Clip(f, x, y, w, h, &skipX, &skipY)) return;
  // Source column (16.16) of the centre of each destination pixel.
  const int64_t stepX = (int64_t(sw) << 16) / fullW;
  const int64_t startX = (int64_t(2 * skipX + 1) * (int64_t(sw) << 16)) / (2 * int64_t(fullW));
  const bool white = t.white();
  for (int j = 0; j < h; ++j) {
    int dj = skipY + j;
    int line = int((int64_t(2 * (flipY ? fullH - 1 - dj : dj) + 1) * sh) / (2 * int64_t(fullH)));
    const uint32_t* from = src + size_t(sy + line) * size_t(srcPitch) + sx;
    int64_t at = startX;
    for (int i = 0; i < w; ++i, at += stepX) {
      int col = std::min(sw - 1, int(at >> 16));
      row[i] = from[flipX ? sw - 1 - col : col];
    }
    uint32_t* out = f.pixels + size_t(y + j) * size_t(f.pitch) + x;
    if (!blend && white) {
      std::copy(row, row + w, out);
    } else if (!blend) {
      for (int i = 0; i < w; ++i) {
        uint32_t s = row[i];
        out[i] = (s & 0xff000000u) | Div255(Channel(s, 16) * t.r) << 16 |
                 Div255(Channel(s, 8) * t.g) << 8 | Div255(Channel(s, 0) * t.b);
      }
    } else if (white) {
      BlendRow(out, row, w);
    } else {
      Frame one{out, w, 0, 0, w, 1};
      CopyTinted(one, 0, 0, row, w, w, 1, t, true);
    }
  }
}

}  // namespace engine::blit
