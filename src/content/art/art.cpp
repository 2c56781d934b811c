/*
 * Groups the drawing routines into a start-up set and a battle set and registers each set at most
 * once per run. Each public entry keeps its own static flag, so the two sets are independent.
 */
#include "content/art/art.h"

#include <chrono>

#include "content/art/parts.h"
#include "engine/render/sprite.h"

namespace content::art {

void DrawStartupArt(const Sink& sink) {
  DrawFighters(sink, false);
  DrawWeapons(sink);
  DrawOutfits(sink);
  DrawSupports(sink);
  DrawMenuHud(sink);
  DrawLogo(sink);
  DrawFireballIcons(sink);
}

void DrawBattleArt(const Sink& sink) {
  DrawFighters(sink, true);
  DrawArrows(sink);
  DrawFireballs(sink);
  DrawHud(sink);
  DrawEffects(sink);
}

namespace {
double Once(bool& done, void (*draw)(const Sink&)) {
  if (done) return 0;
  // Set before drawing, so a call made while the pictures register returns 0.
  done = true;
  auto t0 = std::chrono::steady_clock::now();
  RegisterPictures(draw);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

double RegisterArt() {
  static bool done = false;
  return Once(done, DrawStartupArt);
}

double EnsureBattleArt() {
  static bool done = false;
  return Once(done, DrawBattleArt);
}

}  // namespace content::art
