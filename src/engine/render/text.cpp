#include "engine/render/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// An empty path means that no text can be drawn. The fonts in open belong to this cache, keyed by
// pixel size and outline.
struct FontState {
  bool searched = false;
  std::string path;
  int index = 0;
  bool chinese = false;
  std::map<std::pair<int, int>, TTF_Font*> open;
  bool fontconfig = false;
  // At exit: the fonts and fontconfig's tables go back.
  ~FontState() {
    // Fonts are closed before SDL_ttf quits, as they need the library. After Fonts::Shutdown both
    // steps find nothing left to do.
    for (auto& [k, f] : open) TTF_CloseFont(f);
    open.clear();
    if (TTF_WasInit()) TTF_Quit();
    if (fontconfig) FcFini();
  }
};
FontState& State() {
  static FontState s;
  return s;
}

// Asks fontconfig for the best match of a pattern; answers the file, face index and whether
// it has the given characters.
bool Match(const char* pattern, std::string& file, int& index, bool& hasHan) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  // Both substitutions have to come before the match: they apply the user's configuration and fill
  // in the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* f = nullptr;
  // The string belongs to match, so it is copied into file before match is destroyed.
  bool ok = FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f;
  if (ok) {
    file = reinterpret_cast<const char*>(f);
    int i = 0;
    index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
    FcCharSet* cs = nullptr;
    // Fontconfig answers its nearest font even when that lacks the language asked for, so the
    // characters themselves are checked. Requiring 'A' too rejects a face without Latin letters.
    hasHan = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
             FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x6587) &&
             FcCharSetHasChar(cs, 'A');
  }
  FcPatternDestroy(match);
  return ok;
}

// Marked as searched before anything can fail, so a failure is logged once rather than at each
// draw.
void Search() {
  FontState& s = State();
  if (s.searched) return;
  s.searched = true;
  if (!FcInit()) {
    Log::Warning("Fonts: fontconfig did not start; text will not be drawn");
    return;
  }
  s.fontconfig = true;
  std::string file;
  int index = 0;
  bool han = false;
  // Tried in order of preference; a match without the needed characters is passed over.
  for (const char* pattern :
       {"sans-serif:lang=zh-cn", "WenQuanYi Micro Hei", "sans-serif:lang=zh"}) {
    if (Match(pattern, file, index, han) && han) {
      s.path = file;
      s.index = index;
      s.chinese = true;
      Log::Debug(Str("Fonts: using ", file));
      return;
    }
  }
  Log::Warning(
      "Fonts: no font with Chinese characters was found (install fonts-wqy-microhei); "
      "Chinese text will show as boxes");
  if (Match("sans-serif", file, index, han)) {
    s.path = file;
    s.index = index;
  } else {
    Log::Warning("Fonts: no font at all was found; text will not be drawn");
  }
}
}  // namespace

const char* ToString(TextAnchor a) {
  static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                "LowerLeft",  "LowerCenter",  "LowerRight"};
  return names[int(a)];
}

// Relies on the anchors being numbered row by row from the upper left: MiddleRight is 5, so x is
// (5 % 3) * 0.5 = 1 and y is (5 / 3) * 0.5 = 0.5, with y counted from the top.
Vec2 AnchorFraction(TextAnchor a) {
  int i = int(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

const std::string& Fonts::path() {
  Search();
  return State().path;
}

bool Fonts::hasChinese() {
  Search();
  return State().chinese;
}

// Answers null when there is no font or it cannot be opened. The font stays owned by the cache:
// callers must not close it, nor keep it past Shutdown.
TTF_Font* Fonts::Get(int pixelSize, int outline) {
  Search();
  FontState& s = State();
  if (s.path.empty()) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Warning(Str("Fonts: SDL_ttf did not start: ", TTF_GetError()));
    // Clearing the path makes later calls give up at the check above instead of trying and warning
    // again.
    s.path.clear();
    return nullptr;
  }
  // Clamped before the key is made, so sizes 500 and 400 share one open font.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(pixelSize, outline);
  if (auto it = s.open.find(key); it != s.open.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(s.path.c_str(), pixelSize, s.index);
  if (!font) {
    Log::Warning(Str("Fonts: cannot open ", s.path, ": ", TTF_GetError()));
    return nullptr;
  }
  // The outline is a setting of the font itself, which is why each outline width has its own open
  // font.
  if (outline > 0) TTF_SetFontOutline(font, outline);
  s.open[key] = font;
  return font;
}

// The search result is kept, so a later Get starts SDL_ttf again and reopens what it needs.
void Fonts::Shutdown() {
  for (auto& [k, f] : State().open) TTF_CloseFont(f);
  State().open.clear();
  if (TTF_WasInit()) TTF_Quit();
}

namespace {
// The text images that hold textures now, for CopyFromTwin.
std::vector<TextImage*>& LiveImages() {
  static std::vector<TextImage*> live;
  return live;
}

// Images a text had before it changed, kept a while: a damage number or a counter shows the
// same few texts again and again, and one found here is taken as it is, with nothing laid out
// or allocated. A fixed table, so that keeping one allocates nothing either.
struct Retired {
  std::string text;
  int size = 0, wrap = -1, outline = 0, lineSkip = 0, generation = 0;
  SDL_Texture* texture = nullptr;
  SDL_Texture* outlineTexture = nullptr;
  int w = 0, h = 0, ow = 0, oh = 0;
  long retiredAt = 0;
  bool shownAgain = false;  // taken back before: kept over those never shown twice
};
constexpr size_t kRetired = 24;
// Small texts only (a number, a short label): a large one seldom comes back and holds much.
constexpr long kRetiredPixels = 32 * 1024;
std::array<Retired, kRetired>& RetiredImages() {
  static std::array<Retired, kRetired> kept;
  return kept;
}
long& RetiredClock() {
  static long clock = 0;
  return clock;
}

// Frees a kept entry's textures, if its renderer still holds them.
void Drop(Retired& r) {
  Graphics* g = Graphics::current();
  if (r.texture && g && g->generation() == r.generation) {
    SDL_DestroyTexture(r.texture);
    if (r.outlineTexture) SDL_DestroyTexture(r.outlineTexture);
  }
  r.texture = r.outlineTexture = nullptr;
}

// A new streaming texture with the pixels of another (the software renderer locks onto them).
SDL_Texture* CopyTexture(SDL_Renderer* r, SDL_Texture* from) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (!from || SDL_QueryTexture(from, &format, &access, &w, &h) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(from, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (tex) SDL_UpdateTexture(tex, nullptr, pixels, pitch);
  SDL_UnlockTexture(from);
  if (!tex) return nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(from, &mode);
  SDL_SetTextureBlendMode(tex, mode);
  return tex;
}
}  // namespace

TextImage::~TextImage() { Release(); }

void TextImage::Retire(const Graphics& g) {
  if (!texture_ || generation_ != g.generation() ||
      long(std::max(w_, ow_)) * long(std::max(h_, oh_)) > kRetiredPixels)
    return;
  // A free slot, else the one kept longest of those never shown again, else the one kept
  // longest: a counter that only climbs does not push out the few numbers that come back.
  // A slot of a renderer gone holds nothing.
  Retired* slot = &RetiredImages()[0];
  auto before = [](const Retired& a, const Retired& b) {
    return a.shownAgain != b.shownAgain ? !a.shownAgain : a.retiredAt < b.retiredAt;
  };
  for (Retired& r : RetiredImages()) {
    if (r.texture && r.generation != g.generation()) r.texture = r.outlineTexture = nullptr;
    if (!r.texture) {
      slot = &r;
      break;
    }
    if (before(r, *slot)) slot = &r;
  }
  Drop(*slot);
  slot->shownAgain = shownAgain_;
  slot->text = text_;
  slot->size = size_, slot->wrap = wrap_, slot->outline = outline_, slot->lineSkip = lineSkip_;
  slot->generation = generation_;
  slot->texture = texture_, slot->outlineTexture = outlineTexture_;
  slot->w = w_, slot->h = h_, slot->ow = ow_, slot->oh = oh_;
  slot->retiredAt = ++RetiredClock();
  texture_ = outlineTexture_ = nullptr;
}

bool TextImage::TakeRetired() {
  for (Retired& r : RetiredImages()) {
    if (!r.texture || r.generation != generation_ || r.size != size_ || r.wrap != wrap_ ||
        r.outline != outline_ || r.lineSkip != lineSkip_ || r.text != text_ ||
        (outline_ > 0 && !r.outlineTexture))
      continue;
    texture_ = r.texture, outlineTexture_ = r.outlineTexture;
    w_ = r.w, h_ = r.h, ow_ = r.ow, oh_ = r.oh;
    r.texture = r.outlineTexture = nullptr;
    ++reuses_;
    shownAgain_ = true;
    LiveImages().push_back(this);
    listed_ = true;
    return true;
  }
  return false;
}

void TextImage::Release() {
  if (listed_) std::erase(LiveImages(), this);
  listed_ = false;
  Graphics* g = Graphics::current();
  if (g && g->generation() == generation_) {
    if (texture_) SDL_DestroyTexture(texture_);
    if (outlineTexture_) SDL_DestroyTexture(outlineTexture_);
  }
  texture_ = outlineTexture_ = nullptr;
  ow_ = oh_ = 0;
  text_.clear();
  size_ = 0;
  shownAgain_ = false;
}

namespace {
// The wrapped lines of a surface the font laid out, moved to lineSkip pixels apart: SDL_ttf
// puts line i at i * its own line skip, each a font height high.
SDL_Surface* Respace(SDL_Surface* surf, TTF_Font* font, int lineSkip) {
  // Takes over surf: answers it unchanged, or frees it and answers a new surface.
  int own = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
  if (lineSkip <= 0 || lineSkip == own || own <= 0 || surf->h <= height) return surf;
  // Undoes the layout's height, rounding to the nearest line: with a skip of 22 and a height of
  // 20, a surface 64 high gives (64 - 20 + 11) / 22 + 1 = 3 lines. At a lineSkip of 30 the new one
  // is 2 * 30 + 20 = 80 high.
  int lines = (surf->h - height + own / 2) / own + 1;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, surf->w, (lines - 1) * lineSkip + height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (!out) return surf;
  SDL_FillRect(out, nullptr, 0);
  SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);  // white over clear: overlaps add up
  for (int i = 0; i < lines; ++i) {
    SDL_Rect from{0, i * own, surf->w, height}, to{0, i * lineSkip, surf->w, height};
    SDL_BlitSurface(surf, &from, out, &to);
  }
  SDL_FreeSurface(surf);
  return out;
}

SDL_Texture* Render(Graphics& g, TTF_Font* font, const std::string& text, int wrap, int lineSkip,
                    int& w, int& h) {
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrap));
  if (!surf) return nullptr;
  surf = Respace(surf, font, lineSkip);
  // Streaming, in the renderer's own format: the software renderer's own loops read its
  // pixels to tint them (Graphics::CopyTinted).
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)) {
    tex = SDL_CreateTexture(g.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w,
                            argb->h);
    if (tex) SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch);
    SDL_FreeSurface(argb);
  }
  w = surf->w;
  h = surf->h;
  SDL_FreeSurface(surf);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}
}  // namespace

bool TextImage::Update(Graphics& g, std::string_view text, int pixelSize, int wrapWidth,
                       int outline, int lineSkip) {
  if (text.empty()) return false;
  if (Matches(g, text, pixelSize, wrapWidth, outline, lineSkip)) return true;
  Retire(g);
  Release();
  TTF_Font* font = Fonts::Get(pixelSize);
  if (!font) return false;
  text_ = text;
  size_ = pixelSize;
  wrap_ = wrapWidth;
  outline_ = outline;
  lineSkip_ = lineSkip;
  generation_ = g.generation();
  if (TakeRetired() || CopyFromTwin(g)) return true;
  texture_ = Render(g, font, text_, std::max(0, wrapWidth), lineSkip, w_, h_);
  if (outline > 0) {
    if (TTF_Font* of = Fonts::Get(pixelSize, outline)) {
      outlineTexture_ = Render(g, of, text_, std::max(0, wrapWidth), lineSkip, ow_, oh_);
    }
  }
  ++renders_;
  if (texture_) {
    LiveImages().push_back(this);
    listed_ = true;
  }
  return texture_ != nullptr;
}

bool TextImage::CopyFromTwin(Graphics& g) {
  for (const TextImage* t : LiveImages()) {
    if (t == this || t->generation_ != generation_ || t->size_ != size_ || t->wrap_ != wrap_ ||
        t->outline_ != outline_ || t->lineSkip_ != lineSkip_ || t->text_ != text_ ||
        (outline_ > 0 && !t->outlineTexture_))
      continue;
    texture_ = CopyTexture(g.sdl(), t->texture_);
    if (!texture_) return false;
    outlineTexture_ = t->outlineTexture_ ? CopyTexture(g.sdl(), t->outlineTexture_) : nullptr;
    w_ = t->w_, h_ = t->h_, ow_ = t->ow_, oh_ = t->oh_;
    ++copies_;
    LiveImages().push_back(this);
    listed_ = true;
    return true;
  }
  return false;
}

void TextMesh::Draw(Graphics& g, const Camera& camera) {
  if (text_.empty() || color_.a <= 0.0f) return;
  float ppu = camera.pixelsPerUnit();
  Vec2 scale = transform().lossyScale();
  // The scale is part of the size, so enlarged text is rendered larger instead of stretched: 0.5
  // units at 64 pixels per unit and scale 2 gives 64 pixels. Below 4 nothing is drawn, since
  // Fonts::Get would raise the size to 4.
  int px = int(std::lround(characterSize_ * ppu * std::fabs(scale.y)));
  if (px < 4) return;
  // The outline is a share of the text size: 0.05 of 64 pixels is 3.2, rounded to 3. A positive
  // width gives at least one pixel.
  int outline = outlineWidth_ > 0 ? std::max(1, int(std::lround(outlineWidth_ * px))) : 0;
  if (!image_.Update(g, text_, px, 0, outline)) return;
  // Size of the image in the object's local units.
  float unitsPerPx = characterSize_ / float(px);
  Vec2 size{image_.width() * unitsPerPx, image_.height() * unitsPerPx};
  Vec2 f = AnchorFraction(anchor_);
  // The fraction counts from the top while local y points up, hence 1 - f.y: UpperLeft puts the
  // text below and right of the origin, LowerRight above and left of it.
  Vec2 lo{-f.x * size.x, -(1.0f - f.y) * size.y};
  auto corners = [&](float growPx, Vec2 out[4]) {
    float e = growPx * unitsPerPx;
    Vec2 a = lo - Vec2{e, e}, b = lo + size + Vec2{e, e};
    out[0] = a, out[1] = {b.x, a.y}, out[2] = b, out[3] = {a.x, b.y};
    for (int i = 0; i < 4; ++i)
      out[i] = camera.WorldToScreenPoint(transform().TransformPoint(out[i]));
  };
  Vec2 c[4];
  corners(0.0f, c);
  // Upright text at the size of its image (the image is made at the size it shows) is copied
  // pixel for pixel.
  bool upright = std::fabs(c[0].y - c[1].y) < 0.01f && std::fabs(c[0].x - c[3].x) < 0.01f &&
                 std::fabs(c[1].x - c[0].x - float(image_.width())) < 1.5f &&
                 std::fabs(c[0].y - c[3].y - float(image_.height())) < 1.5f;
  if (upright) {
    // Both images are centred on one point, so the larger outline image stands out evenly around
    // the fill. Rounding to whole pixels avoids blurring.
    Vec2 mid = (c[0] + c[2]) * 0.5f;
    auto copy = [&](SDL_Texture* tex, int w, int h, Color col) {
      ScreenRect dst{std::round(mid.x - w * 0.5f), std::round(mid.y - h * 0.5f), float(w),
                     float(h)};
      g.DrawRect(tex, nullptr, dst, col);
    };
    // The outline goes first, so that the fill covers its inside.
    if (image_.outlineTexture())
      copy(image_.outlineTexture(), image_.outlineWidthPx(), image_.outlineHeightPx(),
           outlineColor_);
    copy(image_.texture(), image_.width(), image_.height(), color_);
    return;
  }
  if (image_.outlineTexture()) {
    Vec2 o[4];
    // The outlined image is wider by the outline on each side, so its corners are pushed out by as
    // many pixels to keep the letters aligned.
    corners(float(outline), o);
    g.DrawQuad(image_.outlineTexture(), o, outlineColor_);
  }
  g.DrawQuad(image_.texture(), c, color_);
}

}  // namespace engine
