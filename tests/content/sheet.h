#pragma once
// Contact sheets of the art: pictures pasted onto a page with a full transform, written as PNG.
#include <filesystem>
#include <string>

#include "content/art/art.h"
#include "engine/render/sprite.h"

namespace sheet {

using engine::Bitmap;
using engine::Color;
using engine::Vec2;

// A page whose world-to-pixel mapping is `pxPerUnit` with the world point `origin` at the
// pixel `originPx` (y up in the world, down on the page).
class Page {
 public:
  Page(int w, int h, Color background, float pxPerUnit, Vec2 origin, Vec2 originPx);
  Bitmap& bitmap() { return page_; }
  float pxPerUnit() const { return scale_; }

  // Pastes a sprite with its pivot at `at` (world), rotated and scaled, optionally mirrored in
  // place (as SpriteRenderer::flipX does).
  void Paste(const engine::Sprite& s, Vec2 at, float rotationDeg = 0, float scale = 1,
             bool flipX = false, Color tint = {1, 1, 1, 1});
  // A thin mark (crosshair) at a world point, for checking joints.
  void Mark(Vec2 at, Color c);
  // A label in the art's own letters, centred at a world point.
  void Label(const std::string& text, Vec2 at, float height, Color c);
  void Line(Vec2 a, Vec2 b, float widthPx, Color c);
  void Tile(Vec2 lo, Vec2 hi, Color c);

  bool Save(const std::filesystem::path& file) const;

 private:
  Vec2 ToPx(Vec2 world) const;
  Bitmap page_;
  float scale_;
  Vec2 origin_, originPx_;
};

// Draws an assembled fighter from its rig at `root` with the given items in its slots (empty
// names leave a slot empty). The rig's numbers alone place every part.
struct Outfit {
  std::string weapon, hat, shield, armor, cloak;
};
void PasteFighter(Page& page, const content::art::Rig& rig, Vec2 root, const Outfit& outfit,
                  float scale = 1.0f);

bool SavePng(const Bitmap& b, const std::filesystem::path& file);

// The pages: every eager picture on grids (weapons, outfits, HUD), the fighters assembled,
// and a background at 1280 x 720 with a battle standing on it. Sprites must be registered.
bool WriteItemSheets(const std::filesystem::path& dir);
bool WriteFighterSheet(const std::filesystem::path& dir);
bool WriteBackgroundSheet(const std::filesystem::path& dir, int index);

}  // namespace sheet
