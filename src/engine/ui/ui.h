#pragma once
// The screen-space interface: canvases scaled from a 1920 x 1080 reference, anchored
// rectangles, images, text labels and buttons. Children draw over their parents and later
// siblings over earlier ones; hit tests go the other way, so the top-most element takes a
// press, and a press the interface takes does not reach the battlefield.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/render.h"
#include "engine/render/text.h"

namespace engine {

class Sprite;
class Canvas;

// A rectangle placed against its parent's: anchors (0..1 of the parent, from its bottom-left),
// a pivot (0..1 of itself), a position of the pivot from the anchors and a size added to the
// anchors' span, in canvas units (reference pixels, y up). The object's local scale scales it
// about its pivot, with its children.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vec2 a) { anchorMax_ = a; }
  Vec2 pivot() const { return pivot_; }
  void pivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void anchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vec2 s) { sizeDelta_ = s; }

  // Short forms: a fixed-size box anchored at one point of the parent, and a box that fills
  // the parent less the given insets.
  RectTransform& Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Own size in canvas units (before scaling).
  Vec2 size() const;
  // Placement on the screen in pixels, scaling included; none outside a canvas.
  std::optional<ScreenRect> screenRect() const;
  Canvas* canvas() const;

 private:
  friend struct UiDrawing;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  // The own scale it was drawn at, in which frame, and the last frame that scale changed from
  // one frame to the next: while it does, the object is drawn as a picture of it at rest.
  Vec2 drawnScale_{1, 1};
  long drawnFrame_ = -2, scaleChanged_ = -100;
  Picture picture_;
};

// The root of an interface. Scales the reference resolution to the screen's 16:9 area,
// matching its width (0), its height (1) or between.
class Canvas : public Component {
 public:
  Vec2 referenceResolution() const { return reference_; }
  void referenceResolution(Vec2 r) { reference_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void matchWidthOrHeight(float m) { match_ = mathf::Clamp01(m); }
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int o) { sortingOrder_ = o; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas size in canvas units.
  Vec2 size() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

 private:
  Vec2 reference_{1920, 1080};
  float match_ = 0.5f;
  int sortingOrder_ = 0;
  bool listed_ = false;
};

// Settings for a whole part of the interface: its see-through-ness (fades of popups and the
// loading curtain), whether it takes presses at all and whether its buttons click.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void alpha(float a) { alpha_ = mathf::Clamp01(a); }
  // Off: presses go through it to what lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Off: its buttons take presses but do not click, and look disabled.
  bool interactable() const { return interactable_; }
  void interactable(bool on) { interactable_ = on; }

 private:
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
};

// Something the interface draws in its rectangle. With raycastTarget it also takes presses.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool on) { raycastTarget_ = on; }
  virtual void DrawUi(Graphics& g, const ScreenRect& rect, Color tint) = 0;

 protected:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Sprite* s) : sprite_(s) {}
  // None draws a plain rectangle of the colour.
  Sprite* sprite() const { return sprite_; }
  void sprite(Sprite* s) { sprite_ = s; }
  ImageType type() const { return type_; }
  void type(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float f) { fillAmount_ = mathf::Clamp01(f); }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void fillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void fillClockwise(bool c) { fillClockwise_ = c; }
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool p) { preserveAspect_ = p; }

  void DrawUi(Graphics& g, const ScreenRect& rect, Color tint) override;

 private:
  Sprite* sprite_ = nullptr;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  DrawnSizes sizes_;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget_ = false; }
  const std::string& text() const { return text_; }
  void text(std::string t) { text_ = std::move(t); }
  // Line height in canvas units.
  float fontSize() const { return fontSize_; }
  void fontSize(float s) { fontSize_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor a) { alignment_ = a; }
  // Outline in canvas units (0: none).
  float outlineWidth() const { return outlineWidth_; }
  void outlineWidth(float w) { outlineWidth_ = w; }
  Color outlineColor() const { return outlineColor_; }
  void outlineColor(Color c) { outlineColor_ = c; }
  // Long lines wrap at the rectangle's width.
  bool wrap() const { return wrap_; }
  void wrap(bool w) { wrap_ = w; }
  // From one line to the next in canvas units; 0: the font's own spacing.
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float s) { lineSpacing_ = s > 0 ? s : 0; }
  const TextImage& image() const { return image_; }

  void DrawUi(Graphics& g, const ScreenRect& rect, Color tint) override;
  void OnDestroy() override { image_.Release(); }

 private:
  std::string text_;
  float fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  float outlineWidth_ = 0;
  Color outlineColor_{0, 0, 0, 0.85f};
  bool wrap_ = true;
  float lineSpacing_ = 0;
  TextImage image_;
  // The pixel size it was drawn at last, in which frame, and when that size came.
  int drawnPx_ = 0;
  long drawnFrame_ = -2, sizeSince_ = 0;
};

// The click listeners of a button.
class ButtonClickedEvent : public Signal<> {
 public:
  int AddListener(std::function<void()> f) { return Connect(std::move(f)); }
  void RemoveListener(int id) { Disconnect(id); }
  void RemoveAllListeners() { Clear(); }
  void Invoke() { Emit(); }
};

// Takes presses on its object's graphics (and their children's). A click is a press and a
// release over the button; while pressed it shows darker and slightly smaller.
class Button : public Component {
 public:
  ButtonClickedEvent onClick;
  ButtonClickedEvent onPointerDown;  // a press landed on it
  ButtonClickedEvent onPointerUp;    // the press that landed on it ended (anywhere)
  bool interactable() const { return interactable_; }
  void interactable(bool on) { interactable_ = on; }
  bool pressed() const { return pressed_; }
  Color pressedTint() const { return pressedTint_; }
  void pressedTint(Color c) { pressedTint_ = c; }
  Color disabledTint() const { return disabledTint_; }
  void disabledTint(Color c) { disabledTint_ = c; }
  float pressedScale() const { return pressedScale_; }
  void pressedScale(float s) { pressedScale_ = s; }
  // Tint it gives to the graphics below it now.
  Color tint() const;

  void OnDisable() override { pressed_ = false; }

 private:
  friend struct UiRouting;
  bool interactable_ = true;
  bool pressed_ = false;
  Color pressedTint_{0.75f, 0.75f, 0.75f, 1};
  Color disabledTint_{0.6f, 0.6f, 0.6f, 0.7f};
  float pressedScale_ = 0.95f;
};

namespace ui {
// Draws every enabled canvas, lowest sorting order first.
void DrawCanvases(Graphics& g);
// The same with the objects switched off drawn too, at the place and size they rest at: what
// a scene's opening draws once, so that its popups' images are made before they are shown.
void DrawHiddenToo(Graphics& g);
// Routes this frame's pointer to the interface: press, release, clicks. Marks the press
// consumed when an element took it. Run by the platform after input is applied.
void ProcessPointer();
// The top-most graphic that takes presses at a screen point, or none.
Graphic* Raycast(Vec2 screen);
// An object of the interface as it is shown now: its rectangle on the screen, how opaque its
// groups let it be, and whether presses may land on it (no group above lets them through).
struct ShownObject {
  const GameObject& object;
  ScreenRect rect;
  float alpha;
  bool hittable;
};
// Visits every switched-on object of every enabled canvas, in drawing order (lowest canvas
// first, parents before children). The visitor must not change the interface.
void ForEachShown(const std::function<void(const ShownObject&)>& visit);
// The button is on and interactable, and no group above it switches interaction off.
bool Clickable(const Button& b);
// The screen rectangle of an interface object; none when it is not on a canvas.
std::optional<ScreenRect> ScreenRectOf(const GameObject& obj);

// Short forms for building interfaces from code. Each makes an object under the parent with
// a RectTransform and the named part.
GameObject* MakeCanvas(std::string name, int sortingOrder = 0);
RectTransform* MakeRect(std::string name, Transform* parent);
Image* MakeImage(std::string name, Transform* parent, Sprite* sprite = nullptr,
                 Color color = {1, 1, 1, 1});
Text* MakeText(std::string name, Transform* parent, std::string text, float fontSize = 40,
               Color color = {1, 1, 1, 1});
// A button with a sliced rounded background and a centred label.
Button* MakeButton(std::string name, Transform* parent, std::string label,
                   Color color = Color::Rgb(0x3f8fdc));
}  // namespace ui

}  // namespace engine
