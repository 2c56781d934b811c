#include "content/art/art.h"

#include <chrono>

#include "content/art/parts.h"
#include "engine/render/sprite.h"

namespace content::art {

void DrawEagerArt(const Sink& sink) {
  DrawFighters(sink);
  DrawWeapons(sink);
  DrawArrows(sink);
  DrawFireballs(sink);
  DrawOutfits(sink);
  DrawSupports(sink);
  DrawHud(sink);
  DrawEffects(sink);
  DrawLogo(sink);
}

namespace {
void Register(Piece&& p) {
  engine::Sprite* s = engine::Sprites::Add(std::move(p.name), std::move(p.bitmap), p.ppu, p.pivot);
  s->border(p.border);
}
}  // namespace

double RegisterArt() {
  static bool done = false;
  if (done) return 0;
  done = true;
  auto t0 = std::chrono::steady_clock::now();
  DrawEagerArt(Register);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace content::art
