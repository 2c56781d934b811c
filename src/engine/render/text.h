#pragma once
// Text: the font (found through fontconfig, with Chinese coverage when the system has it),
// cached text images, and world-space text.
#include <string>
#include <string_view>

#include "engine/render/render.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
const char* ToString(TextAnchor a);

class Fonts {
 public:
  // The font file in use; empty when the system has none at all.
  static const std::string& path();
  // True when the font in use has Chinese characters.
  static bool hasChinese();
  // The font at a pixel size, optionally with an outline of that many pixels; none without a
  // font. Opened once per size.
  static TTF_Font* Get(int pixelSize, int outline = 0);
  static void Shutdown();
};

// A piece of text drawn once into textures (white, tinted when drawn), redrawn only when the
// text, the size, the wrap width, the outline or the line spacing change.
class TextImage {
 public:
  TextImage() = default;
  ~TextImage();
  TextImage(const TextImage&) = delete;
  TextImage& operator=(const TextImage&) = delete;

  // Answers false when nothing can be drawn (empty text, no font). lineSkip: pixels from one
  // line to the next, 0 for the font's own.
  bool Update(Graphics& g, std::string_view text, int pixelSize, int wrapWidth, int outline,
              int lineSkip = 0);
  // Whether Update with these would find the images made.
  bool Matches(const Graphics& g, std::string_view text, int pixelSize, int wrapWidth, int outline,
               int lineSkip = 0) const {
    return texture_ && generation_ == g.generation() && text == text_ && pixelSize == size_ &&
           wrapWidth == wrap_ && outline == outline_ && lineSkip == lineSkip_;
  }
  SDL_Texture* texture() const { return texture_; }
  SDL_Texture* outlineTexture() const { return outlineTexture_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Size of the outline image (larger than the text by the outline on each side).
  int outlineWidthPx() const { return ow_; }
  int outlineHeightPx() const { return oh_; }
  int outline() const { return outline_; }
  // The text and the pixel size it was drawn for.
  const std::string& text() const { return text_; }
  int pixelSize() const { return size_; }
  int generation() const { return generation_; }
  long renders() const { return renders_; }
  // How many times an image was copied from another one of the same text instead.
  long copies() const { return copies_; }
  // How many times it took back the images of a text shown before (its own or another's).
  long reuses() const { return reuses_; }
  void Release();

 private:
  // Takes the images of a live one drawn of the same text, size and settings, if any: a copy
  // of its pixels is much cheaper than laying the text out anew (a popup's closing picture, a
  // label repeated down a list).
  bool CopyFromTwin(Graphics& g);
  // Keeps the images for a text shown again (the images leave this one), and takes back
  // those of the text and settings now asked for.
  void Retire(const Graphics& g);
  bool TakeRetired();
  std::string text_;
  int size_ = 0, wrap_ = -1, outline_ = 0, lineSkip_ = 0, generation_ = 0;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* outlineTexture_ = nullptr;
  int w_ = 0, h_ = 0, ow_ = 0, oh_ = 0;
  long renders_ = 0, copies_ = 0, reuses_ = 0;
  bool listed_ = false, shownAgain_ = false;
};

// Draws a text at the object's place in the world; turns and scales with the transform.
class TextMesh : public Renderer {
 public:
  const std::string& text() const { return text_; }
  void text(std::string t) { text_ = std::move(t); }
  // Height of a line in world units.
  float characterSize() const { return characterSize_; }
  void characterSize(float s) { characterSize_ = s; }
  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  Color outlineColor() const { return outlineColor_; }
  void outlineColor(Color c) { outlineColor_ = c; }
  // Outline width as a part of the line height (0: none).
  float outlineWidth() const { return outlineWidth_; }
  void outlineWidth(float w) { outlineWidth_ = w; }
  TextAnchor anchor() const { return anchor_; }
  void anchor(TextAnchor a) { anchor_ = a; }

  void Draw(Graphics& g, const Camera& camera) override;
  void OnDestroy() override { image_.Release(); }

 private:
  std::string text_;
  float characterSize_ = 0.6f;
  Color color_{1, 1, 1, 1};
  Color outlineColor_{0, 0, 0, 0.8f};
  float outlineWidth_ = 0.0f;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextImage image_;
};

// Offset of the anchor point inside a box, 0..1 from the top-left corner.
Vec2 AnchorFraction(TextAnchor a);

}  // namespace engine
