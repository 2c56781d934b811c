#include "engine/ui/ui.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/input.h"

namespace engine {
namespace {

// The list does not own its canvases: OnDisable and the destructor must take a canvas out before
// its pointer dies.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}

// A node's rectangle in its parent's space (min, max) and the map from that space to canvas
// units (origin o, scale s).
struct Frame {
  Vec2 o{0, 0}, s{1, 1};
  Vec2 min, max;
  Vec2 ToCanvas(Vec2 p) const { return {o.x + s.x * p.x, o.y + s.y * p.y}; }
};

// ownScale false: as if the object's own scale were 1 (where it rests).
Frame ChildFrame(const Frame& parent, const GameObject& obj, bool ownScale = true) {
  Frame f = parent;
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  Vec2 pivotPos = (parent.min + parent.max) * 0.5f;
  if (rt) {
    Vec2 span = parent.max - parent.min;
    Vec2 amin{parent.min.x + rt->anchorMin().x * span.x, parent.min.y + rt->anchorMin().y * span.y};
    Vec2 amax{parent.min.x + rt->anchorMax().x * span.x, parent.min.y + rt->anchorMax().y * span.y};
    Vec2 size = (amax - amin) + rt->sizeDelta();
    pivotPos = Vec2{amin.x + (amax.x - amin.x) * rt->pivot().x,
                    amin.y + (amax.y - amin.y) * rt->pivot().y} +
               rt->anchoredPosition();
    f.min = {pivotPos.x - size.x * rt->pivot().x, pivotPos.y - size.y * rt->pivot().y};
    f.max = f.min + size;
  }
  Vec2 k = ownScale ? obj.transform().localScale() : Vec2{1, 1};
  if (const Button* b = obj.GetComponent<Button>(); b && b->pressed()) k = k * b->pressedScale();
  if (k.x != 1.0f || k.y != 1.0f) {
    // Scale about the pivot: canvas = o + s * (pivot + k * (p - pivot)).
    f.o = parent.ToCanvas(pivotPos) -
          Vec2{parent.s.x * k.x * pivotPos.x, parent.s.y * k.y * pivotPos.y};
    f.s = {parent.s.x * k.x, parent.s.y * k.y};
  }
  return f;
}

// The root's own scale and RectTransform play no part: a canvas fills the viewport by definition.
Frame RootFrame(const Canvas& c) {
  Frame f;
  f.max = c.size();
  return f;
}

// The frame of an object, walking up to its canvas; false outside a canvas.
bool FrameOf(const GameObject& obj, Frame& out, Canvas** canvas) {
  if (auto* c = obj.GetComponent<Canvas>()) {
    out = RootFrame(*c);
    if (canvas) *canvas = c;
    return true;
  }
  // The recursion reaches the canvas first, then applies ChildFrame from the top down as it
  // returns, since each frame needs its parent's.
  const Transform* parent = obj.transform().parent();
  if (!parent) return false;
  Frame pf;
  if (!FrameOf(parent->gameObject(), pf, canvas)) return false;
  out = ChildFrame(pf, obj);
  return true;
}

// Canvas y runs up and screen y down, so the upper edge y1 gives the screen's top: in a viewport
// 1080 high at 0 with factor 1, a box from y 0 to 110 starts at 970. Sorting the corners first
// keeps width and height positive under a negative scale.
ScreenRect ToScreen(const Frame& f, const Canvas& c) {
  ScreenRect vp = Screen::viewport();
  float sf = c.scaleFactor();
  Vec2 a = f.ToCanvas(f.min), b = f.ToCanvas(f.max);
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {vp.x + x0 * sf, vp.y + vp.h - y1 * sf, (x1 - x0) * sf, (y1 - y0) * sf};
}

// Every call refills the same vector, so a caller must not keep or iterate the result across
// another call, Raycast included.
std::vector<Canvas*>& SortedCanvases() {
  static std::vector<Canvas*> sorted;
  sorted.assign(Canvases().begin(), Canvases().end());
  // Few canvases: an insertion sort keeps equals in order and needs no buffer.
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t j = i; j > 0 && sorted[j]->sortingOrder() < sorted[j - 1]->sortingOrder(); --j)
      std::swap(sorted[j], sorted[j - 1]);
  return sorted;
}

// What a part of the tree passes down: tint, and whether presses and clicks may land there.
struct Inherited {
  Color tint{1, 1, 1, 1};
  bool hittable = true;
  bool interactable = true;
};

// What the object passes down: its group's fade and settings, its button's tint.
Inherited Inherit(const GameObject& obj, Inherited in) {
  if (const CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) {
    in.tint.a *= g->alpha();
    in.hittable = in.hittable && g->blocksRaycasts();
    in.interactable = in.interactable && g->interactable();
  }
  if (const Button* b = obj.GetComponent<Button>(); b && b->enabled())
    in.tint = in.tint * (in.interactable ? b->tint() : b->disabledTint());
  return in;
}

// Visits each object of the tree that is switched on (or every one, hiddenToo) with its
// rectangle on the screen and what its parents pass down to it.
template <class F>
void WalkObjects(const GameObject& obj, const Frame& frame, const Canvas& canvas, Inherited in,
                 F&& visit, bool hiddenToo = false) {
  if (!obj.activeSelf() && !hiddenToo) return;
  ScreenRect rect = ToScreen(frame, canvas);
  in = Inherit(obj, in);
  visit(obj, rect, in);
  for (Transform* child : obj.transform().children()) {
    const GameObject& o = child->gameObject();
    if (!o.activeSelf() && !hiddenToo) continue;
    WalkObjects(o, ChildFrame(frame, o), canvas, in, visit, hiddenToo);
  }
}

// The same for each enabled graphic.
template <class F>
void Walk(const GameObject& root, const Frame& frame, const Canvas& canvas, Inherited in, F&& visit,
          bool hiddenToo = false) {
  WalkObjects(
      root, frame, canvas, in,
      [&](const GameObject& obj, const ScreenRect& rect, const Inherited& got) {
        for (auto& c : obj.components())
          if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            visit(*g, rect, got.tint, got.hittable);
      },
      hiddenToo);
}

// No group above the object switches interaction off.
bool GroupsAllowInteraction(const GameObject& obj) {
  // Starts at the object itself, so a group beside the button counts too. It must agree with the
  // interactable rule in Walk, or a button that looks disabled could click.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        g && g->enabled() && !g->interactable())
      return false;
  return true;
}

Color Mul(Color a, Color b) { return a * b; }

}  // namespace

// ---- RectTransform -------------------------------------------------------------------------

RectTransform& RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  // Equal anchors span nothing, so sizeDelta becomes the whole size.
  anchorMin_ = anchorMax_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  pivot_ = pivot;
  return *this;
}

// The insets become a negative addition to the full span plus a shift of the centre. In a parent
// 100 wide, left 20 and right 0 give a width of 80 and a shift of 10, which covers 20 to 100.
RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  return *this;
}

Vec2 RectTransform::size() const {
  Frame f;
  if (!FrameOf(gameObject(), f, nullptr)) return sizeDelta_;
  return f.max - f.min;
}

std::optional<ScreenRect> RectTransform::screenRect() const {
  return ui::ScreenRectOf(gameObject());
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// ---- Canvas ---------------------------------------------------------------------------------

float Canvas::scaleFactor() const {
  // Blends the two ratios as logarithms, so doubling and halving weigh the same. A 3840 x 1080
  // viewport against 1920 x 1080 at match 0.5 gives 2^0.5, about 1.41. The floors of 1 keep the
  // divisions and logarithms defined for an empty viewport.
  ScreenRect vp = Screen::viewport();
  float lw = std::log2(std::max(1.0f, vp.w) / std::max(1.0f, reference_.x));
  float lh = std::log2(std::max(1.0f, vp.h) / std::max(1.0f, reference_.y));
  return std::exp2(mathf::Lerp(lw, lh, match_));
}

Vec2 Canvas::size() const {
  ScreenRect vp = Screen::viewport();
  float sf = scaleFactor();
  return {vp.w / sf, vp.h / sf};
}

// The flag prevents a second entry, which would draw the canvas twice. Canvases of equal sorting
// order draw in the order they were enabled.
void Canvas::OnEnable() {
  if (!listed_) Canvases().push_back(this);
  listed_ = true;
}
void Canvas::OnDisable() {
  if (listed_) std::erase(Canvases(), this);
  listed_ = false;
}
// Covers a canvas destroyed while still listed, which would leave a dangling pointer for the next
// pass.
Canvas::~Canvas() {
  if (listed_) std::erase(Canvases(), this);
}

// ---- Image ----------------------------------------------------------------------------------

void Image::DrawUi(Graphics& g, const ScreenRect& r0, Color tint) {
  Color c = Mul(color_, tint);
  if (c.a <= 0.0f || r0.w <= 0 || r0.h <= 0) return;
  bool whole = type_ != ImageType::Filled || fillAmount_ >= 1.0f;
  if (!sprite_ && whole) {
    g.FillRect(r0, c);  // a plain rectangle of the colour
    return;
  }
  Sprite* sprite = sprite_ ? sprite_ : Sprites::Find("white");
  if (!sprite) return;
  ScreenRect r = r0;
  if (preserveAspect_ && sprite_) {
    float aspect = float(sprite->width()) / float(sprite->height());
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  if (type_ == ImageType::Sliced && sprite_) {
    Sprite::Border b = sprite->border();
    // One sprite pixel is one canvas unit.
    float sf = r.h > 0 ? std::min(1.0f, std::min(r.w / std::max(1.0f, b.left + b.right),
                                                 r.h / std::max(1.0f, b.top + b.bottom)))
                       : 1.0f;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    float k = (canvas ? canvas->scaleFactor() : 1.0f);
    k = std::min(k, sf * k);
    g.DrawSliced(*sprite, r, k, c, &sizes_);
    return;
  }
  if (whole) {
    g.DrawSprite(*sprite, r, c, false, false, &sizes_);
    return;
  }
  SDL_Texture* tex = g.TextureOf(*sprite);
  if (!tex) return;
  if (fillAmount_ <= 0.0f) return;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    // Part of the rectangle in 0..1, from the bottom-left.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin_ == 1)
        u0 = 1 - fillAmount_;
      else
        u1 = fillAmount_;
    } else {
      if (fillOrigin_ == 1)
        v0 = 1 - fillAmount_;
      else
        v1 = fillAmount_;
    }
    Vec2 corners[4] = {{r.x + u0 * r.w, r.y + r.h - v0 * r.h},
                       {r.x + u1 * r.w, r.y + r.h - v0 * r.h},
                       {r.x + u1 * r.w, r.y + r.h - v1 * r.h},
                       {r.x + u0 * r.w, r.y + r.h - v1 * r.h}};
    g.DrawQuad(tex, corners, c, {u0, 1 - v0}, {u1, 1 - v1});
    return;
  }
  // Radial: a fan from the centre to the rectangle's edge, swept from the origin side.
  static const float kStart[4] = {-90, 0, 90, 180};
  float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  float sweep = fillAmount_ * 360.0f * (fillClockwise_ ? -1.0f : 1.0f);
  static std::vector<float> angles;
  angles.clear();
  int steps = std::max(2, int(std::ceil(std::fabs(sweep) / 10.0f)));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / float(steps));
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f, -45.0f, -135.0f, -225.0f, -315.0f, 405.0f,
                       495.0f, -405.0f, -495.0f}) {
    float rel = (corner - start) / sweep;
    if (rel > 0 && rel < 1) angles.push_back(corner);
  }
  std::sort(angles.begin(), angles.end(),
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  Rgba8 k = ToRgba8(c);
  SDL_Color col{k.r, k.g, k.b, k.a};
  static std::vector<SDL_Vertex> v;
  static std::vector<int> idx;
  v.clear();
  idx.clear();
  Vec2 ctr = r.center();
  v.push_back({{ctr.x, ctr.y}, col, {0.5f, 0.5f}});
  for (float a : angles) {
    float cs = std::cos(a * kDeg2Rad), sn = std::sin(a * kDeg2Rad);
    float t = 1.0f / std::max(std::fabs(cs), std::fabs(sn));
    Vec2 p{cs * t, sn * t};
    v.push_back({{ctr.x + p.x * r.w * 0.5f, ctr.y - p.y * r.h * 0.5f},
                 col,
                 {0.5f + p.x * 0.5f, 0.5f - p.y * 0.5f}});
  }
  for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  g.DrawTriangles(tex, v, idx);
}

// ---- Text -----------------------------------------------------------------------------------

void Text::DrawUi(Graphics& g, const ScreenRect& r, Color tint) {
  Color c = Mul(color_, tint);
  if (text_.empty() || c.a <= 0.0f) return;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  float sf = canvas ? canvas->scaleFactor() : 1.0f;
  Vec2 k = transform().lossyScale();
  int px = int(std::lround(fontSize_ * sf * std::fabs(k.y)));
  if (px < 4) return;
  int outline = outlineWidth_ > 0 ? std::max(1, int(std::lround(outlineWidth_ * sf))) : 0;
  int wrapPx = wrap_ ? std::max(1, int(r.w)) : 0;
  int lineSkip =
      lineSpacing_ > 0 ? std::max(1, int(std::lround(lineSpacing_ * sf * std::fabs(k.y)))) : 0;
  // A text that grows or shrinks from frame to frame (a popup appearing), or shows again at
  // another size, keeps the image it has, scaled, until its size holds for a tenth of a
  // second (a popup's bounce turns slowly):
  // drawing the letters at each size it passes opens the font at that size and renders anew.
  long frame = g.framesDrawn();
  if (px != drawnPx_ || drawnFrame_ != frame - 1) sizeSince_ = frame;
  drawnPx_ = px;
  drawnFrame_ = frame;
  constexpr long kHold = 6;
  float scale = 1.0f;
  if (frame - sizeSince_ < kHold && image_.texture() && image_.generation() == g.generation() &&
      image_.pixelSize() > 0 && image_.pixelSize() != px && image_.text() == text_ &&
      image_.outline() == outline) {
    scale = float(px) / float(image_.pixelSize());
    // Sampled, not filtered: SDL filters a scaled copy through temporary images.
    SDL_SetTextureScaleMode(image_.texture(), SDL_ScaleModeNearest);
    if (image_.outlineTexture())
      SDL_SetTextureScaleMode(image_.outlineTexture(), SDL_ScaleModeNearest);
  } else if ((!image_.Matches(g, text_, px, wrapPx, outline, lineSkip) && !g.MayLayOutText()) ||
             !image_.Update(g, text_, px, wrapPx, outline, lineSkip)) {
    return;
  }
  Vec2 f = AnchorFraction(alignment_);
  float w = float(image_.width()) * scale, h = float(image_.height()) * scale;
  ScreenRect dst{std::round(r.x + f.x * (r.w - w)), std::round(r.y + f.y * (r.h - h)), w, h};
  if (image_.outlineTexture()) {
    // Centred on the text, at its own size: copied, not scaled (but while its size settles).
    float ow = float(image_.outlineWidthPx()) * scale;
    float oh = float(image_.outlineHeightPx()) * scale;
    ScreenRect o{dst.x - std::round((ow - w) * 0.5f), dst.y - std::round((oh - h) * 0.5f), ow, oh};
    g.DrawRect(image_.outlineTexture(), nullptr, o, Mul(outlineColor_, {1, 1, 1, c.a}));
  }
  g.DrawRect(image_.texture(), nullptr, dst, c);
}

// ---- Button ---------------------------------------------------------------------------------

Color Button::tint() const {
  // Knows only the button's own switch; Walk handles groups by taking disabledTint directly.
  if (!interactable_) return disabledTint_;
  return pressed_ ? pressedTint_ : Color{1, 1, 1, 1};
}

struct UiRouting {
  static Ref<Button>& pressed() {
    static Ref<Button> b;
    return b;
  }
  static void Down(Vec2 pos) {
    Graphic* hit = ui::Raycast(pos);
    if (!hit) return;
    Input::ConsumePointer();
    Button* b = hit->gameObject().GetComponentInParent<Button>();
    if (!b || !ui::Clickable(*b)) return;
    b->pressed_ = true;
    pressed() = Ref<Button>(b);
    b->onPointerDown.Invoke();
  }
  static void Up(Vec2 pos) {
    Button* b = pressed().get();
    pressed() = nullptr;
    if (!b) return;
    b->pressed_ = false;
    b->onPointerUp.Invoke();
    if (!ui::Clickable(*b)) return;
    Graphic* hit = ui::Raycast(pos);
    if (hit && hit->gameObject().GetComponentInParent<Button>() == b) {
      Trace::Event("button_click", {{"name", b->gameObject().name()}});
      b->onClick.Invoke();
    }
  }
};

// Draws the interface. An object whose own scale moves from frame to frame (a popup growing in
// or shrinking away) is drawn as a picture of itself at rest, made once and scaled as it
// moves: drawing each of its images and texts at every size it passes would make each anew.
struct UiDrawing {
  Graphics& g;
  const Canvas& canvas;
  bool hiddenToo;

  // The object and its children, in `frame`; `parent` is its parent's frame (none: the root).
  void Draw(const GameObject& obj, const Frame* parent, const Frame& frame, Inherited in) {
    if (!obj.activeSelf() && !hiddenToo) return;
    in = Inherit(obj, in);
    if (RectTransform* rt = obj.GetComponent<RectTransform>();
        rt && parent && !hiddenToo && ShownAsPicture(*rt, *parent, frame, in))
      return;
    DrawWithChildren(obj, frame, in);
  }

  void DrawGraphics(const GameObject& obj, const Frame& frame, const Inherited& in) {
    ScreenRect rect = ToScreen(frame, canvas);
    for (auto& c : obj.components())
      if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled())
        gr->DrawUi(g, rect, in.tint);
  }

  void DrawWithChildren(const GameObject& obj, const Frame& frame, const Inherited& in) {
    DrawGraphics(obj, frame, in);
    for (Transform* child : obj.transform().children()) {
      const GameObject& o = child->gameObject();
      if (o.activeSelf() || hiddenToo) Draw(o, &frame, ChildFrame(frame, o), in);
    }
  }

  bool ShownAsPicture(RectTransform& rt, const Frame& parent, const Frame& frame,
                      const Inherited& in) {
    const long now = g.framesDrawn();
    const Vec2 s = rt.transform().localScale();
    const bool appeared = rt.drawnFrame_ != now - 1;
    if (!appeared && (s.x != rt.drawnScale_.x || s.y != rt.drawnScale_.y)) rt.scaleChanged_ = now;
    rt.drawnScale_ = s;
    rt.drawnFrame_ = now;
    // A scale that turns at the end of a bounce holds for a frame or two, and one passes
    // through 1 on its way.
    bool moving = appeared ? (s.x != 1.0f || s.y != 1.0f) : now - rt.scaleChanged_ <= 2;
    if (!moving || !g.picturesAllowed()) {
      rt.picture_.Release();
      return false;
    }
    const GameObject& obj = rt.gameObject();
    const Frame rest = ChildFrame(parent, obj, false);
    if (std::fabs(rest.s.x) < 1e-6f || std::fabs(rest.s.y) < 1e-6f) return false;
    ScreenRect area = Bounds(obj, rest);
    // A small part (a counter's pop) costs little to draw as it is.
    if (area.w * area.h < float(Screen::width()) * float(Screen::height()) / 16) return false;
    uint64_t key = HashMix(HashMix(uint64_t(Screen::width()), uint64_t(Screen::height())), area.x);
    key = HashMix(HashMix(HashMix(key, area.y), area.w), area.h);
    Picture& picture = rt.picture_;
    if (picture.key == key && picture.unusable) return false;
    if (picture.w == 0 || picture.key != key || picture.partial) {
      // Faded as one when shown; its colour tints go into the picture.
      Inherited inside = in;
      inside.tint.a = 1.0f;
      if (!g.BeginPicture(area, picture)) return false;
      // Texts take their size from their scale: at rest while drawn so.
      Transform& t = rt.transform();
      t.localScale({1, 1});
      DrawWithChildren(obj, rest, inside);
      t.localScale(s);
      bool made = g.EndPicture(picture);
      picture.key = key;
      if (!made) return false;
    }
    g.DrawPicture(picture, Moved(picture.area, rest, frame), in.tint.a);
    return true;
  }

  // The screen area the switched-on graphics of the object and its children cover in `frame`,
  // with a margin for what a text draws past its rectangle (outlines, long words).
  ScreenRect Bounds(const GameObject& obj, const Frame& frame) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    WalkObjects(obj, frame, canvas, Inherited{},
                [&](const GameObject& o, const ScreenRect& r, const Inherited&) {
                  for (auto& c : o.components())
                    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) {
                      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
                      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
                      break;
                    }
                });
    if (x1 < x0) return {};
    float margin = 0.04f * float(Screen::height());
    return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
  }

  // A screen rectangle drawn in frame `from`, where it lies in frame `to` (the same local place).
  ScreenRect Moved(const ScreenRect& r, const Frame& from, const Frame& to) const {
    ScreenRect vp = Screen::viewport();
    float sf = canvas.scaleFactor();
    auto map = [&](float sx, float sy) {
      Vec2 c1{(sx - vp.x) / sf, (vp.y + vp.h - sy) / sf};
      Vec2 local{(c1.x - from.o.x) / from.s.x, (c1.y - from.o.y) / from.s.y};
      Vec2 c = to.ToCanvas(local);
      return Vec2{vp.x + c.x * sf, vp.y + vp.h - c.y * sf};
    };
    Vec2 a = map(r.x, r.y), b = map(r.x + r.w, r.y + r.h);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
};

namespace {
void DrawAll(Graphics& g, bool hiddenToo) {
  for (Canvas* c : SortedCanvases()) {
    const GameObject& root = c->gameObject();
    if (!root.activeInHierarchy()) continue;
    UiDrawing{g, *c, hiddenToo}.Draw(root, nullptr, RootFrame(*c), Inherited{});
  }
}
}  // namespace

namespace ui {

void DrawCanvases(Graphics& g) { DrawAll(g, false); }

void DrawHiddenToo(Graphics& g) { DrawAll(g, true); }

// Tests layout rectangles and ignores alpha: a fully transparent graphic still takes presses while
// its raycastTarget is on and no group lets them through.
Graphic* Raycast(Vec2 screen) {
  static std::vector<std::pair<Graphic*, ScreenRect>> hits;
  auto& canvases = SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->gameObject().activeInHierarchy()) continue;
    hits.clear();
    Walk(c->gameObject(), RootFrame(*c), *c, Inherited{},
         [&](Graphic& gr, const ScreenRect& r, Color, bool hittable) {
           if (hittable && gr.raycastTarget()) hits.emplace_back(&gr, r);
         });
    for (auto h = hits.rbegin(); h != hits.rend(); ++h)
      if (h->second.Contains(screen)) return h->first;
  }
  return nullptr;
}

void ForEachShown(const std::function<void(const ShownObject&)>& visit) {
  for (Canvas* c : SortedCanvases()) {
    const GameObject& root = c->gameObject();
    if (!root.activeInHierarchy()) continue;
    WalkObjects(root, RootFrame(*c), *c, Inherited{},
                [&](const GameObject& obj, const ScreenRect& rect, const Inherited& in) {
                  visit({obj, rect, in.tint.a, in.hittable});
                });
  }
}

bool Clickable(const Button& b) {
  return b.isActiveAndEnabled() && b.interactable() && GroupsAllowInteraction(b.gameObject());
}

void ProcessPointer() {
  if (Input::GetMouseButtonDown(0)) UiRouting::Down(Input::mousePosition());
  if (Input::GetMouseButtonUp(0)) UiRouting::Up(Input::mousePosition());
}

// Does not ask whether the object is active, so a hidden one reports where it would appear.
std::optional<ScreenRect> ScreenRectOf(const GameObject& obj) {
  Frame f;
  Canvas* canvas = nullptr;
  if (!FrameOf(obj, f, &canvas) || !canvas) return std::nullopt;
  return ToScreen(f, *canvas);
}

GameObject* MakeCanvas(std::string name, int sortingOrder) {
  GameObject* obj = World::Get().CreateObject(std::move(name));
  obj->AddComponent<Canvas>()->sortingOrder(sortingOrder);
  return obj;
}

RectTransform* MakeRect(std::string name, Transform* parent) {
  GameObject* obj = World::Get().CreateObject(std::move(name), parent);
  return obj->AddComponent<RectTransform>();
}

Image* MakeImage(std::string name, Transform* parent, Sprite* sprite, Color color) {
  RectTransform* rt = MakeRect(std::move(name), parent);
  Image* img = rt->gameObject().AddComponent<Image>(sprite);
  img->color(color);
  // Only the left border is consulted: a sprite with none there stays stretched as a whole.
  if (sprite && sprite->border().left > 0) img->type(ImageType::Sliced);
  return img;
}

Text* MakeText(std::string name, Transform* parent, std::string text, float fontSize, Color color) {
  RectTransform* rt = MakeRect(std::move(name), parent);
  Text* t = rt->gameObject().AddComponent<Text>();
  t->text(std::move(text));
  t->fontSize(fontSize);
  t->color(color);
  return t;
}

// The background image takes the presses, since Text switches its own raycastTarget off, and the
// button is found on that same object. The label's insets leave it 336 x 98 of the 360 x 110; a
// later sizeDelta carries the label along through its stretched anchors.
Button* MakeButton(std::string name, Transform* parent, std::string label, Color color) {
  Image* bg = MakeImage(std::move(name), parent, Sprites::Find("rounded"), color);
  bg->gameObject().GetComponent<RectTransform>()->sizeDelta({360, 110});
  Button* b = bg->gameObject().AddComponent<Button>();
  Text* t = MakeText("Label", &bg->transform(), std::move(label), 46);
  t->gameObject().GetComponent<RectTransform>()->Stretch(12, 6, 12, 6);
  t->outlineWidth(2.5f);
  t->outlineColor(Color{0, 0, 0, 0.45f});
  return b;
}

}  // namespace ui
}  // namespace engine
