// Hats (drawn around the skull they sit on), shields (face-on), armours and cloaks (in the
// torso's frame) and the armours' shop icons.
#include <cmath>
#include <string>

#include "content/art/parts.h"

namespace content::art {
namespace {

// Draws the hats, shields, worn armours, cloaks and armour shop icons as layered vector shapes and
// hands each finished picture to a sink. DrawOutfits at the bottom drives it all: for each number
// it makes a fresh canvas, lets one draw function paint on it and emits it under a name ending in
// that number. The draw functions pick a design by switching on the number, and later calls cover
// earlier ones, so the order of statements is the layering. Armour, cloak and icon take their
// colours from ArmorOf, which keeps a set matching, while small helpers such as Scales, Rivets and
// Rim supply surfaces and trim.
constexpr float kPpu = kPixelsPerUnit;
constexpr float kSkull = 0.29f;  // the skull radius the hats wrap

// These colours are shared between the groups, so a change spreads: altering kSteel recolours hats
// 4 and 5, shield 4, and armour 4 together with its icon.
const Color kBronze = Hex(0xd08f3e);
const Color kIron = Hex(0x8d99a8);
const Color kSteel = Hex(0xbac6d4);
const Color kGold = Hex(0xf4c84a);
const Color kRed = Hex(0xd0362e);

// Mail: rows of small ring arcs over an area.
void Mail(Canvas& c, const Shape& area, Color base) {
  // Each ring shows only its lower arc, 200 to 340 degrees through the bottom at 270. The tiles
  // fill the area's bounding box, not its outline, so the clipped fill has to trim them, and
  // shrinking the clip by 0.01 keeps them off the painted edge.
  Shape rings =
      Tiled(Arc({0, 0}, 0.022f, 200, 340, 0.005f), area.lo(), area.hi(), {0.045f, 0.045f}, true);
  c.FillClipped(rings, Grow(area, -0.01f), Darker(base, 0.35f), 0.7f);
  // The highlights must use the same spacing as the rings to stay in step with them. Their arc
  // sits around 90 degrees with its centre raised, so it peaks at 0.012 + 0.016 = 0.028 above the
  // tile's centre, away from the dark arc below.
  Shape shine = Tiled(Arc({0, 0.012f}, 0.016f, 60, 120, 0.004f), area.lo(), area.hi(),
                      {0.045f, 0.045f}, true);
  c.FillClipped(shine, Grow(area, -0.01f), Lighter(base, 0.5f), 0.5f);
  // Taking away a copy shifted along the light direction leaves a strip on the side the copy moved
  // from. That strip is tinted as the shaded edge, and it comes last so that it darkens the rings
  // too.
  c.Tint(Subtract(area, Moved(area, c.lightDir() * 0.08f)), Hex(0x3c2456), 0.3f);
}

// Scales: a warm-to-dark gradient with the lower rim of each scale drawn and lit.
void Scales(Canvas& c, const Shape& area, Color top, Color bottom, float size) {
  // The gradient is tied to the area's own bounds, so the two colours land at its top and bottom
  // whatever its size. This fill covers what was painted there before, which is why callers pass a
  // shrunken area if an edge should stay visible.
  c.Fill(area, Ink::Linear({0, area.hi().y}, top, {0, area.lo().y}, bottom));
  // Rows and columns are closer than a scale's full width of 2 * size, so neighbouring rims
  // overlap with no gaps. A size of 0.055 gives steps of 0.088 across and 0.0605 down.
  Vec2 spacing{size * 1.6f, size * 1.1f};
  Shape rims =
      Tiled(Arc({0, 0}, size, 195, 345, size * 0.12f), area.lo(), area.hi(), spacing, true);
  c.FillClipped(rims, Grow(area, -0.005f), Darker(bottom, 0.45f), 0.95f);
  // The light arc lies inside its rim: its lowest point is at 0.35 - 0.55 = -0.2 sizes, while the
  // dark rim reaches -1.0. Both layers share the spacing, so each light stays with its scale.
  Shape lights = Tiled(Arc({0, size * 0.35f}, size * 0.55f, 210, 330, size * 0.1f), area.lo(),
                       area.hi(), spacing, true);
  c.FillClipped(lights, Grow(area, -0.005f), Lighter(top, 0.45f), 0.7f);
  c.Tint(Subtract(area, Moved(area, c.lightDir() * 0.08f)), Hex(0x3c2456), 0.35f);
}

// Line width is fixed while the depth follows the radius. Nothing is clipped here, so the caller
// must choose points that lie on the piece.
void Rivets(Canvas& c, std::initializer_list<Vec2> at, float r, Color col) {
  for (Vec2 p : at) c.Paint(Circle(p, r), Cel(col).Line(0.01f).Depth(r * 0.6f, r * 0.4f));
}

// The root is the front end; the plume rises to about 0.45 of len and trails towards -x, ending
// len behind the root and 0.1 of len above it. Both helms that use it draw it before the helm, so
// that the helm covers the root.
void Plume(Canvas& c, Vec2 root, Color col, float len) {
  // Feathers flowing back from the crest.
  std::vector<Vec2> spine =
      SmoothOpen({root, root + Vec2{-len * 0.3f, len * 0.45f},
                  root + Vec2{-len * 0.8f, len * 0.42f}, root + Vec2{-len, len * 0.1f}},
                 5);
  std::vector<Shape> segs;
  // Writing i + 1 < size() avoids size() - 1, which would wrap round to a huge unsigned number on
  // an empty list.
  for (size_t i = 0; i + 1 < spine.size(); ++i) {
    // t runs from 0 to just under 1, so the sine swells the starting radius of the segments from
    // 0.05 to about 0.10 in the middle and back. Each segment still narrows to 0.05 at its far
    // end, which gives the edge its feathery steps.
    float t = float(i) / float(spine.size() - 1);
    segs.push_back(Capsule(spine[i], spine[i + 1], 0.05f + 0.05f * std::sin(t * 3.1f), 0.05f));
  }
  // The segments are merged first so that the paint treats them as one silhouette instead of
  // outlining every capsule.
  Shape plume = Union(std::move(segs));
  c.Paint(plume, Cel(col).Depth(0.06f, 0.03f));
  // Barbs are drawn from every second point, leaving out both ends, and are clipped to the plume
  // so that none sticks out.
  for (size_t i = 2; i + 2 < spine.size(); i += 2)
    c.FillClipped(Path({spine[i], spine[i] + Vec2{-0.05f, -0.06f}}, 0.008f), plume,
                  ShadowOf(col, 1.2f), 0.8f);
}

// The origin is the skull's centre and the face looks towards +x; the rig hangs the hat slot on
// the head at its skull point, so moving a hat here shifts it on the fighter. Numbers outside 1 to
// 7 get the crown, which is how 8 reaches it.
void DrawHat(Canvas& c, int n) {
  // The hat radius is 0.29 + 0.04 = 0.33, leaving room around the skull; the dome and several
  // ornaments are placed from it.
  float r = kSkull + 0.04f;
  // The dome over the top of the skull, down to the brow in front and lower at the back.
  auto dome = [&](float grow, float frontY, float backY) {
    // The polygon's lower edge cuts the circle along a slanted line. frontY and backY are its
    // heights at x = 0.6 and -0.6, outside the head, so the cut over the middle is their average:
    // the leather cap's 0.1 and 0.02 give 0.06 at x = 0.
    return Intersect(Circle({0, 0.01f}, r + grow),
                     Poly({{-0.6f, backY}, {0.6f, frontY}, {0.6f, 0.8f}, {-0.6f, 0.8f}}));
  };
  switch (n) {
    case 1: {  // Leather cap with a turned-up brim.
      Shape cap = dome(0.0f, 0.1f, 0.02f);
      c.Paint(cap, Cel(Hex(0x9a6034)).Depth(0.08f, 0.04f).Lift(0.2f));
      c.Stroke(Arc({0, 0.01f}, r - 0.05f, 40, 150, 0.001f), 0.01f, Hex(0x5a3a22), 0.7f);
      // The brim tilts up towards the front like the dome's cut and straddles it: at x = 0 it
      // spans about 0.04 to 0.125 while the cut is at 0.06, so the cap's lower edge is covered.
      Shape brim = Poly({{-0.36f, 0.0f}, {0.36f, 0.08f}, {0.38f, 0.15f}, {-0.34f, 0.1f}}, 0.02f);
      c.Paint(brim, Cel(Hex(0x7a4a28)).Depth(0.03f, 0.015f));
      c.Paint(Ellipse({0.05f, r + 0.03f}, {0.05f, 0.03f}), Cel(Hex(0x7a4a28)).Flat());
      break;
    }
    case 2: {  // Bronze helm with a nose guard.
      Shape helm = dome(0.01f, 0.1f, -0.02f);
      // The nose guard is painted before the helm, which hides its upper part. At x = 0.29 the
      // helm's edge is near 0.07, so only the piece from there down to -0.1 shows.
      c.Paint(Box({0.25f, -0.1f}, {0.33f, 0.16f}, 0.03f), Cel(kBronze).Depth(0.02f, 0.01f));
      c.Paint(helm, Cel(kBronze).Depth(0.09f, 0.05f).Lift(0.25f));
      c.Paint(Poly({{-0.36f, -0.04f}, {0.36f, 0.07f}, {0.37f, 0.14f}, {-0.36f, 0.04f}}, 0.015f),
              Cel(Darker(kBronze, 0.15f)).Depth(0.02f, 0.01f));
      c.Paint(Circle({0.0f, r + 0.04f}, 0.045f), Cel(kBronze).Depth(0.02f, 0.01f));
      Rivets(c, {{-0.22f, 0.03f}, {0.0f, 0.06f}, {0.2f, 0.1f}}, 0.018f, Hex(0xf2c47a));
      break;
    }
    case 3: {  // Iron kettle hat with a wide brim.
      Shape helm = dome(0.0f, 0.08f, 0.04f);
      c.Paint(helm, Cel(kIron).Depth(0.09f, 0.05f).Lift(0.25f));
      // The 6 degree turn lifts the front of the brim, and the rivets below climb from 0.07 to
      // 0.12 to go with it. Change the tilt and the rivet heights together.
      Shape brim = Ellipse({0.02f, 0.07f}, {0.47f, 0.06f}, 6.0f);
      c.Paint(brim, Cel(Darker(kIron, 0.08f)).Depth(0.03f, 0.015f));
      c.Stroke(Arc({0, 0.01f}, r - 0.06f, 30, 160, 0.001f), 0.012f, Lighter(kIron, 0.6f), 0.7f);
      Rivets(c, {{-0.3f, 0.07f}, {-0.1f, 0.08f}, {0.12f, 0.1f}, {0.32f, 0.12f}}, 0.016f,
             Hex(0xd0d8e0));
      break;
    }
    case 4: {  // Steel sallet: a visor over the eyes and a tail over the neck.
      // The dome is cut much lower than on the earlier hats, at -0.16 over the middle, so it comes
      // down over the eyes. Joining the neck tail to it before painting gives a single outline
      // with no seam.
      Shape helm = Union(dome(0.015f, -0.12f, -0.2f),
                         Poly({{-0.34f, 0.0f}, {-0.12f, -0.1f}, {-0.42f, -0.28f}}, 0.02f));
      Plume(c, {-0.02f, r + 0.04f}, kRed, 0.26f);
      c.Paint(helm, Cel(kSteel).Depth(0.09f, 0.05f).Lift(0.25f));
      // The eye slit runs on to x = 0.4, past the helm's radius of 0.345, so the clip decides
      // where it ends. Shrinking the clip by 0.02 keeps the dark fill off the helm's outline.
      c.FillClipped(Poly({{0.1f, 0.04f}, {0.4f, 0.06f}, {0.4f, 0.1f}, {0.1f, 0.08f}}),
                    Grow(helm, -0.02f), Hex(0x1a1420));
      c.Paint(Path({{-0.3f, 0.2f}, {0.0f, 0.34f}, {0.22f, 0.28f}}, 0.018f),
              Cel(Lighter(kSteel, 0.2f)).Line(0.01f).Flat());
      Rivets(c, {{-0.18f, 0.0f}, {0.02f, -0.04f}}, 0.016f, Hex(0xe0e6ee));
      break;
    }
    case 5: {  // Knight's great helm with a red plume and gold trim.
      Shape helm = Box({-0.33f, -0.26f}, {0.35f, 0.36f}, 0.16f);
      Plume(c, {-0.04f, 0.36f}, kRed, 0.36f);
      c.Paint(helm, Cel(kSteel).Depth(0.1f, 0.05f).Lift(0.25f));
      c.FillClipped(Box({0.06f, 0.05f}, {0.4f, 0.1f}, 0.02f), Grow(helm, -0.02f), Hex(0x1a1420));
      // The gold strips are deliberately longer than the helm, -0.3 to 0.4 against -0.26 to 0.36,
      // and the clip trims them flush with its rounded edge.
      c.PaintClipped(Box({0.13f, -0.3f}, {0.19f, 0.4f}), helm, Cel(kGold).Line(0.012f));
      c.PaintClipped(Box({-0.4f, 0.18f}, {0.4f, 0.23f}), helm, Cel(kGold).Line(0.012f));
      for (float y : {-0.06f, -0.13f}) c.Fill(Circle({0.28f, y}, 0.015f), Hex(0x1a1420));
      break;
    }
    case 6: {  // Dragon helm: dark crimson with curling horns.
      Color crimson = Hex(0x9a2430);
      // The large pale horn is drawn first and the smaller, darker one over it. The large tip ends
      // at y = 0.7, and the hat canvas in DrawOutfits stops at 0.72, so there is hardly any room
      // to grow it.
      for (float s : {1.0f, 0.7f}) {
        std::vector<Vec2> horn = SmoothOpen({{-0.06f * s, 0.22f},
                                             {-0.22f, 0.36f + 0.06f * s},
                                             {-0.42f, 0.44f + 0.08f * s},
                                             {-0.5f, 0.6f * s + 0.1f}},
                                            5);
        std::vector<Shape> segs;
        for (size_t i = 0; i + 1 < horn.size(); ++i) {
          float t = float(i) / float(horn.size() - 1);
          // The radius tapers from 0.07 + 0.012 = 0.082 at the root to about 0.012 at the tip. The
          // far radius takes off 1 / size, slightly less than the true step of 1 / (size - 1), so
          // it cannot fall below 0.012.
          segs.push_back(Capsule(horn[i], horn[i + 1], 0.07f * (1 - t) + 0.012f,
                                 0.07f * (1 - t - 1.0f / horn.size()) + 0.012f));
        }
        Color hornColor = s > 0.9f ? Hex(0xf0e2c0) : Hex(0xc8b48a);
        c.Paint(Union(std::move(segs)), Cel(hornColor).Depth(0.04f, 0.02f));
      }
      // The helm comes after the horns so that it hides their roots.
      Shape helm = dome(0.015f, -0.02f, -0.16f);
      c.Paint(helm, Cel(crimson).Depth(0.09f, 0.05f).Lift(0.2f));
      // Spikes along the crest and a gold brow.
      for (int i = 0; i < 4; ++i) {
        // The four spikes stand at 60, 85, 110 and 135 degrees around the dome's own centre at y =
        // 0.01. Their bases lie at radius 0.33, just inside this helm's 0.345, so they join it
        // without a gap, and their tips reach 0.09 further out.
        float a = (60 + i * 25) * engine::kDeg2Rad;
        Vec2 b{std::cos(a) * r, std::sin(a) * r + 0.01f};
        Vec2 t = b + Vec2{std::cos(a), std::sin(a)} * 0.09f;
        c.Paint(Poly({b + Vec2{-0.03f, 0}, t, b + Vec2{0.03f, 0}}),
                Cel(Hex(0x5a1a20)).Line(0.012f));
      }
      // The band straddles the helm's cut edge and is clipped to the helm, so its lower side
      // follows that edge exactly.
      c.PaintClipped(Poly({{-0.5f, -0.2f}, {0.5f, -0.06f}, {0.5f, 0.02f}, {-0.5f, -0.12f}}), helm,
                     Cel(kGold).Line(0.012f));
      c.Paint(Ellipse({0.22f, 0.16f}, {0.04f, 0.03f}), Cel(Hex(0xffb020)).Line(0.01f).Flat());
      break;
    }
    case 7: {  // Holy helm: white and gold with a wing at the side and a soft light.
      // The glow goes down first so that it lies behind the helm and the wing.
      c.Glow({0, 0.1f}, 0.55f, Hex(0xfff0b0, 0.55f));
      Shape helm = dome(0.015f, 0.02f, -0.14f);
      c.Paint(helm, Cel(Hex(0xf4f2ec)).Depth(0.09f, 0.05f).Tones(Hex(0xb8bcd8), Hex(0xffffff)));
      // Wing.
      for (int i = 0; i < 4; ++i) {
        // Each feather starts a little higher, reaches further and rises more steeply than the
        // last. The first tip is at (-0.30, 0.22) and the fourth at (-0.48, 0.58), with each
        // feather drawn over the one below.
        Vec2 root{-0.08f, 0.12f + 0.03f * i};
        Vec2 tip = root + Vec2{-0.22f - 0.06f * i, 0.1f + 0.09f * i};
        c.Paint(Capsule(root, tip, 0.045f, 0.015f),
                Cel(Hex(0xffffff)).Tones(Hex(0xc8cce8), Hex(0xffffff)).Line(0.014f));
      }
      c.PaintClipped(Poly({{-0.5f, -0.16f}, {0.5f, 0.0f}, {0.5f, 0.08f}, {-0.5f, -0.08f}}), helm,
                     Cel(kGold).Line(0.012f));
      c.Paint(Poly({{0.05f, 0.3f}, {0.1f, 0.42f}, {0.15f, 0.3f}, {0.1f, 0.24f}}),
              Cel(kGold).Line(0.012f));
      c.Paint(Circle({0.1f, 0.31f}, 0.025f), Cel(Hex(0x4ab0ff)).Line(0.008f).Flat());
      break;
    }
    default: {  // The king's crown over a velvet cap.
      c.Glow({0, 0.25f}, 0.5f, Hex(0xffe07a, 0.4f));
      Shape cap = dome(0.0f, 0.12f, 0.1f);
      c.Paint(cap, Cel(Hex(0x7a2a9a)).Depth(0.08f, 0.04f));
      // The first two points are the base; after them peaks and dips alternate from front to back.
      std::vector<Vec2> crown{{-0.33f, 0.08f}, {0.34f, 0.14f}, {0.36f, 0.42f},
                              {0.24f, 0.3f},   {0.14f, 0.5f},  {0.03f, 0.32f},
                              {-0.08f, 0.52f}, {-0.18f, 0.3f}, {-0.3f, 0.44f}};
      Shape band = Poly(crown, 0.012f);
      c.Paint(band, Cel(kGold).Depth(0.06f, 0.035f).Lift(0.2f));
      // These are the crown's four peaks written out again, so a peak moved in the outline must be
      // moved here as well or its ball will float free.
      for (Vec2 p :
           {Vec2{0.36f, 0.42f}, Vec2{0.14f, 0.5f}, Vec2{-0.08f, 0.52f}, Vec2{-0.3f, 0.44f}})
        c.Paint(Circle(p, 0.03f), Cel(Lighter(kGold, 0.4f)).Line(0.01f).Flat());
      c.PaintClipped(Poly({{-0.5f, 0.06f}, {0.5f, 0.12f}, {0.5f, 0.2f}, {-0.5f, 0.14f}}), band,
                     Cel(Darker(kGold, 0.12f)).Line(0.01f));
      Color gems[] = {Hex(0xe8304a), Hex(0x3ab0ff), Hex(0x4ae070)};
      // The gems step 0.22 back to front and rise 0.02 each time, going with the tilt of the band
      // beneath them.
      for (int i = 0; i < 3; ++i)
        c.Paint(Ellipse({-0.2f + 0.22f * i, 0.12f + 0.02f * i}, {0.035f, 0.028f}),
                Cel(gems[i]).Line(0.01f).Depth(0.012f, 0.01f));
      break;
    }
  }
}

// ------------------------------------------------------------------------------------------
// Shields, face-on; centre at the pivot.

Shape Heater(float w, float h) {
  // Flat top, straight sides, curving to a point.
  std::vector<Vec2> pts{{-w, h * 0.5f}, {w, h * 0.5f}, {w, 0.05f}};
  // The sides are straight from h / 2 down to 0.05, and the curve then runs to the point at -h /
  // 2. The height must stay above 0.1 or the top would fall below the place where the curve
  // starts.
  std::vector<Vec2> right = SmoothOpen({{w, 0.05f}, {w * 0.8f, -h * 0.25f}, {0, -h * 0.5f}}, 6);
  // The first point of the curve is already the last one in the list, so it is skipped to avoid a
  // duplicate corner. The left side below does the same at the tip.
  pts.insert(pts.end(), right.begin() + 1, right.end());
  std::vector<Vec2> left = SmoothOpen({{0, -h * 0.5f}, {-w * 0.8f, -h * 0.25f}, {-w, 0.05f}}, 6);
  pts.insert(pts.end(), left.begin() + 1, left.end());
  return Poly(pts, 0.02f);
}

Shape Kite(float w, float h) {
  // The points mirror each other left and right, so change them in pairs. The widest pair is at
  // 0.2 of the height: a height of 0.9 puts it at y = 0.18, with the ends at 0.45 and -0.45.
  return Blob({{0, h * 0.5f},
               {w * 0.8f, h * 0.42f},
               {w, h * 0.2f},
               {w * 0.5f, -h * 0.2f},
               {0, -h * 0.5f},
               {-w * 0.5f, -h * 0.2f},
               {-w, h * 0.2f},
               {-w * 0.8f, h * 0.42f}},
              6);
}

// Only the ring between the shape and its copy shrunk by width is painted. It is called after the
// field and its bands so that it covers their ends at the edge.
void Rim(Canvas& c, const Shape& s, Color col, float width) {
  c.Paint(Subtract(s, Grow(s, -width)), Cel(col).Depth(width * 0.6f, width * 0.35f).Line(0.02f));
}

// Shields are centred on the origin. Numbers outside 1 to 7 get the king's shield, which
// DrawOutfits asks for with 8.
void DrawShield(Canvas& c, int n) {
  switch (n) {
    case 1: {  // Round wooden planks with an iron rim and boss.
      Shape s = Circle({0, 0}, 0.36f);
      c.Paint(s, Cel(Hex(0xb07a44)).Depth(0.1f, 0.05f));
      // Three narrow grooves split the disc into four planks; they overshoot it and are clipped to
      // its circle.
      for (float x : {-0.18f, 0.0f, 0.18f})
        c.FillClipped(Box({x - 0.008f, -0.4f}, {x + 0.008f, 0.4f}), s, Hex(0x6a4428), 0.9f);
      c.FillClipped(Box({-0.4f, 0.1f}, {0.4f, 0.16f}), s, Hex(0x6a4a3a), 0.9f);
      c.FillClipped(Box({-0.4f, -0.16f}, {0.4f, -0.1f}), s, Hex(0x6a4a3a), 0.9f);
      Rim(c, s, kIron, 0.045f);
      c.Paint(Circle({0, 0}, 0.09f), Cel(kIron).Depth(0.04f, 0.025f));
      break;
    }
    case 2: {  // Round bronze with a ring of rivets.
      Shape s = Circle({0, 0}, 0.38f);
      c.Paint(s, Cel(kBronze).Depth(0.11f, 0.06f).Lift(0.2f));
      c.Stroke(Circle({0, 0}, 0.25f), 0.02f, Darker(kBronze, 0.3f), 0.8f);
      Rim(c, s, Darker(kBronze, 0.12f), 0.045f);
      for (int i = 0; i < 8; ++i) {
        // The 22.5 degree offset puts the eight rivets between the main axes. At radius 0.31 they
        // reach 0.328, which fits between the inner ring at 0.25 and the rim, whose inner edge is
        // at 0.38 - 0.045 = 0.335.
        Vec2 p = Vec2::FromAngleDeg(i * 45.0f + 22.5f) * 0.31f;
        c.Paint(Circle(p, 0.018f), Cel(Hex(0xf4d08a)).Line(0.01f).Flat());
      }
      c.Paint(Circle({0, 0}, 0.11f), Cel(kBronze).Depth(0.05f, 0.03f));
      c.Fill(Circle({-0.035f, 0.035f}, 0.025f), Hex(0xffffff), 0.6f);
      break;
    }
    case 3: {  // Iron heater with a cross band.
      Shape s = c.Bake(Heater(0.32f, 0.8f), 0.06f);
      c.Paint(s, Cel(kIron).Depth(0.11f, 0.05f).Lift(0.2f));
      c.FillClipped(Box({-0.05f, -0.5f}, {0.05f, 0.5f}), s, Hex(0x6a7482));
      c.FillClipped(Box({-0.5f, 0.1f}, {0.5f, 0.18f}), s, Hex(0x6a7482));
      Rim(c, s, Darker(kIron, 0.15f), 0.04f);
      Rivets(c, {{-0.24f, 0.32f}, {0.24f, 0.32f}, {0, 0.14f}}, 0.02f, Hex(0xd0d8e0));
      break;
    }
    case 4: {  // Steel kite with a blue stripe.
      Shape s = c.Bake(Kite(0.32f, 0.9f), 0.06f);
      c.Paint(s, Cel(kSteel).Depth(0.11f, 0.05f).Lift(0.2f));
      // The bar is 1.2 long, more than the shield's 0.9 height, so it still crosses from edge to
      // edge after the turn and the clip.
      c.PaintClipped(Rotated(Box({-0.6f, -0.06f}, {0.6f, 0.06f}), -35), s,
                     Cel(Hex(0x3a6ac8)).Line(0.014f));
      Rim(c, s, Darker(kSteel, 0.2f), 0.035f);
      c.Paint(Circle({0, 0.05f}, 0.06f), Cel(kGold).Line(0.014f).Depth(0.03f, 0.015f));
      break;
    }
    case 5: {  // Knight's heater: blue field, gold cross and rim.
      Shape s = c.Bake(Heater(0.33f, 0.86f), 0.06f);
      c.Paint(s, Cel(Hex(0x2f5fc0)).Depth(0.11f, 0.05f).Lift(0.25f));
      // The two bars are merged so that no outline cuts through the middle of the cross.
      Shape cross = Union(Box({-0.045f, -0.32f}, {0.045f, 0.3f}, 0.01f),
                          Box({-0.22f, 0.06f}, {0.22f, 0.15f}, 0.01f));
      c.PaintClipped(cross, s, Cel(kGold).Line(0.014f).Depth(0.02f, 0.012f));
      Rim(c, s, kGold, 0.04f);
      break;
    }
    case 6: {  // Dragon scales on a red kite with a gold rim.
      Shape s = c.Bake(Kite(0.34f, 0.92f), 0.06f);
      c.Paint(s, Cel(Hex(0xb02a2a)).Depth(0.1f, 0.05f));
      // The scales stop 0.03 inside the edge and the rim is 0.035 wide, so the rim hides the plain
      // red margin. Keep the rim the wider of the two.
      Scales(c, Grow(s, -0.03f), Hex(0xd8463a), Hex(0x8a1a22), 0.055f);
      Rim(c, s, kGold, 0.035f);
      c.Paint(Ellipse({0, 0.06f}, {0.08f, 0.06f}),
              Cel(Hex(0xffc020)).Line(0.014f).Depth(0.02f, 0.01f));
      c.Fill(Ellipse({0, 0.06f}, {0.018f, 0.05f}), Hex(0x1a0a0a));
      break;
    }
    case 7: {  // Holy shield: white and gold with a sun.
      Shape s = c.Bake(Heater(0.34f, 0.9f), 0.1f);
      c.Aura(s, 0.08f, Hex(0xfff0a0, 0.5f));
      c.Paint(s, Cel(Hex(0xf6f4ee)).Depth(0.1f, 0.05f).Tones(Hex(0xc4c4dc), Hex(0xffffff)));
      for (int i = 0; i < 12; ++i) {
        // The twelve rays point along d, with n at right angles giving the half width of 0.03;
        // inside this loop n is that vector and not the shield's number. Each ray starts at 0.1,
        // the radius of the disc painted afterwards, so the disc meets their bases.
        Vec2 d = Vec2::FromAngleDeg(i * 30.0f);
        Vec2 n{-d.y, d.x};
        c.PaintClipped(Poly({d * 0.1f + n * 0.03f, d * 0.24f, d * 0.1f - n * 0.03f}), s,
                       Cel(kGold).Line(0.01f).Flat());
      }
      c.Paint(Circle({0, 0}, 0.1f), Cel(kGold).Depth(0.04f, 0.025f));
      Rim(c, s, kGold, 0.04f);
      break;
    }
    default: {  // The king's shield: purple and gold with a crown and gems.
      Shape s = c.Bake(Heater(0.36f, 0.95f), 0.1f);
      c.Aura(s, 0.08f, Hex(0xffd870, 0.45f));
      c.Paint(s, Cel(Hex(0x6a2aa0)).Depth(0.11f, 0.05f).Lift(0.2f));
      // This darkens the left half only. The line width of 0 keeps an outline from running down
      // the middle where the box ends.
      c.PaintClipped(Box({-0.5f, -0.6f}, {0.0f, 0.6f}), s, Cel(Hex(0x5a2288)).Line(0).Flat());
      Shape crown = Poly({{-0.16f, -0.02f},
                          {0.16f, -0.02f},
                          {0.18f, 0.18f},
                          {0.09f, 0.09f},
                          {0, 0.22f},
                          {-0.09f, 0.09f},
                          {-0.18f, 0.18f}},
                         0.01f);
      c.Paint(crown, Cel(kGold).Line(0.014f).Depth(0.03f, 0.015f));
      Rim(c, s, kGold, 0.045f);
      Color gems[] = {Hex(0xe8304a), Hex(0x3ab0ff), Hex(0x4ae070)};
      // Positions and colours are matched by index, and the loop is fixed at three, so extend both
      // arrays and the loop together.
      Vec2 at[] = {{0, 0.36f}, {-0.22f, -0.1f}, {0.22f, -0.1f}};
      for (int i = 0; i < 3; ++i)
        c.Paint(Circle(at[i], 0.04f), Cel(gems[i]).Line(0.012f).Depth(0.015f, 0.01f));
      c.Paint(Ellipse({0, -0.24f}, {0.05f, 0.07f}),
              Cel(Hex(0xe8304a)).Line(0.012f).Depth(0.02f, 0.012f));
      break;
    }
  }
}

// ------------------------------------------------------------------------------------------
// Armours and cloaks in the torso's frame (pivot at the hip).

Shape TorsoShape() {
  // The front is towards +x and bulges slightly more than the back. The rig places the armour slot
  // at the torso's own origin without any turn, so these points must agree with the torso
  // picture's coordinates.
  return Blob({{-0.2f, -0.12f},
               {0.2f, -0.12f},
               {0.24f, 0.1f},
               {0.25f, 0.4f},
               {0.2f, 0.58f},
               {0.04f, 0.66f},
               {-0.14f, 0.62f},
               {-0.21f, 0.46f},
               {-0.22f, 0.1f}});
}

// ArmorOf fills this by position, so the field order matters. The worn armour reads main and trim,
// the cloak reads cloak and lining, and the icon uses all four.
struct ArmorStyle {
  Color main, trim, cloak, lining;
};

// Here the default stands for set 6, while in DrawArmor's switch it stands for the dragon scales
// of set 5. A new number needs its own case in both.
ArmorStyle ArmorOf(int n) {
  switch (n) {
    case 1:
      return {Hex(0x9a6236), Hex(0x6a3e22), Hex(0x7a5a3a), Hex(0xc8a070)};
    case 2:
      return {Hex(0x9aa4b0), Hex(0x6a4a30), Hex(0x4a6a4a), Hex(0x8aa07a)};
    case 3:
      return {kIron, Hex(0x5a3a2a), Hex(0x2f3f6a), Hex(0x6a7ab0)};
    case 4:
      return {kSteel, kGold, Hex(0x2f5fc0), Hex(0xe8e0c8)};
    case 5:
      return {Hex(0xc0302a), kGold, Hex(0x8a1a22), Hex(0x2a1414)};
    default:
      return {kGold, Hex(0x7a2a9a), Hex(0x6a2aa0), Hex(0xf4efe6)};
  }
}

void DrawArmor(Canvas& c, int n) {
  ArmorStyle a = ArmorOf(n);
  // The outline is grown by 0.018 so that the armour covers the torso's edge. The garments below
  // are cut out of this shape, which keeps them all fitting the body.
  Shape body = c.Bake(Grow(TorsoShape(), 0.018f), 0.05f);
  switch (n) {
    case 1: {  // Leather vest, stitched.
      // The box cuts the vest off at y = 0.02, leaving the hips bare, while the mail and scale
      // shirts run down to the bottom of the body.
      Shape vest = Intersect(body, Box({-0.5f, 0.02f}, {0.5f, 0.8f}));
      c.Paint(vest, Cel(a.main).Depth(0.1f, 0.045f).Lift(0.2f));
      c.FillClipped(Poly({{0.08f, 0.7f}, {0.2f, 0.7f}, {0.16f, 0.0f}, {0.1f, 0.0f}}), vest,
                    Hex(0x5a3a22), 0.9f);
      c.Stroke(Grow(vest, -0.035f), 0.01f, Lighter(a.main, 0.35f), 0.6f);
      for (float y : {0.16f, 0.3f, 0.44f})
        c.Paint(Box({0.09f, y}, {0.19f, y + 0.03f}, 0.01f), Cel(Hex(0xe0b060)).Line(0.01f).Flat());
      break;
    }
    case 2: {  // Mail shirt.
      Shape mail = c.Bake(Intersect(body, Box({-0.5f, -0.2f}, {0.5f, 0.8f})), 0.05f);
      c.Paint(mail, Cel(a.main).Depth(0.1f, 0.045f));
      // The rings go over the painted base and the belt follows, so that no ring shows across the
      // belt.
      Mail(c, mail, a.main);
      c.PaintClipped(Box({-0.5f, -0.01f}, {0.5f, 0.07f}), mail, Cel(a.trim).Line(0.014f));
      break;
    }
    case 3:
    case 4:
    case 6: {  // Plate: a breastplate with faulds below.
      // Breastplate and faulds meet at y = 0.14. The faulds are painted first so that the plate's
      // lower edge lies on top of them.
      Shape plate = Intersect(body, Box({-0.5f, 0.14f}, {0.5f, 0.8f}));
      Shape faulds = Intersect(body, Box({-0.5f, -0.16f}, {0.5f, 0.14f}));
      if (n == 4) c.Paint(faulds, Cel(Hex(0x2f5fc0)).Depth(0.06f, 0.03f));
      // The test on n is in the loop condition, so armour 4 draws no bands and keeps the blue
      // skirt painted just above. The others get bands 0.09 high every 0.1, starting at 0.06,
      // -0.04 and -0.14, each a shade darker; the first reaches 0.15 and is clipped at 0.14.
      for (int i = 0; i < 3 && n != 4; ++i)
        c.PaintClipped(Box({-0.5f, 0.06f - i * 0.1f}, {0.5f, 0.15f - i * 0.1f}, 0.01f), faulds,
                       Cel(Darker(a.main, 0.08f * i)).Depth(0.03f, 0.015f).Line(0.014f));
      c.Paint(plate, Cel(a.main).Depth(0.12f, 0.055f).Lift(0.3f));
      c.Fill(Ellipse({0.1f, 0.42f}, {0.05f, 0.13f}, -10.0f), Hex(0xffffff), 0.4f);
      c.PaintClipped(Subtract(plate, Grow(plate, -0.03f)), plate, Cel(a.trim).Line(0.01f).Flat());
      if (n == 6) {
        c.Paint(Ellipse({0.05f, 0.4f}, {0.06f, 0.075f}),
                Cel(Hex(0x9a3ae0)).Line(0.014f).Depth(0.03f, 0.02f));
        c.Fill(Circle({0.035f, 0.42f}, 0.016f), Hex(0xffffff), 0.9f);
        c.PaintClipped(Box({-0.5f, -0.16f}, {0.5f, -0.1f}), faulds,
                       Cel(Hex(0x7a2a9a)).Line(0.012f));
      }
      if (n == 4)
        c.PaintClipped(Box({-0.5f, -0.16f}, {0.5f, -0.1f}), faulds, Cel(kGold).Line(0.012f));
      Rivets(c, {{-0.14f, 0.2f}, {0.0f, 0.19f}, {0.16f, 0.2f}}, 0.016f,
             n == 3 ? Hex(0xd0d8e0) : kGold);
      break;
    }
    default: {  // Dragon scale.
      Shape mail = c.Bake(Intersect(body, Box({-0.5f, -0.2f}, {0.5f, 0.8f})), 0.05f);
      c.Paint(mail, Cel(Hex(0x8a1a22)).Depth(0.1f, 0.045f));
      // Shrinking the area by 0.012 leaves the edge of the base coat visible around the scales.
      Scales(c, Grow(mail, -0.012f), Hex(0xe0503a), Hex(0x9a1e24), 0.045f);
      Shape collar = Intersect(body, Ellipse({0.02f, 0.64f}, {0.28f, 0.1f}));
      c.Paint(collar, Cel(kGold).Depth(0.03f, 0.015f));
      c.PaintClipped(Box({-0.5f, -0.01f}, {0.5f, 0.07f}), mail, Cel(kGold).Line(0.014f));
      break;
    }
  }
}

// The cloak shares the torso's frame and trails towards -x. The rig gives its slot drawing order
// 2, below every other part, so only what spreads beyond the body is seen.
void DrawCloak(Canvas& c, int n) {
  ArmorStyle a = ArmorOf(n);
  // Hanging from the shoulders and flowing back.
  std::vector<Vec2> outline{{0.08f, 0.66f},   {-0.12f, 0.68f},  {-0.26f, 0.5f},   {-0.36f, 0.0f},
                            {-0.46f, -0.58f}, {-0.36f, -0.66f}, {-0.26f, -0.58f}, {-0.16f, -0.66f},
                            {-0.04f, -0.56f}, {0.06f, -0.3f},   {0.12f, 0.3f}};
  // The outline's lower points alternate between about -0.58 and -0.66, which makes the hem wavy.
  Shape cloak = c.Bake(Blob(outline, 6), 0.08f);
  c.Paint(cloak, Cel(a.cloak).Depth(0.12f, 0.05f).Lift(0.15f));
  // The lining shows along the front edge, folds down the back.
  c.PaintClipped(Poly({{0.02f, -0.7f}, {0.2f, -0.7f}, {0.2f, 0.4f}, {0.08f, 0.4f}}), cloak,
                 Cel(a.lining).Line(0.012f).Depth(0.03f, 0.015f));
  for (float x : {-0.2f, -0.32f})
    c.FillClipped(Path({{x + 0.08f, 0.3f}, {x, -0.2f}, {x - 0.04f, -0.6f}}, 0.014f), cloak,
                  ShadowOf(a.cloak, 1.2f), 0.7f);
  // Subtracting the cloak raised by 0.05 leaves a strip along its downward edges, so the trim
  // follows the wavy hem by itself. Sets 4 and 5 use the lining colour, set 6 gold.
  if (n >= 4)
    c.PaintClipped(Subtract(cloak, Moved(cloak, {0.0f, 0.05f})), cloak,
                   Cel(n == 6 ? kGold : a.lining).Line(0.01f).Flat());
  if (n == 6)
    c.Paint(Blob({{-0.22f, 0.52f}, {-0.1f, 0.72f}, {0.1f, 0.7f}, {0.12f, 0.56f}, {-0.1f, 0.5f}}),
            Cel(Hex(0xf4efe6)).Depth(0.05f, 0.025f));  // ermine collar
}

// The shop icon: the armour seen from the front over its cloak.
void DrawArmorIcon(Canvas& c, int n) {
  ArmorStyle a = ArmorOf(n);
  // The cape is symmetric because the icon is a front view, unlike the worn cloak.
  Shape cape = c.Bake(Blob({{-0.3f, 0.32f},
                            {0.3f, 0.32f},
                            {0.4f, -0.1f},
                            {0.44f, -0.44f},
                            {0.2f, -0.4f},
                            {0.0f, -0.46f},
                            {-0.2f, -0.4f},
                            {-0.44f, -0.44f},
                            {-0.4f, -0.1f}},
                           6),
                      0.06f);
  c.Paint(cape, Cel(a.cloak).Depth(0.1f, 0.05f));
  // The box spans the cape's full height but only 0.36 to each side, so what remains are the two
  // outer corners, painted as turned-out lining.
  c.PaintClipped(Subtract(cape, Grow(Box({-0.36f, -0.6f}, {0.36f, 0.4f}), 0.0f)), cape,
                 Cel(a.lining).Line(0.01f));
  std::vector<Vec2> half{{0.0f, 0.27f},  {0.1f, 0.29f},   {0.16f, 0.36f},
                         {0.33f, 0.31f}, {0.36f, 0.16f},  {0.26f, 0.08f},
                         {0.23f, -0.2f}, {0.25f, -0.38f}, {0.0f, -0.4f}};
  std::vector<Vec2> pts = half;
  // Mirrors the right half back up the left side. The first and last points lie on the axis at x =
  // 0 and are skipped so they do not appear twice: 9 points plus 7 mirrored ones make 16. The
  // index is signed because it counts down.
  for (int i = int(half.size()) - 2; i >= 1; --i) pts.push_back({-half[i].x, half[i].y});
  Shape body = c.Bake(Poly(pts, 0.03f), 0.05f);
  // This grouping must match the plate cases in DrawArmor, or the icon will show a different kind
  // of armour from the one worn.
  bool plate = n == 3 || n == 4 || n == 6;
  Color main = n == 5 ? Hex(0xc0302a) : a.main;
  c.Paint(body, Cel(main).Depth(0.11f, 0.05f).Lift(0.25f));
  // Only leather, mail and scales are finished here; the plate sets fall through to the block
  // after the switch.
  switch (n) {
    case 1:
      c.FillClipped(Box({-0.015f, -0.45f}, {0.015f, 0.3f}), body, Hex(0x5a3a22));
      for (float y : {0.16f, 0.04f, -0.08f, -0.2f})
        c.Stroke(Path({{-0.06f, y}, {0.06f, y - 0.05f}}, 0.001f), 0.012f, Hex(0xe0b060));
      c.Stroke(Grow(body, -0.045f), 0.012f, Lighter(main, 0.35f), 0.6f);
      break;
    case 2:
      Mail(c, body, main);
      c.PaintClipped(Box({-0.5f, -0.2f}, {0.5f, -0.12f}), body, Cel(a.trim).Line(0.012f));
      break;
    case 5:
      Scales(c, Grow(body, -0.012f), Hex(0xe0503a), Hex(0x9a1e24), 0.045f);
      c.PaintClipped(Box({-0.5f, -0.22f}, {0.5f, -0.15f}), body, Cel(kGold).Line(0.012f));
      break;
    default:
      break;
  }
  if (plate) {
    c.FillClipped(Box({-0.012f, -0.45f}, {0.012f, 0.3f}), body, Darker(main, 0.2f), 0.7f);
    c.Fill(Ellipse({-0.1f, 0.1f}, {0.045f, 0.12f}), Hex(0xffffff), 0.45f);
    // The blue skirt starts at -0.12 and the belt painted next spans -0.16 to -0.1, so the belt
    // hides the skirt's upper edge.
    if (n == 4)
      c.PaintClipped(Box({-0.5f, -0.5f}, {0.5f, -0.12f}), body, Cel(Hex(0x2f5fc0)).Line(0.012f));
    c.PaintClipped(Box({-0.5f, -0.16f}, {0.5f, -0.1f}), body, Cel(a.trim).Line(0.012f));
    // The sign flips both the position and the turn, so one set of numbers gives mirrored shoulder
    // pads. The trim ellipse sits 0.05 lower and is clipped to the pad, which leaves a band along
    // its lower part.
    for (float s : {-1.0f, 1.0f}) {
      Shape pad = Ellipse({s * 0.3f, 0.24f}, {0.12f, 0.1f}, s * -20.0f);
      c.Paint(pad, Cel(main).Depth(0.05f, 0.025f).Lift(0.2f));
      c.PaintClipped(Ellipse({s * 0.3f, 0.19f}, {0.14f, 0.04f}, s * -20.0f), pad,
                     Cel(a.trim).Line(0.01f));
    }
    if (n == 6) {
      c.Paint(Ellipse({0, 0.08f}, {0.07f, 0.085f}),
              Cel(Hex(0x9a3ae0)).Line(0.014f).Depth(0.03f, 0.02f));
      c.Fill(Circle({-0.02f, 0.11f}, 0.018f), Hex(0xffffff), 0.9f);
    }
  }
  // The neck opening comes last because the centre seams run up to y = 0.3 and would otherwise
  // show across it.
  c.Paint(Ellipse({0, 0.3f}, {0.1f, 0.035f}), Cel(Darker(a.lining, 0.5f)).Line(0.012f).Flat());
}

}  // namespace

void DrawOutfits(const Sink& sink) {
  DrawOutfitIcons(sink, kPpu, "Items/");
  for (int n = 1; n <= 6; ++n) {
    {
      Canvas c(kPpu, {-0.33f, -0.22f}, {0.33f, 0.76f});
      DrawArmor(c, n);
      Emit(sink, "Outfits/armor_" + std::to_string(n), std::move(c));
    }
    {
      Canvas c(kPpu, {-0.52f, -0.74f}, {0.22f, 0.76f});
      DrawCloak(c, n);
      Emit(sink, "Outfits/cloak_" + std::to_string(n), std::move(c));
    }
  }
}

void DrawOutfitIcons(const Sink& sink, float ppu, const std::string& prefix) {
  for (int n = 1; n <= 8; ++n) {
    Canvas c(ppu, {-0.56f, -0.34f}, {0.56f, 0.72f});
    DrawHat(c, n);
    Emit(sink, prefix + "hat_" + std::to_string(n), std::move(c));
  }
  for (int n = 1; n <= 8; ++n) {
    Canvas c(ppu, {-0.46f, -0.53f}, {0.46f, 0.53f});
    DrawShield(c, n);
    Emit(sink, prefix + "shield_" + std::to_string(n), std::move(c));
  }
  for (int n = 1; n <= 6; ++n) {
    Canvas c(ppu, {-0.5f, -0.5f}, {0.5f, 0.5f});
    DrawArmorIcon(c, n);
    Emit(sink, prefix + "armor_" + std::to_string(n), std::move(c));
  }
}

}  // namespace content::art
