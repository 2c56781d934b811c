// Bows (the player's and the enemy archers' weapons), the soldiers' hand weapons and one arrow
// per bow.
#include <cmath>
#include <string>

#include "content/art/parts.h"

namespace content::art {
namespace {

// The one scale for bows, hand weapons and arrows, so their sizes in units can be compared
// directly.
constexpr float kPpu = kPixelsPerUnit;

// Selects the limb ends in TipShape, the arrow's colours in ArrowOf and its head outline in
// DrawArrow. None of these switches has a default, so a new value needs a case in each; without
// one in DrawArrow the head would stay an empty-constructed shape.
enum class Tip { nock, bone, iron, gold, crystal, flame, leaf, bolt, horn, wing };
// Ornament along the limbs, drawn by the second switch in DrawBow's flow. ArrowOf also reads
// tassel and leaves to tell apart bows that share a tip kind, and scales adds an eye at the grip.
enum class Deco {
  none,
  wraps,
  rings,
  feather,
  rivets,
  tassel,
  frost,
  gems,
  embers,
  leaves,
  bolts,
  scales,
  halo
};

// Everything that sets one bow apart from another; the drawing functions below take the rest from
// fixed proportions. Rows are filled by position, so a field added in the middle would shift the
// values after it.
struct BowStyle {
  // Used for two pieces, the bow under Items/ and its arrow under Arrows/.
  std::string name;
  // Full height from tip to tip, how far the tips lie behind the grip, the strength of the forward
  // curl (0 for none), and the limb's radius at the grip, which also scales the grip and many
  // ornaments.
  float height, depth, recurve, thick;
  Color wood, grip, tip, string;
  Tip tipKind;
  Deco deco;
  Color glow = Hex(0, 0);  // a soft aura behind the bow (alpha 0: none)
  // With alpha 0 the bow has neither the stone nor the two bands around the ends of the grip.
  Color gem = Hex(0, 0);
  // Stronger contrast in the limbs and a brighter shine line; for iron tips it also changes the
  // arrow's shaft and feathers.
  bool metal = false;
};

// Builds the table anew on each call. Height, depth and thickness rise from row to row. A row that
// needs only the last field still has to spell out the two colours before it, as weapon_6 does
// with two clear ones.
std::vector<BowStyle> Bows() {
  return {
      {"weapon_defaul", 1.30f, 0.32f, 0.00f, 0.046f, Hex(0xc98a4b), Hex(0x7a4a2a), Hex(0x5a3a22),
       Hex(0xf4ecd8), Tip::nock, Deco::none},
      {"weapon_2", 1.33f, 0.33f, 0.10f, 0.048f, Hex(0xb8793e), Hex(0x5e3a26), Hex(0x5a3a22),
       Hex(0xf4ecd8), Tip::nock, Deco::wraps},
      {"weapon_3", 1.36f, 0.34f, 0.35f, 0.050f, Hex(0xa4582e), Hex(0x4a2e20), Hex(0xf2e6c8),
       Hex(0xf4ecd8), Tip::bone, Deco::wraps},
      {"weapon_4", 1.39f, 0.35f, 0.45f, 0.052f, Hex(0x6a3e26), Hex(0x3a2a24), Hex(0xa8b2be),
       Hex(0xe8e4dc), Tip::iron, Deco::rings},
      {"weapon_5", 1.42f, 0.36f, 0.30f, 0.054f, Hex(0x5f8f3a), Hex(0x6a4426), Hex(0xd8c08a),
       Hex(0xf4ecd8), Tip::leaf, Deco::feather},
      {"weapon_6", 1.45f, 0.37f, 0.50f, 0.056f, Hex(0x8d9cb0), Hex(0xb8862e), Hex(0xd6a84a),
       Hex(0xe8eef4), Tip::iron, Deco::rivets, Hex(0, 0), Hex(0, 0), true},
      {"weapon_7", 1.47f, 0.38f, 0.60f, 0.058f, Hex(0xc8302a), Hex(0x2a1a1a), Hex(0xf2c544),
       Hex(0xfff0d0), Tip::gold, Deco::tassel},
      {"weapon_8", 1.49f, 0.39f, 0.40f, 0.060f, Hex(0x8fe0f4), Hex(0x3a6aa8), Hex(0xe8ffff),
       Hex(0xe8ffff), Tip::crystal, Deco::frost, Hex(0x8ae8ff, 0.4f), Hex(0xbff4ff), true},
      {"weapon_9", 1.51f, 0.40f, 0.55f, 0.062f, Hex(0xf2c040), Hex(0x7a2a6a), Hex(0xfff0a8),
       Hex(0xfff6e0), Tip::gold, Deco::gems, Hex(0xffe080, 0.35f), Hex(0xe8304a), true},
      {"weapon_10", 1.53f, 0.41f, 0.60f, 0.063f, Hex(0xe0501e), Hex(0x3a1a14), Hex(0xffc23a),
       Hex(0xffe0a0), Tip::flame, Deco::embers, Hex(0xff7a20, 0.45f), Hex(0xffd23a), true},
      {"weapon_11", 1.55f, 0.42f, 0.50f, 0.064f, Hex(0x4fae4a), Hex(0x8a5a2a), Hex(0xf2d66a),
       Hex(0xeaffd8), Tip::leaf, Deco::leaves, Hex(0x9aff7a, 0.4f), Hex(0x7affd0), true},
      {"weapon_12", 1.57f, 0.43f, 0.60f, 0.065f, Hex(0x5a3a9a), Hex(0x20182e), Hex(0xffe04a),
       Hex(0xe8dcff), Tip::bolt, Deco::bolts, Hex(0xa07aff, 0.45f), Hex(0x7ad0ff), true},
      {"weapon_13", 1.60f, 0.44f, 0.70f, 0.067f, Hex(0x8a1e22), Hex(0x2a1414), Hex(0xf2c544),
       Hex(0xffe8c8), Tip::horn, Deco::scales, Hex(0xff4a2a, 0.4f), Hex(0xffb020), true},
      {"weapon_14", 1.62f, 0.46f, 0.70f, 0.070f, Hex(0xf6f2e6), Hex(0x3a5aa8), Hex(0xf6cf52),
       Hex(0xfff8e0), Tip::wing, Deco::halo, Hex(0xfff0a0, 0.5f), Hex(0x4ab0ff), true},
  };
}

// The limb's centre line at t in -1..1 (grip at t = 0): x bulges to the right, the tips come
// back to the string and curl forward on a recurve.
Vec2 LimbPoint(const BowStyle& b, float t) {
  float a = std::fabs(t);
  // An arc scaled so that x is 0 at the grip and -depth at the tips: for a = 1 the root is 0.2,
  // and (1 - 0.2) / 0.8 = 1. The factor 0.96 in place of 1 keeps the slope finite at the tips. The
  // root needs t within its range; just beyond 1.02 it would be taken of a negative number.
  float x = -b.depth * (1.0f - std::sqrt(1.0f - 0.96f * a * a)) / 0.8f;
  // Zero up to 72% of the limb, then rising to 1 at the tip. It is squared where it is used, so
  // the curl sets in without a kink: a = 0.86 gives 0.5, and squared 0.25.
  float curl = std::max(0.0f, (a - 0.72f) / 0.28f);
  // For weapon_3 this moves the tip forward by 0.35 * 0.34 * 0.55, about 0.065, from x = -0.34 to
  // about -0.275.
  x += b.recurve * b.depth * curl * curl * 0.55f;
  // The curl also draws the tip a little towards the grip. Taking the sign from t shortens both
  // ends equally.
  return {x, t * b.height * 0.5f - std::copysign(curl * curl * b.recurve * 0.03f, t)};
}

Shape Limbs(const BowStyle& b, float grow = 0) {
  // One tapering stroke from tip to tip, thickest at the grip.
  std::vector<Vec2> pts;
  std::vector<float> radii;
  const int n = 14;
  for (int i = -n; i <= n; ++i) {
    // The cast keeps the division in floating point; with two integers t would be 0 for every
    // point but the two ends.
    float t = float(i) / n;
    pts.push_back(LimbPoint(b, t));
    // The radius falls from the full thickness at the grip to 45% of it at the tips, for
    // weapon_defaul from 0.046 to about 0.021.
    radii.push_back(b.thick * (1.0f - 0.55f * std::fabs(t)) + grow);
  }
  return TaperedPath(pts, radii);
}

// Draws the end of one limb; side is 1 for the upper and -1 for the lower. The shapes are built on
// p, close to the tip, q, a little before it, and the direction from q to p, so they follow the
// limb whatever its curl.
void TipShape(Canvas& c, const BowStyle& b, float side) {
  Vec2 p = LimbPoint(b, side * 0.98f);
  Vec2 q = LimbPoint(b, side * 0.9f);
  Vec2 dir = (p - q).Normalized();
  Vec2 nrm{-dir.y, dir.x};
  switch (b.tipKind) {
    case Tip::nock:
      c.Paint(Capsule(q, p, b.thick * 0.62f, b.thick * 0.5f), Cel(b.tip).Line(0.018f));
      break;
    case Tip::bone:
    case Tip::gold:
    case Tip::iron: {
      // The cap starts before q and ends beyond p, so it sits over the limb's end like a sleeve.
      // Bone differs from the two metals only in lacking the small shine below.
      Shape cap = Capsule(q - dir * 0.03f, p + dir * 0.05f, b.thick * 0.75f, b.thick * 0.4f);
      c.Paint(cap, Cel(b.tip).Line(0.018f).Depth(0.02f, 0.012f));
      if (b.tipKind != Tip::bone) c.Fill(Circle(q, b.thick * 0.28f), Lighter(b.tip, 0.5f), 0.8f);
      break;
    }
    case Tip::crystal: {
      // A pointed crystal whose back corner lies on the limb, with a small spur beside it to make
      // a cluster.
      Vec2 s = p + dir * 0.16f;
      c.Paint(Poly({p - nrm * 0.05f, s, p + nrm * 0.05f, q}),
              Cel(b.tip).Tones(Hex(0x6ac8f0), Hex(0xffffff)).Line(0.016f));
      c.Paint(Poly({q + nrm * 0.03f, q + nrm * 0.1f + dir * 0.06f, q + dir * 0.03f}),
              Cel(b.tip).Line(0.014f).Flat());
      break;
    }
    case Tip::flame: {
      Vec2 s = p + dir * 0.2f + nrm * 0.04f;
      // The flame leans to one side because its tip is also moved along the normal. It uses fixed
      // fire colours, not the bow's tip colour.
      Shape flame = Blob({q - nrm * 0.05f, p - nrm * 0.06f, s, p + nrm * 0.07f, q + nrm * 0.04f});
      c.Paint(flame, Cel(Hex(0xff8a1a)).Tones(Hex(0xd0301a), Hex(0xffe27a)).Line(0.016f));
      c.Fill(Circle(p + dir * 0.03f, 0.025f), Hex(0xfff4b0), 0.9f);
      break;
    }
    case Tip::leaf: {
      Vec2 s = p + dir * 0.14f;
      c.Paint(Blob({q, p - nrm * 0.05f, s, p + nrm * 0.04f}, 5), Cel(Hex(0x7ad04a)).Line(0.015f));
      // The vein from the base to the point of the leaf.
      c.Stroke(Path({q, s}, 0.001f), 0.008f, Hex(0x3a7a2a), 0.8f);
      break;
    }
    case Tip::bolt: {
      Vec2 s = p + dir * 0.18f;
      c.Paint(Poly({q - nrm * 0.02f, p - nrm * 0.07f, p + dir * 0.06f, s, p + nrm * 0.02f,
                    p + dir * 0.02f + nrm * 0.07f, q + nrm * 0.03f}),
              Cel(b.tip).Line(0.016f));
      break;
    }
    case Tip::horn: {
      // The three points are smoothed into a curve, which is then covered with short capsules.
      std::vector<Vec2> horn = SmoothOpen({q, p + nrm * 0.02f, p + dir * 0.12f + nrm * 0.09f}, 5);
      std::vector<Shape> segs;
      for (size_t i = 0; i + 1 < horn.size(); ++i) {
        // The fractions t0 and t1 are the places of a segment's ends along the horn. The radius
        // shrinks from 0.048 to 0.008, and one segment ends with the radius the next one starts
        // with, so the union has no steps.
        float t0 = float(i) / (horn.size() - 1), t1 = float(i + 1) / (horn.size() - 1);
        segs.push_back(
            Capsule(horn[i], horn[i + 1], 0.04f * (1 - t0) + 0.008f, 0.04f * (1 - t1) + 0.008f));
      }
      c.Paint(Union(std::move(segs)), Cel(b.tip).Line(0.016f));
      break;
    }
    case Tip::wing: {
      // Only a cap and a blue bead; the feathers of this kind are drawn by DrawBow, since they
      // must lie behind the limbs.
      c.Paint(Capsule(q - dir * 0.04f, p + dir * 0.06f, b.thick * 0.8f, b.thick * 0.4f),
              Cel(b.tip).Line(0.016f));
      c.Paint(Circle(p + dir * 0.07f, 0.03f), Cel(Hex(0x4ab0ff)).Line(0.012f).Depth(0.015f, 0.01f));
      break;
    }
  }
}

// Paints from back to front: aura, wing feathers, string, limbs, shine, tips, ornaments, grip and
// stone. The order matters, as later parts hide the loose ends of earlier ones.
void DrawBow(Canvas& c, const BowStyle& b) {
  // The limbs are used many times (aura, paint, clips): sampled once.
  Shape limbs = c.Bake(Limbs(b), 0.04f);
  if (b.glow.a > 0) c.Aura(Limbs(b), 0.14f, b.glow);
  if (b.tipKind == Tip::wing) {
    // A feathered wing fanning out from each limb, behind it.
    for (float side : {-1.0f, 1.0f})
      for (int i = 6; i >= 0; --i) {
        // Roots lie from 0.3 to 0.9 along the limb. Counting down from 6 paints the outermost
        // feather first, so the inner ones overlap it.
        Vec2 root = LimbPoint(b, side * (0.3f + 0.1f * i));
        float len = 0.14f + 0.04f * i;
        // The feathers turn from 62 degrees next to the grip to 20 near the tip, while their
        // length grows from 0.14 to 0.38. The sign of side mirrors the fan on the lower limb.
        Vec2 dir = Vec2::FromAngleDeg(side * (62.0f - 7.0f * i));
        Color tone = i % 2 ? Hex(0xffffff) : Hex(0xeef2ff);
        c.Paint(Capsule(root, root + dir * len, 0.038f, 0.012f),
                Cel(tone).Tones(Hex(0xb8c8e8), Hex(0xffffff)).Line(0.016f).Depth(0.02f, 0.01f));
      }
  }
  // The string behind the limbs.
  Vec2 top = LimbPoint(b, 0.97f), bottom = LimbPoint(b, -0.97f);
  // A dark, wider line with a thinner bright one laid on it, shifted slightly right, gives the
  // string an edge. LimbPoint returns the same x for t and -t, so the string is vertical.
  c.Fill(Path({top, bottom}, 0.008f), Darker(b.string, 0.35f));
  c.Fill(Path({top + Vec2{0.003f, 0}, bottom + Vec2{0.003f, 0}}, 0.004f), b.string);

  Cel wood(b.wood);
  wood.Depth(b.thick * 0.9f, b.thick * 0.45f).Line(0.022f);
  // Metal replaces the default tones by a deeper shadow and a much lighter highlight.
  if (b.metal) wood.Tones(ShadowOf(b.wood, 1.1f), Lighter(b.wood, 0.55f));
  c.Paint(limbs, wood);
  // A grain or shine line along the limbs.
  std::vector<Vec2> line;
  // Dividing by 13 ends the line at about 0.92, short of the tips. It is shifted right by a
  // quarter of the thickness, towards the front of the bow.
  for (int i = -12; i <= 12; ++i)
    line.push_back(LimbPoint(b, float(i) / 13.0f) + Vec2{b.thick * 0.25f, 0});
  // The limbs taper but the line's offset does not, so the clip keeps it inside them.
  c.FillClipped(Path(line, b.thick * 0.16f), limbs, Lighter(b.wood, b.metal ? 0.7f : 0.35f),
                b.metal ? 0.8f : 0.45f);

  // After the limbs, so that the caps cover their ends.
  for (float side : {-1.0f, 1.0f}) TipShape(c, b, side);

  // Decorations along the limbs.
  auto along = [&](float t) { return LimbPoint(b, t); };
  switch (b.deco) {
    case Deco::none:
      break;
    case Deco::wraps:
      for (float t : {-0.55f, -0.5f, 0.5f, 0.55f})
        c.Paint(Ellipse(along(t), {b.thick * 1.05f, 0.016f}), Cel(b.grip).Line(0.012f).Flat());
      break;
    case Deco::rings:
      for (float t : {-0.62f, -0.3f, 0.3f, 0.62f})
        c.Paint(Ellipse(along(t), {b.thick * 1.1f, 0.02f}),
                Cel(b.tip).Line(0.012f).Depth(0.01f, 0.006f));
      break;
    case Deco::feather: {
      // The feather hangs from the lower end of the grip, which is painted later and covers the
      // start of the cord.
      Vec2 a = {0.02f, -0.1f};
      c.Stroke(Path({a, a + Vec2{0.04f, -0.16f}}, 0.001f), 0.01f, Hex(0x5a3a22));
      c.Paint(Blob({a + Vec2{0.04f, -0.15f}, a + Vec2{0.09f, -0.24f}, a + Vec2{0.06f, -0.4f},
                    a + Vec2{0.01f, -0.26f}},
                   5),
              Cel(Hex(0xe8463c)).Line(0.013f));
      c.Paint(Circle(a + Vec2{0.04f, -0.15f}, 0.02f), Cel(Hex(0xf2c544)).Line(0.01f).Flat());
      break;
    }
    case Deco::rivets:
      for (float t : {-0.7f, -0.5f, -0.3f, 0.3f, 0.5f, 0.7f})
        c.Paint(Circle(along(t), b.thick * 0.32f), Cel(b.tip).Line(0.01f).Flat());
      break;
    case Deco::tassel: {
      Vec2 a{0.03f, -0.12f};
      c.Stroke(Path({a, a + Vec2{0.0f, -0.14f}}, 0.001f), 0.012f, Hex(0xf2c544));
      c.Paint(Poly({a + Vec2{-0.03f, -0.14f}, a + Vec2{0.03f, -0.14f}, a + Vec2{0.05f, -0.32f},
                    a + Vec2{-0.05f, -0.32f}},
                   0.01f),
              Cel(Hex(0xd8282a)).Line(0.013f));
      // The knot goes on last, over the place where cord and tassel meet.
      c.Paint(Circle(a + Vec2{0, -0.14f}, 0.028f), Cel(Hex(0xf2c544)).Line(0.012f));
      for (float t : {-0.45f, 0.45f})
        c.Paint(Ellipse(along(t), {b.thick * 1.05f, 0.02f}), Cel(b.tip).Line(0.012f).Flat());
      break;
    }
    case Deco::frost:
      for (float t : {-0.6f, -0.35f, 0.35f, 0.6f}) {
        Vec2 p = along(t);
        // Taking the sign from t makes the shards point outwards on both limbs, up on the upper
        // one and down on the lower.
        c.Paint(Poly({p + Vec2{-0.02f, 0}, p + Vec2{0.07f, std::copysign(0.05f, t)},
                      p + Vec2{0.0f, std::copysign(0.03f, -t)}}),
                Cel(Hex(0xe8ffff)).Tones(Hex(0x7ac8f0), Hex(0xffffff)).Line(0.012f));
      }
      break;
    case Deco::gems:
      for (float t : {-0.5f, 0.5f})
        c.Paint(Circle(along(t), b.thick * 0.6f),
                Cel(Hex(0x3ab0ff)).Line(0.012f).Depth(0.015f, 0.01f));
      break;
    case Deco::embers:
      for (float t : {-0.55f, -0.25f, 0.25f, 0.55f})
        c.Paint(Blob({along(t) + Vec2{-0.02f, -0.02f}, along(t) + Vec2{0.08f, 0.0f},
                      along(t) + Vec2{-0.01f, 0.03f}},
                     4),
                Cel(Hex(0xffb020)).Tones(Hex(0xe0501e), Hex(0xfff0a0)).Line(0.012f));
      break;
    case Deco::leaves:
      for (float t : {-0.7f, -0.45f, -0.2f, 0.2f, 0.45f, 0.7f}) {
        Vec2 p = along(t) + Vec2{0.02f, 0};
        // Mirrors the shift and the tilt of the leaves below the grip.
        float s = t > 0 ? 1.0f : -1.0f;
        c.Paint(Ellipse(p + Vec2{0.05f, 0.02f * s}, {0.055f, 0.022f}, 25.0f * s),
                Cel(Hex(0x8ee05a)).Line(0.012f).Depth(0.015f, 0.008f));
      }
      break;
    case Deco::bolts:
      for (float s : {-1.0f, 1.0f}) {
        // A zigzag made by pushing points on the centre line right, left and right again. The clip
        // then allows it no more than 0.01 beyond the limbs.
        std::vector<Vec2> z{along(0.2f * s), along(0.36f * s) + Vec2{0.05f, 0},
                            along(0.42f * s) - Vec2{0.02f, 0}, along(0.6f * s) + Vec2{0.04f, 0}};
        c.FillClipped(Path(z, 0.012f), Grow(limbs, 0.01f), Hex(0xffe04a));
      }
      break;
    case Deco::scales:
      for (int i = -8; i <= 8; ++i) {
        // Leaves out -1, 0 and 1: at a height of 1.60 the scales for 1 and -1 would sit at 0.08
        // from the centre, under the grip that reaches 0.1. Fourteen remain.
        if (std::abs(i) < 2) continue;
        Vec2 p = along(float(i) / 10.0f);
        // Clipped to the limbs, so the circles show as rounded scales that end at the limb's edge.
        c.PaintClipped(Circle(p + Vec2{b.thick * 0.6f, 0}, b.thick * 0.55f), limbs,
                       Cel(Darker(b.wood, 0.25f)).Line(0.008f).Depth(0.012f, 0.006f));
      }
      break;
    case Deco::halo:
      for (float t : {-0.5f, 0.5f})
        c.Paint(Circle(along(t), b.thick * 0.55f),
                Cel(Hex(0x4ab0ff)).Line(0.012f).Depth(0.015f, 0.01f));
      break;
  }

  // The grip, and a gem on the grand ones.
  Shape grip = Box({-b.thick * 1.35f, -0.1f}, {b.thick * 1.35f, 0.1f}, b.thick * 0.8f);
  c.Paint(grip, Cel(b.grip).Line(0.02f).Depth(0.03f, 0.014f));
  // The slanted cords run to 1.5 times the thickness, past the grip's 1.35, and the clip trims
  // them flush with its sides.
  for (float y : {-0.06f, -0.02f, 0.02f, 0.06f})
    c.FillClipped(Path({{-b.thick * 1.5f, y - 0.012f}, {b.thick * 1.5f, y + 0.012f}}, 0.006f), grip,
                  Lighter(b.grip, 0.3f), 0.7f);
  if (b.gem.a > 0) {
    // The two bands lie from 0.08 to 0.14 on either side of the centre and cover the grip's ends
    // at 0.1.
    c.Paint(Box({-b.thick * 1.5f, 0.08f}, {b.thick * 1.5f, 0.14f}, 0.02f), Cel(b.tip).Line(0.014f));
    c.Paint(Box({-b.thick * 1.5f, -0.14f}, {b.thick * 1.5f, -0.08f}, 0.02f),
            Cel(b.tip).Line(0.014f));
    c.Paint(Ellipse({b.thick * 0.9f, 0.0f}, {0.045f, 0.06f}),
            Cel(b.gem).Depth(0.03f, 0.02f).Line(0.016f));
    c.Fill(Circle({b.thick * 0.75f, 0.025f}, 0.012f), Hex(0xffffff), 0.95f);
  }
  // Comes after the stone, because weapon_13 has both and the eye belongs on top.
  if (b.deco == Deco::scales) {
    // A small dragon's eye on the riser.
    c.Paint(Ellipse({b.thick * 0.6f, 0.0f}, {0.04f, 0.05f}),
            Cel(Hex(0xffb020)).Line(0.014f).Flat());
    c.Fill(Ellipse({b.thick * 0.6f, 0.0f}, {0.01f, 0.04f}), Hex(0x1a0a0a));
  }
}

// ------------------------------------------------------------------------------------------
// Arrows: pointing along +y, the tip at (0, 0.55).

struct ArrowStyle {
  // The first colour is for the shaft, then the head, the left vane, and an accent used for the
  // nock, the ring and a tint of the right vane.
  Color shaft, head, fletch, fletch2;
  Tip head_kind;
  Color glow = Hex(0, 0);
};

// Derives the arrow from its bow, so the table needs no columns for arrows. The initial colours
// are those for a plain nock; the cases replace what differs. Where two bows share a tip kind,
// metal or deco decides: gold with a tassel gives a dark shaft, gold without one a pale shaft.
ArrowStyle ArrowOf(const BowStyle& b) {
  Color fl = Hex(0xe8463c), fl2 = Hex(0xf4ecd8);
  Color head = Hex(0xb8c2ce);
  Color shaft = Hex(0xd9a86a);
  switch (b.tipKind) {
    case Tip::nock:
      break;
    case Tip::bone:
      head = Hex(0xf2e6c8);
      fl = Hex(0x3a3a3a);
      break;
    case Tip::iron:
      head = Hex(0x9aa6b4);
      fl = b.metal ? Hex(0x3a6ac8) : Hex(0xf4ecd8);
      fl2 = Hex(0x3a3a3a);
      shaft = b.metal ? Hex(0x5a6270) : Hex(0x8a5a3a);
      break;
    case Tip::gold:
      head = Hex(0xf2c544);
      fl = b.deco == Deco::tassel ? Hex(0xd8282a) : Hex(0xf4f4f4);
      fl2 = Hex(0xf2c544);
      shaft = b.deco == Deco::tassel ? Hex(0x2a1a1a) : Hex(0xf0e0b0);
      break;
    case Tip::crystal:
      head = Hex(0xbff4ff);
      fl = Hex(0x8fe0f4);
      fl2 = Hex(0xffffff);
      shaft = Hex(0xd8f4ff);
      break;
    case Tip::flame:
      head = Hex(0xffa020);
      fl = Hex(0xff5a1a);
      fl2 = Hex(0xffd23a);
      shaft = Hex(0x5a2a1a);
      break;
    case Tip::leaf:
      head = b.deco == Deco::leaves ? Hex(0x8ee05a) : Hex(0xb8c2ce);
      fl = Hex(0x5fae3a);
      fl2 = Hex(0xd8c08a);
      shaft = b.deco == Deco::leaves ? Hex(0xd8c070) : Hex(0xc09a5a);
      break;
    case Tip::bolt:
      head = Hex(0xffe04a);
      fl = Hex(0x8a5ae0);
      fl2 = Hex(0xe8dcff);
      shaft = Hex(0x3a2a5a);
      break;
    case Tip::horn:
      head = Hex(0xf2c544);
      fl = Hex(0xb8201e);
      fl2 = Hex(0x2a1414);
      shaft = Hex(0x3a1a1a);
      break;
    case Tip::wing:
      head = Hex(0xf6cf52);
      fl = Hex(0xffffff);
      fl2 = Hex(0xd8e4ff);
      shaft = Hex(0xf6f2e6);
      break;
  }
  // The values go in by position. The first four are colours, so swapping two would still compile
  // and only show in the picture.
  return {shaft, head, fl, fl2, b.tipKind, b.glow};
}

// Paints one arrow from back to front: glow, vanes, shaft, nock, ring and head. The measures are
// fixed, so arrows differ only in colours, glow and the outline of the head.
void DrawArrow(Canvas& c, const ArrowStyle& a) {
  if (a.glow.a > 0)
    c.Fill(Capsule({0, -0.4f}, {0, 0.45f}, 0.075f, 0.05f), a.glow.WithAlpha(a.glow.a * 0.45f));
  // Fletching: two vanes seen from the side.
  for (float s : {-1.0f, 1.0f}) {
    // The vanes meet at x = 0, where the shaft painted next hides their inner edges.
    Shape vane = Poly({{0, -0.52f}, {s * 0.075f, -0.5f}, {s * 0.06f, -0.34f}, {0, -0.22f}}, 0.006f);
    c.Paint(
        vane,
        Cel(s < 0 ? a.fletch : Mix(a.fletch, a.fletch2, 0.35f)).Line(0.016f).Depth(0.02f, 0.012f));
  }
  // Shaft and nock.
  c.Paint(Box({-0.017f, -0.54f}, {0.017f, 0.4f}, 0.012f),
          Cel(a.shaft).Line(0.014f).Depth(0.012f, 0.006f));
  c.Paint(Box({-0.022f, -0.55f}, {0.022f, -0.5f}, 0.01f), Cel(a.fletch2).Line(0.012f).Flat());
  // A thin ring just in front of the vanes, which end at -0.22.
  c.Fill(Box({-0.017f, -0.2f}, {0.017f, -0.18f}), a.fletch2, 0.9f);
  // Head.
  Shape head;
  // Ten kinds share four outlines: a small barbed head, a broader barbed one, a slim faceted one
  // and a rounded one. Their bases lie at 0.34 to 0.36, below the shaft's end at 0.4, so the head
  // covers it.
  switch (a.head_kind) {
    case Tip::nock:
    case Tip::iron:
    case Tip::bone:
      head = Poly({{0, 0.55f},
                   {0.05f, 0.42f},
                   {0.02f, 0.4f},
                   {0.02f, 0.36f},
                   {-0.02f, 0.36f},
                   {-0.02f, 0.4f},
                   {-0.05f, 0.42f}},
                  0.005f);
      break;
    case Tip::gold:
    case Tip::horn:
      head = Poly({{0, 0.55f},
                   {0.06f, 0.4f},
                   {0.035f, 0.41f},
                   {0.02f, 0.35f},
                   {-0.02f, 0.35f},
                   {-0.035f, 0.41f},
                   {-0.06f, 0.4f}},
                  0.005f);
      break;
    case Tip::crystal:
    case Tip::bolt:
      head = Poly({{0, 0.56f}, {0.045f, 0.44f}, {0.02f, 0.34f}, {-0.02f, 0.34f}, {-0.045f, 0.44f}},
                  0.004f);
      break;
    case Tip::flame:
    case Tip::leaf:
    case Tip::wing:
      head =
          Blob({{0, 0.56f}, {0.045f, 0.45f}, {0.02f, 0.36f}, {-0.02f, 0.36f}, {-0.045f, 0.45f}}, 4);
      break;
  }
  c.Paint(head, Cel(a.head).Line(0.016f).Depth(0.03f, 0.012f));
  c.Fill(Path({{-0.008f, 0.39f}, {-0.004f, 0.5f}}, 0.006f), Hex(0xffffff), 0.7f);
}

// ------------------------------------------------------------------------------------------
// Soldier weapons: upright, the grip at the pivot.

const Color kSteel = Hex(0xb4c0cc);

// A handle from y0 up to y1 with slanted wrap lines on its lower part. It must be called in the
// right place among the other parts, as it paints over what is already there.
void Handle(Canvas& c, float y0, float y1, float r, Color wood) {
  c.Paint(Capsule({0, y0}, {0, y1}, r, r * 1.05f), Cel(wood).Line(0.02f).Depth(r * 0.9f, r * 0.4f));
  // Lines start 0.04 above the lower end and follow every 0.05 up to 0.12 or the top, whichever is
  // lower. From -0.24 to 0.66 that gives seven, at -0.20 to 0.10; the short sword's grip from
  // -0.12 to 0.06 gets three.
  for (float y = y0 + 0.04f; y < std::min(y1, 0.12f); y += 0.05f)
    c.Fill(Path({{-r, y}, {r, y + 0.02f}}, 0.007f), Darker(wood, 0.35f), 0.8f);
}

// The common metal finish, so the heads and blades differ only in shape and colour.
void Blade(Canvas& c, const Shape& s, Color metal = kSteel) {
  c.Paint(s, Cel(metal).Line(0.022f).Depth(0.05f, 0.025f).Lift(0.2f));
}

// Draws weapon n from 1 to 7 around the grip at the origin; a number without its own case gives
// the flaming sword. What is drawn here has to fit the matching row of kSoldierExtent, which sets
// the canvas.
void DrawSoldierWeapon(Canvas& c, int n) {
  Color wood = Hex(0x8a5a34);
  switch (n) {
    case 1: {  // Wooden club with iron studs.
      // One capsule that widens from 0.035 at the lower end to 0.11 at the top.
      Shape club = Capsule({0, -0.22f}, {0, 0.62f}, 0.035f, 0.11f);
      c.Paint(club, Cel(Hex(0x9a6a3a)).Line(0.022f).Depth(0.06f, 0.03f));
      for (Vec2 p :
           {Vec2{0.05f, 0.5f}, Vec2{-0.04f, 0.36f}, Vec2{0.03f, 0.24f}, Vec2{-0.05f, 0.6f}})
        c.Paint(Circle(p, 0.022f), Cel(kSteel).Line(0.01f).Flat());
      c.Paint(Box({-0.045f, -0.12f}, {0.045f, 0.04f}, 0.02f), Cel(Hex(0x5a3a24)).Line(0.016f));
      break;
    }
    case 2: {  // Hand axe.
      Handle(c, -0.24f, 0.66f, 0.032f, wood);
      Shape head = Blob({{-0.02f, 0.64f},
                         {0.1f, 0.66f},
                         {0.26f, 0.74f},
                         {0.3f, 0.58f},
                         {0.26f, 0.42f},
                         {0.1f, 0.5f},
                         {-0.02f, 0.5f}});
      Blade(c, head);
      // An arc along the cutting edge, clipped to the head so that its ends do not stick out.
      c.FillClipped(Arc({0.02f, 0.58f}, 0.26f, -40, 40, 0.02f), head, Hex(0xffffff), 0.8f);
      break;
    }
    case 3: {  // Short sword.
      Shape blade =
          Poly({{-0.045f, 0.1f}, {0.045f, 0.1f}, {0.04f, 0.76f}, {0, 0.86f}, {-0.04f, 0.76f}});
      Blade(c, blade);
      c.FillClipped(Box({-0.005f, 0.12f}, {0.01f, 0.78f}), blade, Hex(0x7a8694), 0.6f);
      // The guard covers the foot of the blade at 0.1, and the grip and pommel then close the
      // lower end.
      c.Paint(Box({-0.15f, 0.06f}, {0.15f, 0.11f}, 0.025f), Cel(Hex(0xc89a3a)).Line(0.018f));
      Handle(c, -0.12f, 0.06f, 0.03f, Hex(0x5a3424));
      c.Paint(Circle({0, -0.15f}, 0.045f), Cel(Hex(0xc89a3a)).Line(0.016f));
      break;
    }
    case 4: {  // Flanged mace.
      Handle(c, -0.24f, 0.5f, 0.032f, Hex(0x6a4a34));
      Shape spikes = Union({Poly({{0, 0.88f}, {0.04f, 0.74f}, {-0.04f, 0.74f}}),
                            Poly({{0.2f, 0.62f}, {0.06f, 0.66f}, {0.06f, 0.58f}}),
                            Poly({{-0.2f, 0.62f}, {-0.06f, 0.66f}, {-0.06f, 0.58f}}),
                            Poly({{0.15f, 0.8f}, {0.03f, 0.72f}, {0.09f, 0.66f}}),
                            Poly({{-0.15f, 0.8f}, {-0.03f, 0.72f}, {-0.09f, 0.66f}})});
      // Joining the five points with the ball gives them one outline and one shading. The collar
      // painted next hides the joint with the handle.
      Blade(c, Union(spikes, Circle({0, 0.62f}, 0.12f)), Hex(0x8e98a6));
      c.Paint(Box({-0.06f, 0.46f}, {0.06f, 0.52f}, 0.02f), Cel(Hex(0xc89a3a)).Line(0.014f));
      break;
    }
    case 5: {  // Double-bladed battle axe.
      Handle(c, -0.3f, 0.86f, 0.036f, Hex(0x6a4226));
      for (float s : {-1.0f, 1.0f}) {
        Shape head = Blob({{0, 0.76f},
                           {s * 0.16f, 0.8f},
                           {s * 0.34f, 0.96f},
                           {s * 0.38f, 0.7f},
                           {s * 0.32f, 0.42f},
                           {s * 0.16f, 0.58f},
                           {0, 0.6f}});
        Blade(c, head, Hex(0xa8b4c2));
        // The highlight runs from -40 to 40 degrees on the right; its mirror image on the left is
        // 140 to 220.
        c.FillClipped(
            Arc({0, 0.69f}, 0.34f, s > 0 ? -40.0f : 140.0f, s > 0 ? 40.0f : 220.0f, 0.022f), head,
            Hex(0xffffff), 0.85f);
      }
      // The socket covers the line where the two blades meet at x = 0.
      c.Paint(Box({-0.06f, 0.56f}, {0.06f, 0.82f}, 0.03f), Cel(Hex(0x6a7482)).Line(0.016f));
      c.Paint(Circle({0, 0.69f}, 0.035f), Cel(Hex(0xe8c04a)).Line(0.012f).Flat());
      break;
    }
    case 6: {  // War hammer.
      Handle(c, -0.3f, 0.9f, 0.036f, Hex(0x5a3a2a));
      Shape head = Box({-0.22f, 0.7f}, {0.22f, 0.98f}, 0.04f);
      Blade(c, head, Hex(0x8e98a6));
      // The striking faces stick out 0.04 past the head on either side, and overlap it by 0.02.
      c.Paint(Box({-0.26f, 0.72f}, {-0.2f, 0.96f}, 0.02f), Cel(Hex(0x6a7482)).Line(0.016f));
      c.Paint(Box({0.2f, 0.72f}, {0.26f, 0.96f}, 0.02f), Cel(Hex(0x6a7482)).Line(0.016f));
      c.Paint(Box({-0.24f, 0.82f}, {0.24f, 0.86f}, 0.01f), Cel(Hex(0xe8c04a)).Line(0.01f).Flat());
      c.Paint(Poly({{-0.04f, 0.98f}, {0.04f, 0.98f}, {0, 1.12f}}), Cel(Hex(0x8e98a6)).Line(0.016f));
      break;
    }
    default: {  // A great flaming sword.
      // The glow goes first, to lie behind the blade.
      c.Glow({0, 0.7f}, 0.5f, Hex(0xff7a20, 0.55f));
      Shape blade =
          Poly({{-0.075f, 0.12f}, {0.075f, 0.12f}, {0.07f, 1.08f}, {0, 1.22f}, {-0.07f, 1.08f}});
      Blade(c, blade, Hex(0xe0503a));
      c.FillClipped(
          Poly({{-0.02f, 0.14f}, {0.02f, 0.14f}, {0.015f, 1.1f}, {0, 1.16f}, {-0.015f, 1.1f}}),
          blade, Hex(0xffd23a), 0.9f);
      // Four flames on either side, 0.2 apart. Those on the left start 0.08 higher, so the two
      // rows are staggered.
      for (int i = 0; i < 4; ++i) {
        float y = 0.3f + i * 0.2f;
        c.Paint(Blob({{0.07f, y}, {0.16f, y + 0.1f}, {0.08f, y + 0.16f}}, 4),
                Cel(Hex(0xffa020)).Tones(Hex(0xe0401e), Hex(0xfff0a0)).Line(0.014f));
        c.Paint(Blob({{-0.07f, y + 0.08f}, {-0.15f, y + 0.18f}, {-0.07f, y + 0.22f}}, 4),
                Cel(Hex(0xffa020)).Tones(Hex(0xe0401e), Hex(0xfff0a0)).Line(0.014f));
      }
      c.Paint(Poly({{-0.22f, 0.04f}, {0.22f, 0.04f}, {0.16f, 0.13f}, {-0.16f, 0.13f}}, 0.02f),
              Cel(Hex(0x2a2024)).Line(0.018f));
      c.Paint(Circle({0, 0.085f}, 0.04f), Cel(Hex(0xffb020)).Line(0.014f).Depth(0.02f, 0.01f));
      Handle(c, -0.18f, 0.04f, 0.032f, Hex(0x3a2024));
      c.Paint(Circle({0, -0.22f}, 0.05f), Cel(Hex(0xf2c544)).Line(0.016f));
      break;
    }
  }
}

// The extent of each soldier weapon (x half-width, bottom, top).
struct Extent {
  float half, lo, hi;
};
// Indexed by n - 1, in the order of the cases above. Because the canvas is built from these
// numbers, a weapon made longer or wider needs its row changed too.
constexpr Extent kSoldierExtent[7] = {
    {0.16f, -0.28f, 0.7f}, {0.34f, -0.3f, 0.82f}, {0.2f, -0.24f, 0.9f}, {0.24f, -0.3f, 0.92f},
    {0.42f, -0.36f, 1.0f}, {0.3f, -0.36f, 1.16f}, {0.28f, -0.3f, 1.26f}};

}  // namespace

// Emits the bows and then the seven hand weapons. The canvases are symmetric in x, so the grip
// stays on the middle line even though a bow's limbs lie to the left of it.
void DrawWeapons(const Sink& sink) {
  for (const BowStyle& b : Bows()) {
    // Room for tips and aura around the limbs. The first bow gets a canvas 2 * (0.32 + 0.18) =
    // 1.00 wide and 1.30 + 2 * 0.12 = 1.54 tall; the winged one gets extra space for its feathers,
    // 1.40 by 2.10.
    float half = b.depth + 0.18f, over = 0.12f;
    if (b.tipKind == Tip::wing) {
      half += 0.06f;
      over += 0.12f;
    }
    Canvas c(kPpu, {-half, -b.height * 0.5f - over}, {half, b.height * 0.5f + over});
    DrawBow(c, b);
    Emit(sink, "Items/" + b.name, std::move(c));
  }
  for (int n = 1; n <= 7; ++n) {
    const Extent& e = kSoldierExtent[n - 1];
    // A small margin around the listed extent: weapon 1 gets a width of 2 * 0.21 = 0.42 and a
    // height from -0.32 to 0.74.
    float half = e.half + 0.05f;
    Canvas c(kPpu, {-half, e.lo - 0.04f}, {half, e.hi + 0.04f});
    DrawSoldierWeapon(c, n);
    Emit(sink, "Items/soldier_weapon_" + std::to_string(n), std::move(c));
  }
}

// Emits one arrow per bow under the same name, so bow and arrow can be paired by name.
void DrawArrows(const Sink& sink) {
  for (const BowStyle& b : Bows()) {
    // The same canvas for every arrow, as they share their measures: the vanes reach 0.075
    // sideways and the longest heads 0.56 upwards.
    Canvas c(kPpu, {-0.09f, -0.57f}, {0.09f, 0.57f});
    DrawArrow(c, ArrowOf(b));
    Emit(sink, "Arrows/" + b.name, std::move(c));
  }
}

}  // namespace content::art
