#pragma once
// The pieces the backgrounds are painted from: skies, terrain bands, clouds, trees, rocks,
// buildings and ground cover. Everything is drawn in world units on layer canvases.
#include <functional>

#include "content/art/canvas.h"

namespace content::art::bg {

// A vertical gradient through colour stops (y in world units, top to bottom order).
struct Stop {
  float y;
  Color color;
};
void Sky(Canvas& c, const std::vector<Stop>& stops, uint32_t seed);

void Sun(Canvas& c, Vec2 at, float r, Color core, Color glow, float glowRadius);
void Moon(Canvas& c, Vec2 at, float r, Color glow);
void Stars(Canvas& c, Vec2 lo, Vec2 hi, int count, uint32_t seed, float fadeBelow);
// A cel cloud: round puffs over a flat base.
void Cloud(Canvas& c, Vec2 at, float size, Color base, Color shade, uint32_t seed, float alpha = 1);
// A band of haze: colour fading out above and below a line.
void Haze(Canvas& c, float y, float halfHeight, Color color);

// Terrain: everything below a height line, with a gradient, a lit rim along the top, a line
// over the edge and a little texture.
struct Terrain {
  std::function<float(float)> height;  // world y of the top at world x
  Color top, bottom;                   // gradient from the top line down over `depth`
  float depth = 2.0f;
  Color rim = Hex(0, 0);  // a lighter band just under the edge (alpha 0: none)
  float rimWidth = 0.08f;
  Color line = Hex(0, 0);  // the edge line (alpha 0: none)
  float lineWidth = 0.03f;
  float grain = 0.0f;  // texture strength
  uint32_t seed = 1;
  // A cap colour above a level (snow on peaks), with a ragged lower edge.
  Color cap = Hex(0, 0);
  float capAbove = 1e9f;
};
void FillTerrain(Canvas& c, const Terrain& t);

// Height helpers.
float Waves(float x, float base, float amp, float freq, float phase);
float Ridged(float x, float base, float amp, float freq, uint32_t seed);

// Trees and plants.
void RoundTree(Canvas& c, Vec2 foot, float size, Color leaves, Color trunk, uint32_t seed,
               float line = 0.025f);
void Pine(Canvas& c, Vec2 foot, float size, Color needles, Color trunk, bool snow, float line);
void DeadTree(Canvas& c, Vec2 foot, float size, Color wood, uint32_t seed, float line);
void PalmTree(Canvas& c, Vec2 foot, float size, uint32_t seed, float line);
void Bush(Canvas& c, Vec2 foot, float size, Color leaves, uint32_t seed, float line);
void Tufts(Canvas& c, float x0, float x1, float y, float height, Color color, uint32_t seed,
           int count);
void Flowers(Canvas& c, float x0, float x1, float y, uint32_t seed, int count,
             const std::vector<Color>& colors);
void Rock(Canvas& c, Vec2 foot, float size, Color stone, uint32_t seed, float line);
void Cactus(Canvas& c, Vec2 foot, float size, float line);

// Buildings.
struct Stone {
  Color wall, roof, trim, window;
  float line;
};
void Tower(Canvas& c, Vec2 foot, float w, float h, const Stone& s, bool cone, bool flag);
void Wall(Canvas& c, float x0, float x1, float y, float h, const Stone& s);
void Castle(Canvas& c, Vec2 foot, float scale, const Stone& s);
void House(Canvas& c, Vec2 foot, float w, float h, const Stone& s, bool lit, uint32_t seed);

// Scatter along x avoiding a range (where the fighters stand).
std::vector<float> Spread(float x0, float x1, int count, uint32_t seed, float jitter);

}  // namespace content::art::bg
