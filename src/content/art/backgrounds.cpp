// The ten battle backgrounds, each four parallax layers (sky, far, mid, near) and a piece of
// raised ground, drawn the first time a battle asks for them.
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/art/art.h"
#include "content/art/bg_kit.h"

namespace content::art {
namespace {

using namespace bg;

// Layer boxes in world units and their pixel densities: the far layers are soft and need
// fewer pixels.
constexpr float kHalfWidth = 13.5f;
// Pixels per world unit. The 27 x 15 sky at 32 is 864 x 480 pixels, while the 27 x 4.5 near layer
// at 64 is 1728 x 288.
constexpr float kSkyPpu = 32.0f, kFarPpu = 40.0f, kMidPpu = 48.0f, kNearPpu = 64.0f;
constexpr float kLayerBottom = -4.5f;  // far and mid reach down behind the ground
constexpr float kViewBottom = -7.5f;
// A hair above kGroundY: the surface lies at -4.28 while the soles stand at -4.3, so feet sink
// 0.02 into the ground and no gap shows under them.
constexpr float kGroundTop = kGroundY + 0.02f;

const char* const kTitles[kBackgroundCount] = {
    "meadow castle", "autumn forest", "desert ruins",  "snowy mountains", "misty swamp",
    "red canyon",    "moonlit night", "volcanic land", "seaside cliffs",  "city at dusk"};

// The four canvases a theme paints on. Sky and near have fixed boxes; far and mid end at heights
// the theme chooses. BackgroundLayout works out the same boxes from the same constants, so a
// change to a box here must be made there too.
struct Layers {
  Canvas sky{kSkyPpu, {-kHalfWidth, kViewBottom}, {kHalfWidth, 7.5f}};
  Canvas far;
  Canvas mid;
  Canvas near{kNearPpu, {-kHalfWidth, kViewBottom}, {kHalfWidth, -3.0f}};
  // The tops bound what the far and mid pictures can hold, so a theme that draws something taller
  // needs a larger farTop or midTop.
  Layers(float farTop, float midTop)
      : far(kFarPpu, {-kHalfWidth, kLayerBottom}, {kHalfWidth, farTop}),
        mid(kMidPpu, {-kHalfWidth, kLayerBottom}, {kHalfWidth, midTop}) {}
};

// The ground the fighters stand on: flat on top, a lit edge, soil with stones below.
struct GroundStyle {
  // Themes fill these six by position and they share one type, so swapping two fields would
  // recolour the grounds without a compile error.
  Color surface, surfaceDark, soil, soilDark, stone, tuft;
  // The mean thickness of the surface band. Its lower edge wavers by up to 0.12 either way, so
  // 0.32 gives 0.20 to 0.44.
  float surfaceDepth = 0.32f;
  bool tufts = true;
};

// Paints the soil, then stones, then the surface band, then tufts, each over the last. One seed
// drives the soil's grain and the stones, and seed + 3 the tufts.
void Ground(Canvas& c, const GroundStyle& g, uint32_t seed) {
  // Soil first, then the surface band over it with a ragged lower edge.
  Terrain soil{[](float) { return kGroundTop; }, g.soil, g.soilDark, 3.2f};
  soil.grain = 0.06f;
  soil.seed = seed;
  FillTerrain(c, soil);
  Scatter rnd(seed);
  for (int i = 0; i < 26; ++i) {
    // Centres stop at y -5.0, below the band's deepest edge at about -4.72, so the band painted
    // later doesn't bury the stones. Values in braces are evaluated left to right, so x is drawn
    // from the scatter before y.
    Vec2 p{rnd.Range(-13.4f, 13.4f), rnd.Range(-7.3f, kGroundY - 0.7f)};
    float s = rnd.Range(0.08f, 0.22f);
    c.Paint(Ellipse(p, {s * 1.5f, s}, rnd.Range(-20.0f, 20.0f)),
            Cel(Mix(g.stone, g.soil, rnd.Range(0.0f, 0.4f)))
                .Line(0.025f)
                .LineColor(Darker(g.soilDark, 0.4f))
                .Depth(s * 0.5f, s * 0.2f));
  }
  // The top edge runs left to right and the loop below comes back right to left, which closes the
  // outline without crossing it. The extra 0.1 at both ends keeps the side outlines off the
  // picture.
  std::vector<Vec2> band{{-kHalfWidth - 0.1f, kGroundTop}, {kHalfWidth + 0.1f, kGroundTop}};
  for (int i = 54; i >= 0; --i) {
    // Steps of 27.2 / 54, about 0.5 units: i = 54 gives 13.6, i = 27 gives 0 and i = 0 gives
    // -13.6.
    float x = -kHalfWidth - 0.1f + (2 * kHalfWidth + 0.2f) * i / 54.0f;
    band.push_back(
        {x, kGroundTop - g.surfaceDepth + 0.07f * std::sin(i * 1.9f) + 0.05f * std::sin(i * 0.7f)});
  }
  Shape surface = Poly(band);
  c.Paint(surface, Cel(g.surface)
                       .Tones(g.surfaceDark, Lighter(g.surface, 0.35f))
                       .Line(0.035f)
                       .Depth(0.1f, 0.06f));
  if (g.tufts) Tufts(c, -kHalfWidth, kHalfWidth, kGroundTop - 0.02f, 0.16f, g.tuft, seed + 3, 70);
}

// Raised ground for enemies on the right: a floating chunk of the theme's earth, its top
// surface at y = 0.
struct PlatformStyle {
  // The hang colour is read for roots and moss alone; themes of the other kinds pass Hex(0, 0) for
  // it.
  Color top, topDark, body, bodyDark, hang;
  enum class Hang { roots, icicles, moss, none, lava } hang_kind;
};

// Builds the chunk from back to front: hanging roots, the body, its cracks or icicles, the top
// slab, then moss over the slab's edge. The fighter's standing surface is y = 0, so the slab must
// keep its top there.
void Platform(Canvas& c, const PlatformStyle& p, uint32_t seed) {
  Scatter rnd(seed);
  Shape body = Blob({{-1.08f, -0.05f},
                     {1.08f, -0.05f},
                     {0.9f, -0.45f},
                     {0.5f, -0.8f},
                     {0.1f, -1.2f},
                     {-0.3f, -0.95f},
                     {-0.8f, -0.55f}},
                    6);
  if (p.hang_kind == PlatformStyle::Hang::roots || p.hang_kind == PlatformStyle::Hang::moss)
    for (int i = 0; i < 5; ++i) {
      // Strands start at y -0.5, behind the body painted next, so just their lower ends show. The
      // longest reaches -1.25, inside the canvas, which ends at -1.45.
      float x = rnd.Range(-0.7f, 0.7f);
      std::vector<Vec2> root =
          SmoothOpen({{x, -0.5f},
                      {x + rnd.Range(-0.1f, 0.1f), -0.8f},
                      {x + rnd.Range(-0.15f, 0.15f), -1.05f - rnd.Range(0.0f, 0.2f)}},
                     4);
      c.Paint(Path(root, 0.025f), Cel(p.hang).Line(0.02f).Flat());
    }
  c.Paint(body,
          Cel(p.body).Tones(p.bodyDark, Lighter(p.body, 0.3f)).Line(0.03f).Depth(0.3f, 0.06f));
  for (int i = 0; i < 4; ++i) {
    Vec2 a{rnd.Range(-0.7f, 0.6f), rnd.Range(-0.7f, -0.25f)};
    // Clipping to the body keeps a scratch that starts near the edge from running out into the
    // air.
    c.FillClipped(Path({a, a + Vec2{rnd.Range(0.1f, 0.25f), rnd.Range(-0.1f, 0.05f)}}, 0.015f),
                  body, p.bodyDark, 0.8f);
  }
  if (p.hang_kind == PlatformStyle::Hang::lava)
    for (int i = 0; i < 3; ++i) {
      Vec2 a{rnd.Range(-0.6f, 0.5f), rnd.Range(-0.7f, -0.3f)};
      Shape crack = Path({a, a + Vec2{0.12f, -0.1f}, a + Vec2{0.2f, 0.02f}}, 0.02f);
      // The glow goes down first so the bright crack stays crisp on top of it. The crack is
      // clipped to the body; the glow isn't given that limit.
      c.Aura(crack, 0.08f, Hex(0xff6a1a, 0.5f));
      c.FillClipped(crack, body, Hex(0xffb02a));
    }
  if (p.hang_kind == PlatformStyle::Hang::icicles)
    for (int i = 0; i < 6; ++i) {
      float x = -0.8f + i * 0.3f + rnd.Range(-0.05f, 0.05f);
      // Roots the icicles lower towards the middle: x = 0 gives -0.45, x = -0.8 gives -0.21. The
      // slab painted afterwards covers the upper ends of the outer ones.
      float y = -0.15f - 0.3f * (1 - std::fabs(x));
      c.Paint(
          Poly({{x - 0.05f, y + 0.05f}, {x + 0.05f, y + 0.05f}, {x, y - rnd.Range(0.15f, 0.3f)}}),
          Cel(Hex(0xd8f4ff))
              .Tones(Hex(0x8ac8f0), Hex(0xffffff))
              .Line(0.02f)
              .LineColor(Hex(0x2a5a8a)));
    }
  // Painted after the body to hide its upper edge. It is 2.24 wide, with 0.08 of canvas left over
  // on either side.
  Shape top = Box({-1.12f, -0.2f}, {1.12f, 0.0f}, 0.1f);
  c.Paint(top, Cel(p.top).Tones(p.topDark, Lighter(p.top, 0.35f)).Line(0.03f).Depth(0.1f, 0.05f));
  if (p.hang_kind == PlatformStyle::Hang::moss)
    for (int i = 0; i < 6; ++i) {
      // These strands start at y -0.15, within the slab's front face, so they have to come after
      // it to look draped over the edge.
      float x = rnd.Range(-0.9f, 0.9f);
      c.Paint(Capsule({x, -0.15f}, {x + rnd.Range(-0.04f, 0.04f), -0.35f - rnd.Range(0.0f, 0.2f)},
                      0.04f, 0.015f),
              Cel(p.top).Line(0.015f).Flat());
    }
}

// ------------------------------------------------------------------------------------------
// The themes.

struct Theme {
  // The tops size the far and mid canvases before draw runs, and BackgroundLayout reads them again
  // to place the finished pictures.
  float farTop, midTop;
  void (*draw)(Layers&);
  PlatformStyle platform;
};

void Meadow(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x2f7fd8)}, {2.0f, Hex(0x74b8f0)}, {-3.0f, Hex(0xd8f0f8)}}, 1);
  Sun(L.sky, {-8.0f, 4.6f}, 0.9f, Hex(0xfff4b0), Hex(0xfff0b0, 0.55f), 4.0f);
  Cloud(L.sky, {-3.0f, 4.3f}, 1.1f, Hex(0xffffff), Hex(0xc8dcf0), 3);
  Cloud(L.sky, {5.5f, 5.2f}, 1.4f, Hex(0xffffff), Hex(0xc8dcf0), 4);
  Cloud(L.sky, {10.5f, 2.6f}, 0.8f, Hex(0xffffff), Hex(0xc8dcf0), 5);
  Cloud(L.sky, {-10.5f, 1.6f}, 0.7f, Hex(0xffffff), Hex(0xc8dcf0), 6);
  Terrain mountains{[](float x) { return Ridged(x, -1.6f, 5.0f, 0.13f, 11); }, Hex(0x9ec4dc),
                    Hex(0xb8d8e8), 3.0f};
  mountains.cap = Hex(0xf0f8ff);
  mountains.capAbove = 1.6f;
  mountains.line = Hex(0x6a8aa8, 0.35f);
  FillTerrain(L.far, mountains);
  Terrain hills{[](float x) { return Waves(x, -2.4f, 0.6f, 0.32f, 1.0f); }, Hex(0x8cc870),
                Hex(0x6aa858), 2.0f};
  hills.line = Hex(0x4a7a4a, 0.6f);
  FillTerrain(L.far, hills);
  Stone stone{Hex(0xc8c4bc), Hex(0xd04a3a), Hex(0x3a6ad0), Hex(0x3a3048), 0.03f};
  Terrain hill{[](float x) {
                 return Waves(x, -3.3f, 0.5f, 0.45f, 2.5f) +
                        1.4f * std::exp(-(x - 4.5f) * (x - 4.5f) / 9.0f);
               },
               Hex(0x6ab84a), Hex(0x4a9040), 2.0f};
  hill.rim = Hex(0x9ae07a, 0.8f);
  hill.line = Hex(0x2a4a2a, 0.8f);
  Castle(L.mid, {4.5f, -2.05f}, 1.0f, stone);
  FillTerrain(L.mid, hill);
  for (float x : Spread(-12.0f, 12.0f, 9, 21, 0.8f))
    if (std::fabs(x - 4.5f) > 2.2f)
      RoundTree(L.mid,
                {x, Waves(x, -3.3f, 0.5f, 0.45f, 2.5f) +
                        1.4f * std::exp(-(x - 4.5f) * (x - 4.5f) / 9.0f) - 0.05f},
                1.2f, Hex(0x4a9a3a), Hex(0x7a5030), uint32_t(int(x * 10 + 100)));
  Ground(L.near,
         {Hex(0x6cc04a), Hex(0x3e8a34), Hex(0x9a6a3e), Hex(0x5a3a24), Hex(0x9a8a7a), Hex(0x5ab040)},
         31);
  Flowers(L.near, -13, 13, kGroundTop - 0.06f, 33, 40,
          {Hex(0xffffff), Hex(0xff6a8a), Hex(0xffd040)});
  Bush(L.near, {-12.2f, kGroundTop - 0.05f}, 0.7f, Hex(0x4aa03a), 35, 0.035f);
  Bush(L.near, {12.6f, kGroundTop - 0.05f}, 0.8f, Hex(0x4aa03a), 36, 0.035f);
}

void Autumn(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x6a9ad0)}, {2.0f, Hex(0xe8c090)}, {-3.0f, Hex(0xf8e0b0)}}, 2);
  Sun(L.sky, {7.5f, 2.2f}, 1.0f, Hex(0xffe0a0), Hex(0xffc070, 0.5f), 5.0f);
  Cloud(L.sky, {-6.0f, 4.8f}, 1.2f, Hex(0xfff0e0), Hex(0xe0b0a0), 7);
  Cloud(L.sky, {2.0f, 5.6f}, 0.9f, Hex(0xfff0e0), Hex(0xe0b0a0), 8);
  // Far: hazy wooded hills with a canopy edge.
  Terrain woods{[](float x) {
                  // The absolute sine turns a wave into rounded bumps with sharp dips between
                  // them, one about every 1.5 units, which reads as treetops.
                  return Waves(x, -0.8f, 0.7f, 0.25f, 0.3f) + 0.25f * std::fabs(std::sin(x * 2.1f));
                },
                Hex(0xc88a6a), Hex(0xd8a880), 3.0f};
  FillTerrain(L.far, woods);
  Terrain woods2{[](float x) {
                   return Waves(x, -2.0f, 0.5f, 0.35f, 2.0f) +
                          0.3f * std::fabs(std::sin(x * 2.7f + 1));
                 },
                 Hex(0xb06a4a), Hex(0xc08a60), 2.0f};
  FillTerrain(L.far, woods2);
  // Mid: the forest.
  Terrain floor{[](float x) { return Waves(x, -3.5f, 0.25f, 0.5f, 1.2f); }, Hex(0xb8702e),
                Hex(0x8a5024), 1.5f};
  floor.line = Hex(0x4a2a1a, 0.7f);
  floor.rim = Hex(0xe0a050, 0.8f);
  Color leaves[] = {Hex(0xe8702a), Hex(0xd84a2a), Hex(0xf0b030), Hex(0xc85a2a)};
  int i = 0;
  for (float x : Spread(-13.0f, 13.0f, 12, 41, 0.6f)) {
    // Sizes swing between 0.9 and 1.9 with x, so neighbouring trees differ without another random
    // draw.
    float size = 1.4f + 0.5f * std::sin(x * 1.7f);
    // The counter cycles through the four leaf colours. The trunk's foot is placed 0.05 under the
    // floor's height and the floor is filled after the loop, hiding it.
    RoundTree(L.mid, {x, Waves(x, -3.5f, 0.25f, 0.5f, 1.2f) - 0.05f}, size, leaves[i++ % 4],
              Hex(0x5a3a2a), uint32_t(x * 13 + 300));
  }
  FillTerrain(L.mid, floor);
  Ground(L.near,
         {Hex(0xd8802e), Hex(0x9a4a22), Hex(0x7a4a2e), Hex(0x4a2a1e), Hex(0x8a7a6a), Hex(0xc88a3a)},
         42);
  Scatter rnd(43);
  for (int k = 0; k < 50; ++k) {
    // Fallen leaves lie in a thin strip from 0.1 below the ground's top to 0.04 above, so some
    // break its edge.
    Vec2 p{rnd.Range(-13.2f, 13.2f), kGroundTop + rnd.Range(-0.1f, 0.04f)};
    L.near.Paint(Ellipse(p, {0.09f, 0.04f}, rnd.Range(-40.0f, 40.0f)),
                 Cel(leaves[k % 4]).Line(0.015f).Flat());
  }
  // A fallen log and mushrooms at the edges.
  L.near.Paint(Capsule({-13.4f, kGroundTop + 0.1f}, {-11.6f, kGroundTop + 0.12f}, 0.22f),
               Cel(Hex(0x7a4a2a)).Line(0.035f).Depth(0.1f, 0.04f));
  L.near.Paint(Ellipse({-11.6f, kGroundTop + 0.12f}, {0.1f, 0.2f}),
               Cel(Hex(0xd8a070)).Line(0.03f).Flat());
  for (float x : {11.2f, 11.5f, 12.4f}) {
    L.near.Paint(Box({x - 0.04f, kGroundTop - 0.02f}, {x + 0.04f, kGroundTop + 0.16f}),
                 Cel(Hex(0xf4e8d0)).Line(0.025f).Flat());
    // The box starts at the circle's centre height, so the intersection keeps the upper half of
    // the circle: a domed cap with a flat underside.
    L.near.Paint(Intersect(Circle({x, kGroundTop + 0.14f}, 0.16f),
                           Box({x - 0.2f, kGroundTop + 0.14f}, {x + 0.2f, kGroundTop + 0.4f})),
                 Cel(Hex(0xd83a2a)).Line(0.025f).Depth(0.05f, 0.02f));
  }
}

void Desert(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x3a8ae0)}, {1.0f, Hex(0x8ac8f0)}, {-3.0f, Hex(0xf8e8c0)}}, 3);
  Sun(L.sky, {-6.5f, 5.0f}, 1.1f, Hex(0xfffbe0), Hex(0xfff0c0, 0.6f), 5.5f);
  Cloud(L.sky, {6.0f, 4.6f}, 0.8f, Hex(0xffffff), Hex(0xd8e0f0), 9, 0.9f);
  Terrain mesas{[](float x) {
                  // A yes-or-no test, not a slope: the mesa is 1.2 high wherever x is within 2.5
                  // of -6, and absent elsewhere. At x = -4 the inner value is 0.2, giving 1.2; at
                  // x = -3 it is 0, giving 0.
                  float m = std::max(0.0f, 1.0f - std::fabs(x + 6.0f) / 2.5f) > 0 ? 1.2f : 0.0f;
                  float m2 = std::fabs(x - 7.5f) < 1.8f ? 0.9f : 0.0f;
                  return -1.5f + 0.2f * std::sin(x * 0.8f) + m + m2;
                },
                Hex(0xe8b890), Hex(0xf0d0a8), 2.5f};
  FillTerrain(L.far, mesas);
  // A pyramid far off.
  L.far.Fill(Poly({{-1.5f, -1.5f}, {1.3f, -1.5f}, {-0.1f, 0.6f}}), Hex(0xe0b080));
  // Repaints the right part of the pyramid darker, as the side turned away from light coming from
  // the upper left.
  L.far.Fill(Poly({{-0.1f, 0.6f}, {1.3f, -1.5f}, {0.3f, -1.5f}}), Hex(0xc89870));
  Terrain dunes{[](float x) { return Waves(x, -2.6f, 0.55f, 0.3f, 0.7f); }, Hex(0xf0c070),
                Hex(0xe0a050), 2.0f};
  dunes.line = Hex(0x8a5a2a, 0.6f);
  dunes.rim = Hex(0xfff0c0, 0.8f);
  // Ruins on the dunes: columns, a broken arch.
  Stone sand{Hex(0xe8d0a0), Hex(0xc8a070), Hex(0xb06a3a), Hex(0x5a3a2a), 0.028f};
  for (float x : {2.2f, 3.2f, 4.2f, 6.6f}) {
    // Exact comparison works because x takes its values from the same float literals. Columns at
    // 2.2 and 4.2 get height 2.3, the one at 3.2 gets 1.8 and the one at 6.6 gets 0.8.
    float h = x == 3.2f ? 1.8f : (x == 6.6f ? 0.8f : 2.3f);
    Shape col = Box({x - 0.17f, -2.7f}, {x + 0.17f, -2.7f + h});
    L.mid.Paint(col, Cel(sand.wall).Line(sand.line).Depth(0.12f, 0.03f));
    for (float dx : {-0.06f, 0.06f})
      L.mid.FillClipped(Box({x + dx - 0.01f, -2.7f}, {x + dx + 0.01f, -2.7f + h}), col,
                        Darker(sand.wall, 0.2f), 0.7f);
    L.mid.Paint(Box({x - 0.24f, -2.7f + h - 0.04f}, {x + 0.24f, -2.7f + h + 0.1f}, 0.02f),
                Cel(sand.wall).Line(sand.line).Flat());
  }
  // The beam rests on the tall columns at 2.2 and 4.2, whose capitals end at y -0.3. The one at
  // 3.2 ends at -0.8 and stays visibly short of it.
  L.mid.Paint(Box({1.95f, -0.35f}, {4.45f, -0.15f}, 0.02f),
              Cel(sand.wall).Line(sand.line).Depth(0.08f, 0.02f));
  // The circle cuts the rounded head of the opening; the next box, as wide as the circle, carries
  // the opening down to the floor. The last cut takes off the upper right corner, leaving the arch
  // broken.
  Shape arch = Subtract(Box({-9.0f, -2.7f}, {-6.8f, -0.7f}), Circle({-7.9f, -2.0f}, 0.7f));
  arch = Subtract(arch, Box({-8.6f, -2.8f}, {-7.2f, -2.0f}));
  arch = Subtract(arch, Poly({{-7.2f, -0.6f}, {-6.7f, -0.6f}, {-6.7f, -1.6f}}));
  L.mid.Paint(arch, Cel(sand.wall).Line(sand.line).Depth(0.2f, 0.04f));
  // Filled after the ruins so the sand buries their feet, and before the palms, which stand in
  // front of it.
  FillTerrain(L.mid, dunes);
  PalmTree(L.mid, {-2.8f, -2.6f}, 1.6f, 51, 0.03f);
  PalmTree(L.mid, {9.8f, -2.7f}, 1.4f, 52, 0.03f);
  Ground(L.near,
         {Hex(0xf4c878), Hex(0xd89a50), Hex(0xd8a060), Hex(0xa86a3a), Hex(0xc0a080), Hex(0xc8a040)},
         53);
  Cactus(L.near, {-12.3f, kGroundTop - 0.05f}, 1.0f, 0.035f);
  Rock(L.near, {12.2f, kGroundTop - 0.05f}, 0.35f, Hex(0xc08a5a), 54, 0.035f);
  // A skull half in the sand.
  L.near.Paint(Ellipse({10.9f, kGroundTop - 0.02f}, {0.16f, 0.12f}),
               Cel(Hex(0xf4ecd8)).Line(0.025f).Depth(0.05f, 0.02f));
  L.near.Fill(Circle({10.95f, kGroundTop + 0.02f}, 0.03f), Hex(0x3a2a22));
}

void Snow(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x5a88d0)}, {1.0f, Hex(0xa8c8ec)}, {-3.0f, Hex(0xe8f0fa)}}, 4);
  Sun(L.sky, {6.0f, 4.8f}, 0.7f, Hex(0xffffff), Hex(0xe8f4ff, 0.5f), 3.5f);
  Cloud(L.sky, {-7.0f, 5.0f}, 1.2f, Hex(0xffffff), Hex(0xc8d4ea), 10);
  Cloud(L.sky, {1.0f, 6.0f}, 0.8f, Hex(0xffffff), Hex(0xc8d4ea), 11);
  Terrain peaks{[](float x) { return Ridged(x, -1.6f, 5.5f, 0.14f, 23); }, Hex(0x8a9ec0),
                Hex(0xa8bcd8), 4.0f};
  peaks.cap = Hex(0xf4f8ff);
  peaks.capAbove = 0.9f;
  peaks.line = Hex(0x5a6a90, 0.4f);
  FillTerrain(L.far, peaks);
  Terrain slope{[](float x) { return Waves(x, -2.8f, 0.7f, 0.28f, 2.2f); }, Hex(0xe8f0fa),
                Hex(0xc8d8ee), 1.6f};
  slope.line = Hex(0x4a5a80, 0.7f);
  slope.rim = Hex(0xffffff, 0.9f);
  for (float x : Spread(-13.0f, 13.0f, 14, 61, 0.7f)) {
    // The same wave as the slope's own height. Pines start 0.1 below it and the slope is filled
    // after them, so a change to one formula needs the other.
    float base = Waves(x, -2.8f, 0.7f, 0.28f, 2.2f);
    Pine(L.mid, {x, base - 0.1f}, 1.1f + 0.4f * std::fabs(std::sin(x)), Hex(0x2a6a5a),
         Hex(0x5a3a2a), true, 0.025f);
  }
  FillTerrain(L.mid, slope);
  Ground(L.near,
         {Hex(0xf4f8ff), Hex(0xb8cce8), Hex(0x8a8aa0), Hex(0x5a5a70), Hex(0xa0a8b8), Hex(0xffffff)},
         62);
  Rock(L.near, {-12.0f, kGroundTop - 0.06f}, 0.45f, Hex(0x8a9ab0), 63, 0.035f);
  // Laid over the rock just painted, as a cap of snow on its top.
  L.near.Paint(Ellipse({-12.0f, kGroundTop + 0.25f}, {0.42f, 0.1f}),
               Cel(Hex(0xf4f8ff)).Line(0.025f).Depth(0.04f, 0));
  Pine(L.near, {12.3f, kGroundTop - 0.05f}, 1.0f, Hex(0x2a6a5a), Hex(0x5a3a2a), true, 0.035f);
  // Snowflakes in the sky.
  Scatter rnd(64);
  for (int k = 0; k < 60; ++k)
    L.sky.Fill(Circle({rnd.Range(-13.0f, 13.0f), rnd.Range(-4.0f, 7.0f)}, rnd.Range(0.03f, 0.07f)),
               Hex(0xffffff), 0.8f);
}

void Swamp(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x4a6a6a)}, {2.0f, Hex(0x8aa890)}, {-3.0f, Hex(0xc8d8b0)}}, 5);
  Sun(L.sky, {-5.0f, 3.6f}, 0.8f, Hex(0xf0f4d0), Hex(0xe8f0c0, 0.35f), 3.5f);
  Terrain far{[](float x) { return Waves(x, -2.2f, 0.4f, 0.3f, 0.5f); }, Hex(0x7a9a80),
              Hex(0x8aa890), 2.0f};
  for (float x : Spread(-13.0f, 13.0f, 9, 71, 0.9f))
    DeadTree(L.far, {x, -2.2f}, 2.2f, Hex(0x6a8a78), uint32_t(x * 7 + 700), 0.0f);
  FillTerrain(L.far, far);
  // Last on the far layer, so the mist veils both the trees and the ground they stand in.
  Haze(L.far, -2.0f, 1.2f, Hex(0xd8e8d0, 0.55f));
  // Mid: still water, twisted trees with hanging moss, reeds.
  Terrain water{[](float) { return -3.6f; }, Hex(0x5a7a6a), Hex(0x3a5a4a), 1.0f};
  water.rim = Hex(0xa8c8b0, 0.6f);
  // The water is filled before the trees, so the trunks stand in front of it; the bank comes later
  // and covers their feet.
  FillTerrain(L.mid, water);
  for (float x : Spread(-12.0f, 12.0f, 6, 72, 1.0f)) {
    DeadTree(L.mid, {x, -3.6f}, 2.0f, Hex(0x4a4a3a), uint32_t(x * 9 + 720), 0.03f);
    for (int k = 0; k < 3; ++k) {
      // Three strands of moss at x - 0.35, x and x + 0.35. They hang from -2.0, -1.8 and -1.6 down
      // to -2.6, -2.5 and -2.4, so lengths grow from 0.6 to 0.8.
      float mx = x + (k - 1) * 0.35f;
      L.mid.Paint(Capsule({mx, -2.0f + 0.2f * k}, {mx + 0.02f, -2.6f + 0.1f * k}, 0.04f, 0.015f),
                  Cel(Hex(0x7a9a4a)).Line(0.02f).Flat());
    }
  }
  Terrain bank{[](float x) { return Waves(x, -3.75f, 0.18f, 0.8f, 0.4f); }, Hex(0x5a7a3a),
               Hex(0x3a5a2a), 0.8f};
  bank.line = Hex(0x1a2a1a, 0.8f);
  FillTerrain(L.mid, bank);
  for (float x : Spread(-13.0f, 13.0f, 22, 73, 0.4f)) {
    // Reeds come after the bank so they rise in front of it. The second, thicker capsule is the
    // seed head, wrapped round the stalk's tip.
    L.mid.Paint(Capsule({x, -3.8f}, {x + 0.05f, -2.9f}, 0.025f),
                Cel(Hex(0x6a8a3a)).Line(0.02f).Flat());
    L.mid.Paint(Capsule({x + 0.05f, -3.05f}, {x + 0.05f, -2.85f}, 0.05f),
                Cel(Hex(0x7a4a2a)).Line(0.02f).Flat());
  }
  Haze(L.mid, -3.4f, 0.6f, Hex(0xd8e8d0, 0.45f));
  Ground(L.near,
         {Hex(0x6a8a3a), Hex(0x3e5a2a), Hex(0x4a3a2a), Hex(0x2a221a), Hex(0x6a6a5a), Hex(0x7aa040)},
         74);
  for (float x : {-12.4f, 11.6f, 12.5f}) {
    L.near.Paint(Box({x - 0.05f, kGroundTop - 0.02f}, {x + 0.05f, kGroundTop + 0.2f}),
                 Cel(Hex(0xe8e0c0)).Line(0.025f).Flat());
    Shape cap = Intersect(Circle({x, kGroundTop + 0.2f}, 0.18f),
                          Box({x - 0.3f, kGroundTop + 0.2f}, {x + 0.3f, kGroundTop + 0.5f}));
    // The glow goes under the cap; painted afterwards it would wash out the cap's outline.
    L.near.Aura(cap, 0.2f, Hex(0x9aff9a, 0.35f));
    L.near.Paint(cap, Cel(Hex(0x7ad8a0)).Line(0.025f).Depth(0.05f, 0.03f));
  }
}

void Canyon(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x3a78c8)}, {1.0f, Hex(0xa8c8e0)}, {-3.0f, Hex(0xf8d0a0)}}, 6);
  Sun(L.sky, {8.0f, 5.0f}, 0.9f, Hex(0xfffbe0), Hex(0xfff0c0, 0.55f), 4.5f);
  Cloud(L.sky, {-4.0f, 5.4f}, 1.0f, Hex(0xffffff), Hex(0xe8d0c8), 12);
  // Flat-topped mesas in layers.
  auto mesa = [](float x, float seed) {
    // Yields a height between 0 and 1 that the callers scale. Five mesas are centred near -12, -6,
    // 0, 6 and 12, each shifted by up to 2, with half-widths from 0.8 to 2.4.
    float v = 0;
    for (int i = 0; i < 5; ++i) {
      float cx = -12.0f + i * 6.0f + 2.0f * std::sin(seed + i * 1.7f);
      float w = 1.6f + 0.8f * std::sin(seed * 2 + i);
      float t = std::fabs(x - cx) / w;
      // Flat out to t = 1, then a steep fall that reaches 0 at t = 1.4; t = 1.2 gives 0.5. Taking
      // the maximum merges overlapping mesas instead of stacking them.
      v = std::max(v, t < 1 ? 1.0f : std::max(0.0f, 1.0f - (t - 1) * 2.5f));
    }
    return v;
  };
  Terrain far{[&](float x) { return -1.6f + 2.2f * mesa(x, 1.0f); }, Hex(0xe0a080), Hex(0xe8b898),
              3.0f};
  FillTerrain(L.far, far);
  // Another seed and a shift of 3 units keep the near walls from lining up with the far mesas.
  // Their tops lie at y 0.0 and their lowest parts at -2.6.
  Terrain walls{[&](float x) { return -2.6f + 2.6f * mesa(x + 3.0f, 4.0f); }, Hex(0xc8603a),
                Hex(0xa84a2e), 3.0f};
  walls.line = Hex(0x5a2a1a, 0.8f);
  walls.rim = Hex(0xf0a070, 0.8f);
  walls.grain = 0.05f;
  FillTerrain(L.mid, walls);
  // Strata across the canyon walls.
  for (int k = 0; k < 5; ++k) {
    // Bands at -2.3, -1.8, -1.3, -0.8 and -0.3, all below the walls' flat tops at 0.0.
    float y = -2.3f + k * 0.5f;
    L.mid.Tint(Box({-14.0f, y}, {14.0f, y + 0.06f}), Hex(0x8a3a22), 0.45f);
  }
  Terrain floor{[](float x) { return Waves(x, -3.6f, 0.15f, 0.6f, 0.2f); }, Hex(0xd8804a),
                Hex(0xb8603a), 1.0f};
  floor.line = Hex(0x5a2a1a, 0.8f);
  FillTerrain(L.mid, floor);
  Ground(L.near,
         {Hex(0xd87a48), Hex(0x9a4a2e), Hex(0xa85a3a), Hex(0x6a3020), Hex(0xc8906a), Hex(0xb8a050)},
         81);
  Cactus(L.near, {12.0f, kGroundTop - 0.05f}, 0.9f, 0.035f);
  Rock(L.near, {-12.2f, kGroundTop - 0.05f}, 0.5f, Hex(0xc06a40), 82, 0.035f);
}

void Night(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x0c1430)}, {1.0f, Hex(0x1e2e5a)}, {-3.0f, Hex(0x4a4a7a)}}, 7);
  Stars(L.sky, {-13.4f, -2.0f}, {13.4f, 7.4f}, 160, 91, -1.0f);
  Moon(L.sky, {6.5f, 4.4f}, 0.9f, Hex(0xc8d8ff, 0.3f));
  Cloud(L.sky, {-6.0f, 3.4f}, 1.0f, Hex(0x4a5a8a), Hex(0x2a3a6a), 13, 0.85f);
  Terrain hills{[](float x) { return Waves(x, -1.6f, 0.9f, 0.22f, 0.8f); }, Hex(0x2a3a6a),
                Hex(0x34487a), 3.0f};
  FillTerrain(L.far, hills);
  // Mid: a windmill and a cottage with lit windows on a dark hill, trees.
  Terrain hill{[](float x) {
                 return Waves(x, -3.2f, 0.5f, 0.4f, 2.0f) +
                        0.9f * std::exp(-(x + 3) * (x + 3) / 6.0f);
               },
               Hex(0x24406a), Hex(0x1a3050), 2.0f};
  hill.rim = Hex(0x4a6aa0, 0.8f);
  hill.line = Hex(0x0a1020, 0.9f);
  Stone night{Hex(0x5a6488), Hex(0x3a3050), Hex(0x8a7aa0), Hex(0xffd870), 0.03f};
  // The hill's height under the mill: at x = -3 the bump is exactly 0.9. The further 0.1 sinks the
  // base, which the hill's fill then covers. Moving hx means moving the bump in the hill's formula
  // as well.
  float hx = -3.0f, hy = Waves(hx, -3.2f, 0.5f, 0.4f, 2.0f) + 0.9f - 0.1f;
  L.mid.Paint(
      Poly({{hx - 0.35f, hy}, {hx + 0.35f, hy}, {hx + 0.22f, hy + 1.8f}, {hx - 0.22f, hy + 1.8f}}),
      Cel(night.wall).Line(0.03f).Depth(0.12f, 0.03f));
  L.mid.Paint(Poly({{hx - 0.3f, hy + 1.78f}, {hx + 0.3f, hy + 1.78f}, {hx, hy + 2.2f}}),
              Cel(night.roof).Line(0.03f).Flat());
  for (int k = 0; k < 4; ++k) {
    Vec2 hub{hx, hy + 1.7f};
    // Four sails a quarter turn apart, at 20, 110, 200 and 290 degrees.
    Vec2 d = Vec2::FromAngleDeg(20.0f + k * 90.0f);
    // Each sail is a thin triangle from near the hub to the tip. The vector {-d.y, d.x} is d
    // turned left by 90 degrees, so the broad edge falls on the same side of each arm and the
    // sails seem to turn one way.
    L.mid.Paint(Poly({hub + d * 0.1f, hub + d * 1.25f + Vec2{-d.y, d.x} * 0.22f, hub + d * 1.25f}),
                Cel(Hex(0x8a8aa0)).Line(0.025f).Flat());
  }
  // Drawn after the sails to cover the point where they meet.
  L.mid.Paint(Circle({hx, hy + 1.7f}, 0.08f), Cel(Hex(0x3a3050)).Line(0.02f).Flat());
  House(L.mid, {-5.0f, hy - 0.2f}, 1.1f, 0.7f, night, true, 92);
  FillTerrain(L.mid, hill);
  for (float x : Spread(1.0f, 13.0f, 6, 93, 0.6f))
    RoundTree(L.mid, {x, Waves(x, -3.2f, 0.5f, 0.4f, 2.0f) - 0.05f}, 1.1f, Hex(0x24506a),
              Hex(0x1a2a3a), uint32_t(x * 5 + 900));
  Ground(L.near,
         {Hex(0x2e5a6a), Hex(0x1a3a4a), Hex(0x2a2a40), Hex(0x14142a), Hex(0x4a4a6a), Hex(0x3a7a7a)},
         94);
  Scatter rnd(95);
  for (int k = 0; k < 14; ++k) {
    // A firefly is a soft glow with a small bright core on the same spot. Heights stop at -3.1
    // because the near canvas ends at -3.0.
    Vec2 p{rnd.Range(-13.0f, 13.0f), rnd.Range(-3.9f, -3.1f)};
    L.near.Glow(p, 0.14f, Hex(0xd8ff8a, 0.7f));
    L.near.Fill(Circle(p, 0.025f), Hex(0xf8ffd0));
  }
}

void Volcano(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x2a1418)}, {2.0f, Hex(0x6a2a22)}, {-3.0f, Hex(0xe0602a)}}, 8);
  // One random stream serves the clouds, the ground cracks and the embers in turn, so adding or
  // removing a draw shifts whatever comes after it.
  Scatter rnd(101);
  for (int k = 0; k < 6; ++k)
    Cloud(L.sky, {rnd.Range(-12.0f, 12.0f), rnd.Range(3.0f, 6.5f)}, rnd.Range(0.8f, 1.4f),
          Hex(0x5a3a3a), Hex(0x3a2228), 14 + k, 0.9f);
  // Far: the volcano with a glowing crater and a plume.
  auto cone = [](float x) {
    // The sides fall 0.9 per unit and meet the base level of -1.8 about 4.67 units from the
    // centre. Within 0.6 of the centre the crater takes off 0.25, so the middle stands at 2.15
    // instead of 2.4.
    return -1.8f + std::max(0.0f, 4.2f - std::fabs(x - 3.5f) * 0.9f) -
           (std::fabs(x - 3.5f) < 0.6f ? 0.25f : 0.0f);
  };
  // Glow and smoke go in before the cone, which then hides their lower parts and makes them seem
  // to rise from behind the rim.
  L.far.Glow({3.5f, 2.6f}, 2.5f, Hex(0xff7a2a, 0.6f));
  for (int k = 0; k < 5; ++k)
    L.far.Fill(
        Circle({3.5f + 0.5f * std::sin(k * 1.3f) - k * 0.3f, 2.8f + k * 0.55f}, 0.5f + k * 0.18f),
        Hex(0x4a3030), 0.85f);
  Terrain volcano{cone, Hex(0x4a2a2a), Hex(0x6a3a30), 4.0f};
  volcano.line = Hex(0x2a1418, 0.6f);
  FillTerrain(L.far, volcano);
  // The sign mirrors one lava stream to the other flank of the cone.
  for (float s : {-1.0f, 1.0f})
    L.far.Fill(Path({{3.5f + s * 0.3f, 2.1f},
                     {3.5f + s * 0.8f, 1.2f},
                     {3.5f + s * 0.7f, 0.4f},
                     {3.5f + s * 1.3f, -0.6f}},
                    0.08f),
               Hex(0xff8a2a), 0.9f);
  Terrain hills{[](float x) { return Waves(x, -2.0f, 0.5f, 0.3f, 1.5f); }, Hex(0x5a3030),
                Hex(0x6a3a34), 2.0f};
  FillTerrain(L.far, hills);
  // Mid: black rock with spires and a river of lava.
  Terrain rocks{[](float x) {
                  // The eighth power flattens the sine except near its peaks: a sine of 1 adds
                  // 0.6, one of 0.7 only about 0.03. The result is narrow spires some 3.5 units
                  // apart.
                  return Waves(x, -3.0f, 0.5f, 0.6f, 0.9f) +
                         0.6f * std::pow(std::fabs(std::sin(x * 0.9f)), 8.0f);
                },
                Hex(0x3a2a2e), Hex(0x241a1e), 1.5f};
  rocks.line = Hex(0x120a0c, 0.9f);
  rocks.rim = Hex(0x8a4a3a, 0.8f);
  for (float x : {-9.0f, -2.0f, 9.5f})
    L.mid.Paint(
        Poly({{x - 0.5f, -3.2f}, {x + 0.5f, -3.2f}, {x + 0.1f, -1.0f}, {x - 0.15f, -1.4f}}, 0.02f),
        Cel(Hex(0x3a2a2e)).Line(0.03f).LineColor(Hex(0x120a0c)).Depth(0.2f, 0.05f));
  FillTerrain(L.mid, rocks);
  Shape river = Path({{-13.5f, -3.8f},
                      {-8.0f, -3.6f},
                      {-3.0f, -3.9f},
                      {3.0f, -3.7f},
                      {8.0f, -3.95f},
                      {13.5f, -3.75f}},
                     0.14f);
  L.mid.Aura(river, 0.35f, Hex(0xff6a1a, 0.45f));
  // The gradient spans y -3.6 to -4.0, about the river's own range, so high bends are yellow and
  // low ones orange.
  L.mid.Fill(river, Ink::Linear({0, -3.6f}, Hex(0xffd04a), {0, -4.0f}, Hex(0xff5a1a)));
  Ground(L.near,
         {Hex(0x4a3a3e), Hex(0x2a1e22), Hex(0x2e2226), Hex(0x140e10), Hex(0x5a4a4a), Hex(0x6a4a3a)},
         102);
  // Glowing cracks in the ground.
  for (int k = 0; k < 9; ++k) {
    // Cracks start no higher than -4.9 and climb at most 0.05, which keeps them in the soil below
    // the surface band.
    Vec2 a{rnd.Range(-13.0f, 13.0f), rnd.Range(-7.0f, -4.9f)};
    Shape crack =
        Path({a, a + Vec2{0.3f, -0.15f}, a + Vec2{0.5f, 0.05f}, a + Vec2{0.8f, -0.1f}}, 0.035f);
    L.near.Aura(crack, 0.18f, Hex(0xff5a1a, 0.5f));
    L.near.Fill(crack, Hex(0xffb03a));
  }
  for (int k = 0; k < 30; ++k) {
    Vec2 p{rnd.Range(-13.0f, 13.0f), rnd.Range(-3.9f, -3.1f)};
    L.near.Glow(p, 0.08f, Hex(0xffa040, 0.8f));
  }
}

void Seaside(Layers& L) {
  Sky(L.sky, {{7.5f, Hex(0x2a8ae8)}, {1.5f, Hex(0x8ad0f4)}, {-3.0f, Hex(0xe0f6fc)}}, 9);
  Sun(L.sky, {-7.5f, 5.2f}, 0.8f, Hex(0xfffbe0), Hex(0xfff8d0, 0.5f), 4.0f);
  Cloud(L.sky, {-1.0f, 4.6f}, 1.3f, Hex(0xffffff), Hex(0xc0d8f0), 15);
  Cloud(L.sky, {8.0f, 5.6f}, 1.0f, Hex(0xffffff), Hex(0xc0d8f0), 16);
  // Gulls.
  for (Vec2 g : {Vec2{2.0f, 3.0f}, Vec2{3.0f, 3.4f}, Vec2{-4.0f, 2.4f}})
    L.sky.Fill(Path({g + Vec2{-0.2f, 0.05f}, g, g + Vec2{0.2f, 0.06f}}, 0.025f), Hex(0x3a4a6a));
  // Far: the sea to the horizon, an island.
  Terrain sea{[](float) { return -1.0f; }, Hex(0x3aa0d8), Hex(0x2a78c0), 3.0f};
  sea.rim = Hex(0xc8f0ff, 0.6f);
  sea.rimWidth = 0.05f;
  // Painted before the sea, whose surface at -1.0 then cuts the island off at the waterline.
  L.far.Fill(Blob({{-9.5f, -1.0f}, {-8.5f, -0.5f}, {-7.6f, -0.6f}, {-7.0f, -1.0f}}), Hex(0x6a9ab0));
  FillTerrain(L.far, sea);
  Scatter rnd(111);
  for (int k = 0; k < 40; ++k) {
    Vec2 p{rnd.Range(-13.0f, 13.0f), rnd.Range(-4.2f, -1.2f)};
    // Ripples widen towards the viewer: the factor is 1 at the horizon end, y = -1.2, and 1.9 at y
    // = -4.2.
    float w = rnd.Range(0.15f, 0.4f) * (1.0f + (-1.2f - p.y) * 0.3f);
    L.far.Fill(Path({p - Vec2{w, 0}, p + Vec2{w, 0}}, 0.02f), Hex(0xe8faff), 0.7f);
  }
  // Mid: white cliffs with green tops, a lighthouse on the right.
  auto cliff = [](float x) {
    // The right cliff starts at x = 3 and is capped at 1.6 from about x = 4.14; the left one
    // starts at -8.5 and is capped at 1.0 from about -9.17. Between them the shore stays near
    // -3.3, and a ripple of 0.08 roughens the whole line.
    return -3.3f + (x > 3.0f ? std::min(1.6f, (x - 3.0f) * 1.4f) : 0.0f) +
           (x < -8.5f ? std::min(1.0f, (-8.5f - x) * 1.5f) : 0.0f) + 0.08f * std::sin(x * 3.0f);
  };
  Terrain rock{cliff, Hex(0xe8e0d0), Hex(0xb8a898), 2.0f};
  rock.line = Hex(0x4a4a5a, 0.8f);
  rock.grain = 0.05f;
  Stone white{Hex(0xf4f0e8), Hex(0xd83a3a), Hex(0xd83a3a), Hex(0xffe070), 0.03f};
  // The tower's base is taken from the cliff itself, 0.05 below its edge, so it follows changes to
  // the cliff. Its roof ends near y 1.75, under the theme's midTop of 2.0.
  Vec2 lh{11.3f, cliff(11.3f) - 0.05f};
  L.mid.Paint(Poly({lh + Vec2{-0.4f, 0}, lh + Vec2{0.4f, 0}, lh + Vec2{0.26f, 2.6f},
                    lh + Vec2{-0.26f, 2.6f}}),
              Cel(white.wall).Line(0.03f).Depth(0.2f, 0.04f));
  // The stripes are wider than the tower and clipped to its tapered outline. That outline repeats
  // the tower's polygon above, so both must keep the same corners.
  for (float y : {0.6f, 1.5f})
    L.mid.PaintClipped(Box(lh + Vec2{-0.5f, y}, lh + Vec2{0.5f, y + 0.4f}),
                       Poly({lh + Vec2{-0.4f, 0}, lh + Vec2{0.4f, 0}, lh + Vec2{0.26f, 2.6f},
                             lh + Vec2{-0.26f, 2.6f}}),
                       Cel(white.roof).Line(0.02f).Depth(0.1f, 0.02f));
  L.mid.Glow(lh + Vec2{0, 2.85f}, 1.0f, Hex(0xfff0a0, 0.5f));
  L.mid.Paint(Box(lh + Vec2{-0.3f, 2.6f}, lh + Vec2{0.3f, 3.05f}, 0.04f),
              Cel(Hex(0xffe070)).Line(0.03f).Flat());
  L.mid.Paint(Poly({lh + Vec2{-0.36f, 3.03f}, lh + Vec2{0.36f, 3.03f}, lh + Vec2{0, 3.45f}}),
              Cel(white.roof).Line(0.03f).Flat());
  FillTerrain(L.mid, rock);
  Terrain grassTop{[&](float x) { return cliff(x) + 0.02f; }, Hex(0x6ac04a), Hex(0x4a9a3a), 0.25f};
  grassTop.line = Hex(0x2a4a2a, 0.8f);
  Terrain rockAgain = rock;
  // Refills the rock from 0.16 below the edge. The grass starts 0.02 above it, so a strip 0.18
  // thick remains along the top. This must follow the grass fill, or the grass would cover the
  // rock.
  rockAgain.height = [&](float x) { return cliff(x) - 0.16f; };
  FillTerrain(L.mid, grassTop);
  FillTerrain(L.mid, rockAgain);
  // Cracks and ledges down the chalk faces.
  Scatter cracks(115);
  for (int k = 0; k < 26; ++k) {
    float x = cracks.Range(-13.0f, 13.0f);
    float top = cliff(x) - 0.25f;
    std::vector<Vec2> line{{x, top}};
    // The jitter is measured from the starting x rather than the previous point, so a crack stays
    // within 0.12 of a vertical line while it drops 0.9.
    for (int j = 1; j < 4; ++j) line.push_back({x + cracks.Range(-0.12f, 0.12f), top - 0.3f * j});
    L.mid.Tint(Path(line, 0.018f), Hex(0x6a6070), 0.55f);
  }
  for (int k = 0; k < 10; ++k) {
    // Ledges sit 0.4 to 1.0 below the edge, clear of the grass strip.
    float x = cracks.Range(-13.0f, 13.0f), y = cliff(x) - cracks.Range(0.4f, 1.0f);
    L.mid.Tint(Path({{x - 0.5f, y}, {x + 0.5f, y - 0.05f}}, 0.02f), Hex(0xfffbf0), 0.5f);
  }
  Ground(L.near,
         {Hex(0x74c452), Hex(0x3e8a3a), Hex(0xc8b8a0), Hex(0x8a7a6a), Hex(0xe0d8c8), Hex(0x8ad05a)},
         112);
  Rock(L.near, {12.0f, kGroundTop - 0.05f}, 0.4f, Hex(0xd8d0c0), 113, 0.035f);
  Tufts(L.near, -13.4f, -11.0f, kGroundTop - 0.02f, 0.4f, Hex(0xc8c070), 114, 12);
}

void City(Layers& L) {
  Sky(L.sky,
      {{7.5f, Hex(0x2a2a6a)}, {3.0f, Hex(0x8a4a8a)}, {0.0f, Hex(0xe07a7a)}, {-3.0f, Hex(0xf8c070)}},
      10);
  Sun(L.sky, {-6.5f, 0.6f}, 1.4f, Hex(0xffd070), Hex(0xffa060, 0.55f), 6.0f);
  Cloud(L.sky, {5.0f, 4.4f}, 1.2f, Hex(0xe89ab0), Hex(0x8a5a9a), 17);
  Cloud(L.sky, {-8.0f, 5.5f}, 0.9f, Hex(0xe89ab0), Hex(0x8a5a9a), 18);
  Stars(L.sky, {-13.4f, 4.5f}, {13.4f, 7.4f}, 40, 121, 4.5f);
  // Far: towers and domes of the city in silhouette.
  Color sil = Hex(0x6a4a7a);
  // A solid base for the skyline. Its top is at -1.6 and the towers begin at -1.7, so the overlap
  // leaves no gap between them.
  L.far.Fill(Box({-13.5f, -4.5f}, {13.5f, -1.6f}), sil);
  Scatter rnd(122);
  // Towers are 0.5 wide and 0.5 to 1.1 apart, so they may touch or leave gaps showing the sky.
  for (float x = -13.0f; x < 13.5f; x += rnd.Range(0.5f, 1.1f)) {
    float h = rnd.Range(0.4f, 1.6f);
    L.far.Fill(Box({x - 0.25f, -1.7f}, {x + 0.25f, -1.7f + h}), sil);
    // The second chance is asked when the first fails, so a tower gets a spire or a dome but not
    // both, and may stay flat.
    if (rnd.Chance(0.35f))
      L.far.Fill(Poly({{x - 0.3f, -1.7f + h}, {x + 0.3f, -1.7f + h}, {x, -1.7f + h + 0.6f}}), sil);
    else if (rnd.Chance(0.3f))
      L.far.Fill(Circle({x, -1.7f + h}, 0.28f), sil);
    if (rnd.Chance(0.5f))
      L.far.Fill(Box({x - 0.04f, -1.5f + h * 0.5f}, {x + 0.04f, -1.4f + h * 0.5f}), Hex(0xffd870),
                 0.8f);
  }
  Haze(L.far, -1.6f, 0.8f, Hex(0xe08a8a, 0.35f));
  // Mid: the city wall with a gate, houses with lit windows behind it.
  Stone town{Hex(0xc8a0a0), Hex(0x8a3a4a), Hex(0xd8b04a), Hex(0xffd870), 0.03f};
  Stone wall{Hex(0xa88a90), Hex(0x6a3a4a), Hex(0xd83a3a), Hex(0xffd870), 0.03f};
  // House sizes continue the random stream used for the skyline, so changing the towers also
  // changes the houses. The wall painted next covers their lower parts.
  for (float x : Spread(-12.5f, 12.5f, 11, 123, 0.3f))
    House(L.mid, {x, -2.0f}, rnd.Range(1.0f, 1.6f), rnd.Range(0.9f, 1.6f), town, true,
          uint32_t(x * 3 + 1200));
  Wall(L.mid, -13.5f, 13.5f, -3.9f, 1.9f, wall);
  for (float x : {-9.0f, -2.5f, 4.0f, 10.5f})
    Tower(L.mid, {x, -3.9f}, 0.9f, 2.6f, wall, x == 4.0f || x == -9.0f, true);
  // Torches stand roughly midway between the wall's towers, each built up as glow, stick and
  // flame.
  for (float x : {-6.0f, 1.0f, 7.5f}) {
    L.mid.Glow({x, -2.6f}, 0.5f, Hex(0xffa040, 0.55f));
    L.mid.Paint(Box({x - 0.03f, -3.0f}, {x + 0.03f, -2.7f}), Cel(Hex(0x4a2a2a)).Line(0.02f).Flat());
    L.mid.Paint(Blob({{x, -2.4f}, {x + 0.08f, -2.62f}, {x, -2.72f}, {x - 0.08f, -2.62f}}, 4),
                Cel(Hex(0xffc040)).Line(0.015f).Flat());
  }
  GroundStyle road{Hex(0x9a8a8a), Hex(0x6a5a60), Hex(0x7a6a6a),
                   Hex(0x4a3a40), Hex(0xb0a0a0), Hex(0x8a9a5a)};
  // The cobbles below take the place of grass, so the tufts are turned off before the ground is
  // drawn.
  road.tufts = false;
  Ground(L.near, road, 124);
  // Cobbles in the road's surface.
  for (float x = -13.4f; x < 13.4f; x += 0.34f)
    for (int row = 0; row < 2; ++row) {
      // The second row is shifted by 0.17, half the 0.34 spacing, so its joints fall under the
      // middle of the stones above.
      float cx = x + (row ? 0.17f : 0.0f);
      L.near.Paint(Box({cx - 0.14f, kGroundTop - 0.14f - row * 0.15f},
                       {cx + 0.14f, kGroundTop - 0.03f - row * 0.15f}, 0.04f),
                   Cel(Hex(0xa89898)).Line(0.02f).LineColor(Hex(0x3a2a30)).Depth(0.04f, 0.02f));
    }
  // Barrels and crates at the edges.
  L.near.Paint(Box({-13.3f, kGroundTop - 0.05f}, {-12.5f, kGroundTop + 0.7f}, 0.04f),
               Cel(Hex(0xb07a4a)).Line(0.035f).Depth(0.15f, 0.04f));
  L.near.Paint(Ellipse({12.4f, kGroundTop + 0.38f}, {0.34f, 0.42f}),
               Cel(Hex(0x9a5a3a)).Line(0.035f).Depth(0.15f, 0.04f));
  for (float y : {0.15f, 0.6f})
    L.near.Fill(Box({12.06f, kGroundTop + y}, {12.74f, kGroundTop + y + 0.05f}), Hex(0x5a5a60));
}

// The position in this table is the background's index, shared with kTitles, so both lists need
// the same order. A row holds the far top, the mid top, the drawing function and the platform's
// style.
const Theme kThemes[kBackgroundCount] = {
    {4.0f,
     0.6f,
     Meadow,
     {Hex(0x6cc04a), Hex(0x3e8a34), Hex(0x9a6a3e), Hex(0x5a3a24), Hex(0x6a4a2a),
      PlatformStyle::Hang::roots}},
    {1.5f,
     0.4f,
     Autumn,
     {Hex(0xe0802e), Hex(0x9a4a22), Hex(0x7a4a2e), Hex(0x4a2a1e), Hex(0x5a3a22),
      PlatformStyle::Hang::roots}},
    {1.5f,
     -0.2f,
     Desert,
     {Hex(0xf4c878), Hex(0xd89a50), Hex(0xd8a060), Hex(0xa86a3a), Hex(0, 0),
      PlatformStyle::Hang::none}},
    {4.5f,
     0.0f,
     Snow,
     {Hex(0xf4f8ff), Hex(0xb8cce8), Hex(0x8a90a8), Hex(0x5a5a70), Hex(0, 0),
      PlatformStyle::Hang::icicles}},
    {0.6f,
     0.2f,
     Swamp,
     {Hex(0x6a8a3a), Hex(0x3e5a2a), Hex(0x5a4a3a), Hex(0x2a221a), Hex(0x4a5a2a),
      PlatformStyle::Hang::moss}},
    {1.5f,
     0.5f,
     Canyon,
     {Hex(0xd87a48), Hex(0x9a4a2e), Hex(0xb8603a), Hex(0x6a3020), Hex(0, 0),
      PlatformStyle::Hang::none}},
    {0.8f,
     0.6f,
     Night,
     {Hex(0x2e5a6a), Hex(0x1a3a4a), Hex(0x3a3a58), Hex(0x1a1a30), Hex(0x2a3a3a),
      PlatformStyle::Hang::roots}},
    {5.5f,
     -0.6f,
     Volcano,
     {Hex(0x4a3a3e), Hex(0x2a1e22), Hex(0x3a2a2e), Hex(0x1a1214), Hex(0, 0),
      PlatformStyle::Hang::lava}},
    {-0.7f,
     2.0f,
     Seaside,
     {Hex(0x74c452), Hex(0x3e8a3a), Hex(0xe0d8c8), Hex(0xa89888), Hex(0x5a7a3a),
      PlatformStyle::Hang::roots}},
    {0.8f,
     0.8f,
     City,
     {Hex(0xa89898), Hex(0x6a5a60), Hex(0xa88a90), Hex(0x6a5060), Hex(0, 0),
      PlatformStyle::Hang::none}},
};

// Both the drawn pieces and the layout take their names from here, which is what lets a layout's
// sprite names find the registered pictures.
std::string Name(int index, const char* layer) {
  return "Bgs/bg_" + std::to_string(index) + "/" + layer;
}

// A layer piece with its pivot at the bottom centre, and where that pivot goes.
Piece LayerPiece(std::string name, Canvas&& c, Vec2* position) {
  // Density, size and pivot are read now because the canvas is moved into Finish below.
  float ppu = c.ppu();
  int w = c.width(), h = c.height();
  Vec2 pivot = c.pivot();  // where the world origin is on the picture
  Piece p = Finish(std::move(name), std::move(c));
  // The picture's bottom-left corner in the world, then its bottom centre.
  Vec2 corner{-pivot.x * w / ppu, -pivot.y * h / ppu};
  *position = corner + Vec2{w / ppu * 0.5f, 0.0f};
  // Replaces the world-origin pivot; this and the position just computed belong together, and
  // changing one alone would shift the layer.
  p.pivot = {0.5f, 0.0f};
  return p;
}

}  // namespace

BackgroundArt BackgroundLayout(int index) {
  BackgroundArt art;
  // An index out of range gives an empty description: index 0, no title and no sprite names.
  if (index < 0 || index >= kBackgroundCount) return art;
  const Theme& t = kThemes[index];
  art.index = index;
  art.title = kTitles[index];
  // Despite its name this gives the bottom centre, computed without a canvas. The rounding to
  // whole pixels has to agree with the picture's, or the layer would sit slightly off.
  auto corner = [](float ppu, Vec2 lo, Vec2 hi) {
    int w = std::max(1, int(std::ceil((hi.x - lo.x) * ppu - 1e-3f)));
    // Part pixels round up: the desert's mid layer is 4.3 units, 206.4 pixels, so it takes 207 and
    // its bottom lies at -4.5125 instead of -4.5. Subtracting 1e-3 stops float noise just above a
    // whole number from adding a row.
    int h = std::max(1, int(std::ceil((hi.y - lo.y) * ppu - 1e-3f)));
    // As the canvas lays its pixels: from the left edge and down from the top.
    return Vec2{lo.x + w / ppu * 0.5f, hi.y - h / ppu};
  };
  // Orders run from -40 to -10 in steps of 10, back to front, and parallax grows from 0 to 1 in
  // the same direction.
  art.layers[0] = {Name(index, "sky"),
                   corner(kSkyPpu, {-kHalfWidth, kViewBottom}, {kHalfWidth, 7.5f}), 0.0f, -40};
  art.layers[1] = {Name(index, "far"),
                   corner(kFarPpu, {-kHalfWidth, kLayerBottom}, {kHalfWidth, t.farTop}), 0.15f,
                   -30};
  art.layers[2] = {Name(index, "mid"),
                   corner(kMidPpu, {-kHalfWidth, kLayerBottom}, {kHalfWidth, t.midTop}), 0.4f, -20};
  art.layers[3] = {Name(index, "near"),
                   corner(kNearPpu, {-kHalfWidth, kViewBottom}, {kHalfWidth, -3.0f}), 1.0f, -10};
  art.platform = Name(index, "platform");
  return art;
}

void DrawBackground(int index, const Sink& sink) {
  if (index < 0 || index >= kBackgroundCount) return;
  const Theme& t = kThemes[index];
  auto layers = std::make_unique<Layers>(t.farTop, t.midTop);
  t.draw(*layers);
  Vec2 at;
  // Each canvas is moved out here, so all painting must be finished first. The positions written
  // to `at` are dropped, since BackgroundLayout supplies them.
  sink(LayerPiece(Name(index, "sky"), std::move(layers->sky), &at));
  sink(LayerPiece(Name(index, "far"), std::move(layers->far), &at));
  sink(LayerPiece(Name(index, "mid"), std::move(layers->mid), &at));
  sink(LayerPiece(Name(index, "near"), std::move(layers->near), &at));
  // A 2.4 x 1.55 box. The origin, on the standing surface, is 1.45 up from the bottom, about 0.94
  // of the height. The piece skips LayerPiece, which would move its pivot to the bottom.
  Canvas p(kPixelsPerUnit, {-1.2f, -1.45f}, {1.2f, 0.1f});
  Platform(p, t.platform, uint32_t(500 + index));
  sink(Finish(Name(index, "platform"), std::move(p)));
}

const BackgroundArt* EnsureBackground(int index) {
  if (index < 0 || index >= kBackgroundCount) return nullptr;
  // Keeps each background for the rest of the run. A std::map doesn't move its elements when
  // others are added, so pointers handed out earlier stay valid.
  static std::map<int, BackgroundArt> drawn;
  auto it = drawn.find(index);
  if (it != drawn.end()) return &it->second;
  auto t0 = std::chrono::steady_clock::now();
  // Draws and registers before the entry is stored, so a background found in the map already has
  // its pictures. Later calls return the same entry, with drawMs still that of the first drawing.
  RegisterPictures([index](const Sink& sink) { DrawBackground(index, sink); });
  BackgroundArt art = BackgroundLayout(index);
  art.drawMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return &drawn.emplace(index, std::move(art)).first->second;
}

}  // namespace content::art
