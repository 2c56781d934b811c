// The fighters' body parts: one drawing per part, dressed by the look's palette and features.
#include <cmath>

#include "content/art/art.h"
#include "content/art/parts.h"

namespace content::art {
namespace {

// Each part's canvas uses this density, while the drawings give their coordinates in units
// measured from the part's pivot, so a change of resolution leaves the shapes' numbers alone.
constexpr float kPpu = kPixelsPerUnit;

// StyleOf fills this struct by position, so the order of the fields is part of the contract: after
// the look come eight colours, then the metal, then the two flags. A field inserted in the middle
// shifts the values listed after it.
struct Style {
  Look look;
  Color skin, hair, cloth, trim, leather, pants, boots, eye;
  Color metal = Hex(0xa9b4c2);
  // Picks the slant of the brow in Eye. The player is the one look listed with false.
  bool angry = true;
  bool quiver = true;
};

// Palette and flags come from here, but silhouettes are chosen where the drawing functions compare
// s.look. A new look therefore needs a case here and in ToString, and also in the switches of
// DrawHead and DrawTorso, or it gets no hair or chest dressing.
Style StyleOf(Look look) {
  switch (look) {
    case Look::player:
      return {look,          Hex(0xf6c7a0), Hex(0x7a3f1d), Hex(0x3fa54c),
              Hex(0xf4c44e), Hex(0x94582c), Hex(0x5c4a3a), Hex(0x62402a),
              Hex(0x2f6fb0), Hex(0xa9b4c2), false,         true};
    case Look::archer_1:
      return {look,          Hex(0xe9b48c), Hex(0x2b2126), Hex(0xc93a2e),
              Hex(0xf0d27a), Hex(0x5e3b28), Hex(0x3e3440), Hex(0x3a2a24),
              Hex(0x4a2c1a), Hex(0xa9b4c2), true,          true};
    case Look::archer_2:
      return {look,          Hex(0xedbf98), Hex(0xd9d2c6), Hex(0x4b63c0),
              Hex(0xd5dde8), Hex(0x4e3a5a), Hex(0x363253), Hex(0x2e2a3e),
              Hex(0x7a3ab0), Hex(0xa9b4c2), true,          true};
    case Look::archer_3:
      return {look,          Hex(0x8cc04a), Hex(0x3a2a1a), Hex(0x9a6a38),
              Hex(0xd8b060), Hex(0x6e4a2a), Hex(0x6a5232), Hex(0x4a3420),
              Hex(0xf2d03a), Hex(0xa9b4c2), true,          true};
    case Look::mage:
      return {look,          Hex(0xf2c8a2), Hex(0xf4f1ea), Hex(0x7043b0),
              Hex(0xf2c544), Hex(0x6a3a2a), Hex(0x5a3392), Hex(0x3a2450),
              Hex(0x6a3a2a), Hex(0xa9b4c2), true,          false};
    case Look::soldier:
      return {look,          Hex(0xe8a87e), Hex(0xb0521e), Hex(0xc2362e),
              Hex(0xf0c24a), Hex(0x6a4428), Hex(0x4a4650), Hex(0x4a3a30),
              Hex(0x3a2a1a), Hex(0xaab6c4), true,          false};
  }
  // A value outside the named looks ends up here and is dressed as the player. The recursion is
  // one level deep, because the player's case returns at once.
  return StyleOf(Look::player);
}

// Decides the armoured build: the body and limb functions use it to widen their shapes by 12 to 15
// percent and to swap cloth for steel.
bool Heavy(const Style& s) { return s.look == Look::soldier; }

// ------------------------------------------------------------------------------------------
// Head (pivot at the neck)

void Eye(Canvas& c, const Style& s, Vec2 at, float scale, bool angry) {
  // The scale multiplies sizes and offsets but not the centre, so a larger eye grows in place
  // instead of sliding over the face.
  c.Paint(Ellipse(at, Vec2{0.052f, 0.07f} * scale),
          Cel(Hex(0xfdfaf4)).Line(0.014f).Depth(0.02f, 0));
  // Shifting the iris towards +x makes the fighter look the way the head faces. It still fits in
  // the white: 0.017 + 0.03 = 0.047 against a half width of 0.052.
  Vec2 pupil = at + Vec2{0.017f, -0.006f} * scale;
  c.Fill(Ellipse(pupil, Vec2{0.03f, 0.046f} * scale), s.eye);
  c.Fill(Ellipse(pupil + Vec2{0.004f, -0.004f} * scale, Vec2{0.017f, 0.026f} * scale),
         Hex(0x1a1018));
  c.Fill(Circle(pupil + Vec2{0.009f, 0.017f} * scale, 0.012f * scale), Hex(0xffffff));
  // The brow runs from back to front. An angry one drops from 0.1 to 0.06 towards the nose, a calm
  // one rises slightly from 0.085 to 0.095.
  Vec2 b0 = at + Vec2{-0.06f, angry ? 0.1f : 0.085f} * scale;
  Vec2 b1 = at + Vec2{0.06f, angry ? 0.06f : 0.095f} * scale;
  // No hair is painted under archer_2's hood, so the brow is the one place where that look's hair
  // colour shows.
  Color brow = s.look == Look::mage ? Hex(0xf0ece4) : Darker(s.hair, 0.15f);
  float bw = s.look == Look::mage ? 0.026f : 0.019f;
  c.Paint(Capsule(b0, b1, bw * scale, bw * 0.8f * scale), Cel(brow).Line(0.01f).Flat());
}

void Ear(Canvas& c, const Style& s, Vec2 at) {
  if (s.look == Look::archer_3) {
    // The long ear is a triangle with its tip 0.3 behind the joint. The inner one keeps the same
    // direction but stops at 0.2, which leaves a rim of plain skin around it.
    Shape ear =
        Poly({at + Vec2{0.04f, 0.06f}, at + Vec2{-0.3f, 0.16f}, at + Vec2{0.02f, -0.07f}}, 0.02f);
    c.Paint(ear, Cel(s.skin).Depth(0.05f, 0.03f));
    c.Fill(Poly({at + Vec2{0.01f, 0.03f}, at + Vec2{-0.2f, 0.11f}, at + Vec2{0.0f, -0.03f}}),
           ShadowOf(s.skin, 0.8f));
    return;
  }
  c.Paint(Ellipse(at, {0.055f, 0.075f}), Cel(s.skin).Depth(0.03f, 0.02f));
  c.Stroke(Arc(at + Vec2{0.01f, 0}, 0.03f, 100, 260, 0.001f), 0.014f, ShadowOf(s.skin, 1.2f));
}

void HairCap(Canvas& c, Color hair, Vec2 C, std::vector<Vec2> fringe) {
  // The top contour follows the skull; the fringe comes back under it.
  std::vector<Vec2> pts = ArcPoints(C, {0.325f, 0.335f}, 212, 22, 18);
  // The arc ends at the front of the brow, so the fringe has to be listed from front to nape. In
  // the opposite order the outline would cross itself and the filled area would break up.
  pts.insert(pts.end(), fringe.begin(), fringe.end());
  c.Paint(Poly(pts, 0.008f), Cel(hair).Depth(0.07f, 0.035f));
  // A shine band across the top.
  Shape band = Arc(C, 0.25f, 70, 140, 0.022f);
  // Clipping to the same points keeps the shine on the hair even where a deep fringe cuts into the
  // band.
  c.FillClipped(band, Poly(pts), LightOf(hair, 1.3f), 0.55f);
}

// Layers go from back to front: what hangs behind the skull, neck, face, ear, hair or cap, then
// eye and mouth. Moving a step changes what covers what. C is the centre of the skull, and caps
// and hair are placed from it so that they stay concentric.
void DrawHead(Canvas& c, const Style& s) {
  const Vec2 C{0.04f, 0.33f};
  // Behind the head: hood, long hair, a bandana's knot.
  if (s.look == Look::archer_2) {
    Shape hood = Blob({{-0.3f, 0.02f},
                       {-0.36f, 0.34f},
                       {-0.22f, 0.62f},
                       {0.06f, 0.7f},
                       {0.3f, 0.6f},
                       {0.4f, 0.4f},
                       {0.36f, 0.12f},
                       {0.14f, -0.06f}});
    c.Paint(hood, Cel(Darker(s.cloth, 0.12f)).Depth(0.09f, 0.04f));
  }
  if (s.look == Look::archer_1) {
    c.Paint(
        Blob({{-0.26f, 0.46f}, {-0.37f, 0.4f}, {-0.38f, 0.3f}, {-0.3f, 0.36f}, {-0.24f, 0.38f}}, 4),
        Cel(s.cloth));
    // The second tail is darker and painted over the first, so the two read as separate strips of
    // cloth.
    c.Paint(
        Blob({{-0.26f, 0.42f}, {-0.33f, 0.3f}, {-0.36f, 0.16f}, {-0.28f, 0.2f}, {-0.22f, 0.36f}},
             4),
        Cel(Darker(s.cloth, 0.1f)));
  }
  if (s.look == Look::mage) {
    // Long white hair falling behind.
    c.Paint(Blob({{-0.26f, 0.4f}, {-0.3f, 0.1f}, {-0.22f, -0.06f}, {-0.02f, 0.0f}, {0.0f, 0.3f}}),
            Cel(s.hair).Depth(0.06f, 0.03f));
  }
  // Neck.
  c.Paint(Box({-0.075f, -0.08f}, {0.1f, 0.14f}, 0.04f), Cel(ShadowOf(s.skin, 0.55f)).Flat());

  // The face: skull, jaw and nose in one outline.
  Shape face = Circle(C, 0.29f) | Ellipse({0.13f, 0.16f}, {0.19f, 0.135f});
  // The nose is settled before anything is painted, because it is joined to the face below and
  // must share its contour. Looks with a bigger nose replace both its centre and its radius.
  Vec2 nose{0.33f, 0.29f};
  float noseR = 0.048f;
  if (s.look == Look::archer_3) {
    nose = {0.36f, 0.27f};
    noseR = 0.07f;
  }
  if (s.look == Look::mage) {
    nose = {0.35f, 0.27f};
    noseR = 0.055f;
  }
  // The extra box squares off the jaw. It has to join before the paint call, or it would get an
  // outline of its own across the cheek.
  if (Heavy(s)) face = face | Box({-0.02f, 0.03f}, {0.3f, 0.24f}, 0.1f);
  // From here on the face includes the nose. The mask of archer_1 is cut from this same shape,
  // which is how it follows the nose without separate points.
  face = face | Circle(nose, noseR);
  c.Paint(face, Cel(s.skin).Depth(0.085f, 0.04f).Lift(0.15f));
  c.Fill(Ellipse({0.17f, 0.21f}, {0.055f, 0.032f}), Hex(0xff7a6a), 0.28f);  // cheek

  Ear(c, s, {-0.02f, 0.29f});

  // Hair, hood front, caps.
  switch (s.look) {
    case Look::player:
      // The low points of the fringe form the locks. The last ones run down to y 0.16 behind the
      // ear, close to where the skull arc begins, so the closing edge stays short.
      HairCap(c, s.hair, C,
              {{0.37f, 0.42f},
               {0.27f, 0.45f},
               {0.25f, 0.4f},
               {0.17f, 0.47f},
               {0.12f, 0.42f},
               {0.05f, 0.49f},
               {-0.04f, 0.38f},
               {-0.1f, 0.28f},
               {-0.2f, 0.16f},
               {-0.27f, 0.17f}});
      break;
    case Look::archer_1:
      HairCap(c, s.hair, C,
              {{0.36f, 0.46f},
               {0.24f, 0.47f},
               {0.12f, 0.47f},
               {-0.06f, 0.36f},
               {-0.16f, 0.2f},
               {-0.26f, 0.16f}});
      // Bandana across the brow.
      c.PaintClipped(Box({-0.4f, 0.44f}, {0.4f, 0.53f}, 0.02f), Grow(Circle(C, 0.3f), 0.012f),
                     Cel(s.cloth).Line(0.015f));
      break;
    case Look::archer_2: {
      // The opening is pushed forward so that the hood is thick at the back and open in front.
      // Measured from C, the rim reaches 0.33 forward while the opening reaches 0.38, so nothing
      // is left across the face at that height.
      Shape rim = Subtract(Circle(C + Vec2{-0.02f, 0.03f}, 0.35f),
                           Ellipse(C + Vec2{0.16f, -0.04f}, {0.22f, 0.27f}));
      // Cuts the ring off at the neck, where the darker hood painted earlier shows behind it.
      rim = Intersect(rim, Box({-0.4f, 0.0f}, {0.45f, 0.75f}));
      c.Paint(rim, Cel(s.cloth).Depth(0.07f, 0.035f));
      c.Fill(Arc(C + Vec2{-0.02f, 0.03f}, 0.3f, 95, 150, 0.018f), LightOf(s.cloth, 1.2f), 0.6f);
      break;
    }
    case Look::archer_3:
      // A few wiry tufts.
      c.Paint(Poly({{-0.1f, 0.58f}, {-0.04f, 0.67f}, {0.0f, 0.6f}, {0.07f, 0.66f}, {0.1f, 0.58f}},
                   0.01f),
              Cel(s.hair));
      break;
    case Look::mage: {
      // A round cap, low on the skull, so any hat still fits over it.
      Shape cap = Intersect(Circle(C, 0.31f), Box({-0.4f, 0.43f}, {0.4f, 0.8f}));
      c.Paint(cap, Cel(Hex(0x4a2a80)).Depth(0.06f, 0.03f));
      // The band spans y 0.41 to 0.47 and so hides the straight edge where the cap was cut at
      // 0.43.
      c.Paint(Box({-0.27f, 0.41f}, {0.3f, 0.47f}, 0.03f), Cel(s.trim).Line(0.014f));
      break;
    }
    case Look::soldier:
      HairCap(c, s.hair, C,
              {{0.3f, 0.5f},
               {0.2f, 0.53f},
               {0.05f, 0.52f},
               {-0.1f, 0.42f},
               {-0.2f, 0.26f},
               {-0.27f, 0.2f}});
      break;
  }

  // Eye, mouth, features.
  float eyeScale = s.look == Look::archer_3 ? 1.1f : 1.0f;
  // The eye must follow the hair. The player's brow lies at about y 0.44 to 0.45, while the fringe
  // there dips to 0.4 and would cover it.
  Eye(c, s, {0.215f, 0.355f}, eyeScale, s.angry);
  if (s.look == Look::archer_1) {
    // A dark cloth mask over the nose and mouth.
    Shape mask = Intersect(
        Grow(face, 0.012f),
        Poly({{-0.05f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.3f}, {0.25f, 0.27f}, {0.02f, 0.2f}}));
    // Growing the face by 0.012 lets the cloth cover the face's own outline. This look gets no
    // mouth, since the mask hides it.
    c.Paint(mask, Cel(Hex(0x3a2630)).Line(0.015f).Depth(0.05f, 0.025f));
  } else if (s.look == Look::mage || Heavy(s)) {
    // Two looks share the beard code and differ in the point list: the mage's hangs down to y
    // -0.3, the soldier's stops at -0.02. The mage's length is also why its head canvas reaches
    // lower in DrawFighters.
    Color beard = s.look == Look::mage ? s.hair : Darker(s.hair, 0.05f);
    std::vector<Vec2> pts =
        s.look == Look::mage
            ? std::vector<Vec2>{{-0.04f, 0.24f}, {0.1f, 0.23f},  {0.3f, 0.22f},   {0.34f, 0.1f},
                                {0.26f, -0.1f},  {0.12f, -0.3f}, {0.04f, -0.12f}, {-0.06f, 0.06f}}
            : std::vector<Vec2>{{-0.04f, 0.24f}, {0.1f, 0.2f},    {0.3f, 0.2f},  {0.33f, 0.1f},
                                {0.24f, -0.02f}, {0.06f, -0.02f}, {-0.06f, 0.1f}};
    c.Paint(Blob(pts), Cel(beard).Depth(0.07f, 0.035f));
    // Moustache.
    c.Paint(Capsule({0.22f, 0.23f}, {0.36f, 0.2f}, 0.035f, 0.02f), Cel(Lighter(beard, 0.05f)));
    c.Stroke(Path({{0.1f, 0.08f}, {0.14f, -0.04f}}, 0.001f), 0.012f, ShadowOf(beard, 1.1f), 0.7f);
  } else {
    // The mouth line is common to the looks without mask or beard; the goblin adds a single tooth
    // hanging from it, from y 0.15 down to 0.11.
    bool grin = s.look == Look::archer_3;
    c.Stroke(Path({{0.2f, 0.15f}, {0.27f, 0.14f}, {0.31f, 0.17f}}, 0.001f), 0.016f,
             ShadowOf(s.skin, 1.6f));
    if (grin) {
      c.Paint(Poly({{0.23f, 0.15f}, {0.26f, 0.15f}, {0.245f, 0.11f}}),
              Cel(Hex(0xfff8e0)).Line(0.008f).Flat());
    }
  }
  if (Heavy(s)) {
    // A darker skin-toned line behind the eye, set below the soldier's high hairline so that it
    // stays visible.
    c.Stroke(Path({{0.05f, 0.42f}, {0.1f, 0.3f}}, 0.001f), 0.014f, ShadowOf(s.skin, 1.4f), 0.8f);
  }
}

// ------------------------------------------------------------------------------------------
// Torso (pivot at the hip)

Shape BodyShape(const Style& s) {
  float k = Heavy(s) ? 1.14f : 1.0f;
  std::vector<Vec2> pts{{-0.2f, -0.12f}, {0.2f, -0.12f},  {0.24f, 0.1f},
                        {0.25f, 0.4f},   {0.2f, 0.58f},   {0.04f, 0.66f},
                        {-0.14f, 0.62f}, {-0.21f, 0.46f}, {-0.22f, 0.1f}};
  // Only the width is scaled. Heights stay equal for all builds, so the belt, collar and plate
  // coordinates in DrawTorso fit both; the widest point goes from 0.25 to 0.285.
  for (Vec2& p : pts) p.x *= k;
  return Blob(pts);
}

void Quiver(Canvas& c, const Style& s) {
  // The box is turned about its own foot first and moved to the back afterwards. Moving it first
  // would swing it around the hip instead.
  Shape q = Rotated(Box({-0.08f, -0.02f}, {0.08f, 0.5f}, 0.05f), 24, {0, 0});
  q = Moved(q, {-0.1f, 0.12f});
  // Fletchings poking out at the top.
  Color feather = s.look == Look::archer_2 ? Hex(0xf0f0f0) : Hex(0xe8463c);
  for (int i = 0; i < 3; ++i) {
    // Repeats the quiver's turn and move by hand, so the feathers stay in its mouth. The angle 24
    // and the offset appear here, in the box and in the band, and must change together.
    Vec2 base = Vec2{-0.1f, 0.12f} + Vec2{-0.02f + 0.05f * i, 0.5f}.Rotated(24);
    // The feathers fan out by 8 degrees each: 16, 24 and 32 for the three of them.
    Vec2 tip = base + Vec2{0, 0.16f}.Rotated(24 + 8.0f * (i - 1));
    c.Paint(Capsule(base, tip, 0.03f, 0.018f), Cel(i == 1 ? Lighter(feather, 0.15f) : feather));
  }
  // Painted after the feathers, so that their rounded lower ends disappear inside.
  c.Paint(q, Cel(Darker(s.leather, 0.05f)).Depth(0.06f, 0.03f));
  // The band is wider than the quiver, 0.1 against 0.08 to each side, and relies on the clip to
  // end exactly at its edges.
  c.PaintClipped(Moved(Rotated(Box({-0.1f, 0.38f}, {0.1f, 0.44f}), 24, {0, 0}), {-0.1f, 0.12f}), q,
                 Cel(s.trim).Line(0.012f));
}

void DrawTorso(Canvas& c, const Style& s) {
  // This one shape is painted and then reused as the clip for the clothing, so panels and straps
  // can be drawn oversized and still end at the body's contour.
  Shape body = c.Bake(BodyShape(s), 0.05f);
  // The quiver goes first because it hangs on the back and the body has to cover its lower part.
  if (s.quiver) Quiver(c, s);
  bool goblin = s.look == Look::archer_3;
  Color bodyColor = goblin ? s.skin : s.cloth;
  c.Paint(body, Cel(bodyColor).Depth(0.1f, 0.045f).Lift(0.2f));

  switch (s.look) {
    case Look::player:
    case Look::archer_1:
    case Look::archer_2: {
      // Front panel and collar.
      c.PaintClipped(Poly({{0.06f, 0.7f}, {0.28f, 0.7f}, {0.28f, -0.2f}, {0.14f, -0.2f}}), body,
                     Cel(Darker(s.cloth, 0.14f)).Line(0.015f).Flat());
      // The same triangle serves as an open neck in skin colour or, for archer_2, as a collar in
      // the trim colour.
      c.PaintClipped(Poly({{-0.05f, 0.7f}, {0.2f, 0.7f}, {0.12f, 0.5f}}, 0.01f), body,
                     Cel(s.look == Look::archer_2 ? s.trim : s.skin).Line(0.015f));
      if (s.look == Look::archer_2) {
        // A short mantle over the shoulders.
        Shape mantle = Intersect(
            Grow(body, 0.02f),
            Poly({{-0.4f, 0.72f}, {0.4f, 0.72f}, {0.34f, 0.42f}, {0.05f, 0.34f}, {-0.3f, 0.4f}}));
        c.Paint(mantle, Cel(Darker(s.cloth, 0.28f)).Depth(0.07f, 0.035f));
        // The border follows the mantle's lower edge 0.01 higher up. It is clipped to the grown
        // body like the mantle itself; with the plain body as clip it would stop short at both
        // sides.
        c.PaintClipped(Path({{-0.3f, 0.41f}, {0.05f, 0.35f}, {0.34f, 0.43f}}, 0.018f),
                       Grow(body, 0.02f), Cel(s.trim).Line(0.01f));
      }
      break;
    }
    case Look::archer_3: {
      // A leather harness over the bare chest, and a belly shadow.
      c.PaintClipped(Ellipse({0.1f, 0.12f}, {0.16f, 0.14f}), body,
                     Cel(LightOf(s.skin, 0.4f)).Line(0).Flat());
      c.PaintClipped(Path({{-0.22f, 0.62f}, {0.26f, 0.06f}}, 0.04f), body,
                     Cel(s.leather).Line(0.015f));
      c.PaintClipped(Path({{0.22f, 0.62f}, {-0.1f, 0.3f}}, 0.035f), body,
                     Cel(s.leather).Line(0.015f));
      // The stud comes after both straps so that it sits on top of them.
      c.Paint(Circle({0.05f, 0.35f}, 0.045f), Cel(s.trim).Line(0.012f));
      break;
    }
    case Look::mage: {
      // Gold trim down the front of the robe, a wide collar.
      c.PaintClipped(Box({0.1f, -0.3f}, {0.18f, 0.8f}), body, Cel(s.trim).Line(0.014f));
      Shape collar = Intersect(Grow(body, 0.03f), Ellipse({0.02f, 0.66f}, {0.3f, 0.12f}));
      c.Paint(collar, Cel(Darker(s.cloth, 0.25f)).Depth(0.05f, 0.025f));
      // Clipped to the collar rather than the body, because the collar stands out 0.03 beyond it.
      c.PaintClipped(Arc({0.02f, 0.66f}, 0.26f, 190, 350, 0.015f), collar, Cel(s.trim).Line(0));
      break;
    }
    case Look::soldier: {
      // A steel breastplate over the tabard, with a rim and rivets.
      Shape plate =
          Intersect(body, Poly({{-0.4f, 0.7f}, {0.4f, 0.7f}, {0.4f, 0.12f}, {-0.4f, 0.12f}}));
      // Shrinking the plate leaves a narrow margin of cloth around the steel. Its lower edge ends
      // near y 0.13, and the hem painted next reaches up to 0.14, so no gap opens between them.
      c.Paint(Grow(plate, -0.01f), Cel(s.metal).Depth(0.1f, 0.05f).Lift(0.25f));
      c.Fill(Ellipse({0.1f, 0.45f}, {0.06f, 0.12f}), Hex(0xffffff), 0.35f);
      // The rivets end at about y 0.158, just above the hem that is painted later and would cover
      // anything under 0.14.
      for (float x : {-0.16f, 0.0f, 0.16f})
        c.Paint(Circle({x, 0.18f}, 0.022f), Cel(Hex(0xe4c87a)).Line(0.01f).Flat());
      // The tabard's hem below the plate.
      c.PaintClipped(Box({-0.4f, -0.3f}, {0.4f, 0.14f}), body, Cel(s.cloth).Line(0.015f));
      c.PaintClipped(Box({0.0f, -0.3f}, {0.1f, 0.14f}), body, Cel(s.trim).Line(0.012f));
      break;
    }
  }

  // Belt with a buckle (not on the robe).
  if (s.look != Look::mage) {
    // The belt spans far more than the body and is cut by a slightly grown copy, so it lies over
    // the cloth's outline instead of inside it.
    c.PaintClipped(Box({-0.5f, -0.01f}, {0.5f, 0.08f}), Grow(body, 0.01f),
                   Cel(Darker(s.leather, 0.2f)).Line(0.015f));
    c.Paint(Box({0.1f, -0.02f}, {0.19f, 0.09f}, 0.015f),
            Cel(s.trim).Line(0.014f).Depth(0.02f, 0.01f));
  } else {
    c.PaintClipped(Box({-0.5f, 0.0f}, {0.5f, 0.07f}), Grow(body, 0.01f),
                   Cel(Hex(0xd04a6a)).Line(0.014f));
  }
  // A strap across the chest for the quiver.
  if (s.quiver && s.look != Look::archer_3)
    c.PaintClipped(Path({{-0.16f, 0.64f}, {0.26f, 0.08f}}, 0.03f), body,
                   Cel(s.leather).Line(0.014f));
}

// ------------------------------------------------------------------------------------------
// Limbs (pivot at the top joint, hanging down)

void DrawUpperArm(Canvas& c, const Style& s) {
  bool goblin = s.look == Look::archer_3;
  // Bare skin for the goblin, plain grey for the soldier's sleeve so that the brighter shoulder
  // plate stands out, cloth otherwise.
  Color sleeve = goblin ? s.skin : (Heavy(s) ? Hex(0x7d8794) : s.cloth);
  float w = Heavy(s) ? 1.15f : 1.0f;
  if (s.look == Look::mage) {
    // A wide sleeve that flares towards the elbow.
    c.Paint(Poly({{-0.08f, 0.04f}, {0.08f, 0.04f}, {0.11f, -0.36f}, {-0.11f, -0.4f}}, 0.03f),
            Cel(s.cloth).Depth(0.07f, 0.03f));
    return;
  }
  c.Paint(Capsule({0, 0}, {0, -0.34f}, 0.095f * w, 0.075f * w), Cel(sleeve).Depth(0.06f, 0.03f));
  if (Heavy(s)) {
    // Pauldron.
    Shape pad = Intersect(Circle({0, -0.02f}, 0.15f), Box({-0.2f, -0.1f}, {0.2f, 0.2f}));
    c.Paint(pad, Cel(s.metal).Depth(0.06f, 0.03f));
    // The rim covers the flat cut at y -0.1 where the round pad was sliced.
    c.Paint(Box({-0.15f, -0.12f}, {0.15f, -0.07f}, 0.02f), Cel(s.trim).Line(0.012f));
  } else if (!goblin) {
    // The clip repeats the sleeve's capsule with a thousandth added. It can leave out the factor w
    // because the wide build took the branch above; a change to the sleeve must be copied here.
    c.PaintClipped(Box({-0.2f, -0.32f}, {0.2f, -0.27f}),
                   Capsule({0, 0}, {0, -0.34f}, 0.096f, 0.076f), Cel(s.trim).Line(0.012f));
  }
}

void Fist(Canvas& c, const Style& s, Vec2 at, bool grip) {
  // Steel for the soldier, a brown glove for the player and archer_1, bare skin for the rest,
  // after which archer_2 is switched to leather.
  Color hand = Heavy(s)
                   ? s.metal
                   : (s.look == Look::player || s.look == Look::archer_1 ? Hex(0x8a5230) : s.skin);
  if (s.look == Look::archer_2) hand = s.leather;
  if (grip) {
    c.Paint(Box(at + Vec2{-0.075f, -0.07f}, at + Vec2{0.075f, 0.06f}, 0.055f),
            Cel(hand).Depth(0.04f, 0.02f));
    for (int i = 0; i < 3; ++i) {
      // Three finger lines at -0.035, 0 and +0.035 around the hand's centre, drawn on the front
      // half where the fingers close round the grip.
      float y = at.y - 0.035f + 0.035f * i;
      c.Stroke(Path({{at.x + 0.02f, y}, {at.x + 0.07f, y}}, 0.001f), 0.01f, ShadowOf(hand, 1.5f),
               0.8f);
    }
    c.Paint(Capsule(at + Vec2{-0.05f, 0.03f}, at + Vec2{0.03f, 0.055f}, 0.028f), Cel(hand).Flat());
  } else {
    // A hand with two fingers pinched forward, as on a bow string or casting a spell.
    c.Paint(Circle(at, 0.07f) | Capsule(at, at + Vec2{0.1f, -0.03f}, 0.03f),
            Cel(hand).Depth(0.04f, 0.02f));
    c.Stroke(Path({at + Vec2{0.02f, 0.0f}, at + Vec2{0.09f, -0.02f}}, 0.001f), 0.009f,
             ShadowOf(hand, 1.5f), 0.8f);
  }
}

void DrawForearm(Canvas& c, const Style& s, bool front) {
  bool goblin = s.look == Look::archer_3;
  float w = Heavy(s) ? 1.15f : 1.0f;
  if (s.look == Look::mage) {
    c.Paint(Capsule({0, 0}, {0, -0.27f}, 0.06f, 0.05f), Cel(s.skin).Depth(0.04f, 0.02f));
    // The sleeve hides the arm down to the cuff. The arm's rounded end reaches y -0.32 and the
    // fist starts at about -0.3, so the wrist stays joined below the cloth.
    c.Paint(Poly({{-0.1f, 0.06f}, {0.1f, 0.06f}, {0.13f, -0.2f}, {-0.13f, -0.22f}}, 0.03f),
            Cel(s.cloth).Depth(0.07f, 0.03f));
    c.Paint(Box({-0.16f, -0.25f}, {0.16f, -0.19f}, 0.03f), Cel(s.trim).Line(0.014f));
    Fist(c, s, {0, -0.36f}, front);
    return;
  }
  Color arm = goblin ? s.skin : (Heavy(s) ? s.metal : s.cloth);
  c.Paint(Capsule({0, 0}, {0, -0.3f}, 0.072f * w, 0.06f * w), Cel(arm).Depth(0.05f, 0.025f));
  // Bracer or gauntlet cuff.
  Color cuff = Heavy(s) ? Darker(s.metal, 0.15f) : s.leather;
  // Wider than the tapering arm beneath it, 0.066 against about 0.061 near the wrist, so no sleeve
  // shows at its sides.
  c.Paint(Capsule({0, -0.12f}, {0, -0.27f}, 0.072f * w, 0.066f * w),
          Cel(cuff).Depth(0.05f, 0.025f));
  // Needs no clip, since its half width of 0.06 stays inside the cuff, about 0.069 at this height.
  c.Fill(Box({-0.06f * w, -0.2f}, {0.06f * w, -0.185f}), s.trim, 0.9f);
  Fist(c, s, {0, -0.36f}, front);
}

void DrawThigh(Canvas& c, const Style& s) {
  if (s.look == Look::mage) {
    // A panel of the robe's skirt.
    c.Paint(Poly({{-0.13f, 0.06f}, {0.13f, 0.06f}, {0.16f, -0.48f}, {-0.15f, -0.5f}}, 0.02f),
            Cel(s.pants).Depth(0.08f, 0.035f).Lift(0.15f));
    return;
  }
  bool goblin = s.look == Look::archer_3;
  float w = Heavy(s) ? 1.12f : 1.0f;
  // The goblin goes bare-legged here and in DrawShin; both must agree or the leg changes colour at
  // the knee.
  Color pants = goblin ? s.skin : s.pants;
  c.Paint(Capsule({0, 0}, {0, -0.44f}, 0.11f * w, 0.085f * w), Cel(pants).Depth(0.07f, 0.03f));
  if (goblin) {
    // A ragged loincloth flap at the top.
    c.Paint(Poly({{-0.12f, 0.06f},
                  {0.13f, 0.06f},
                  {0.12f, -0.16f},
                  {0.04f, -0.1f},
                  {-0.03f, -0.2f},
                  {-0.12f, -0.12f}}),
            Cel(s.cloth).Depth(0.05f, 0.025f));
  }
  if (Heavy(s)) {
    // Centred on the lower end of the thigh's capsule, where the knee bends.
    c.Paint(Ellipse({0.02f, -0.44f}, {0.1f, 0.08f}), Cel(s.metal).Depth(0.04f, 0.02f));  // knee cop
  }
}

void DrawShin(Canvas& c, const Style& s) {
  bool goblin = s.look == Look::archer_3;
  float w = Heavy(s) ? 1.12f : 1.0f;
  if (s.look == Look::mage) {
    // The boot is laid down before the robe, so just its toe and sole look out from under the hem.
    c.Paint(Box({-0.08f, -0.5f}, {0.22f, -0.39f}, 0.05f), Cel(s.boots).Depth(0.04f, 0.02f));
    c.Paint(Poly({{-0.15f, 0.06f}, {0.15f, 0.06f}, {0.18f, -0.42f}, {-0.17f, -0.44f}}, 0.02f),
            Cel(s.pants).Depth(0.08f, 0.035f));
    // The clip is the robe's own polygon written out again. If the skirt above is reshaped, this
    // copy has to follow or the trim leaves the hem.
    c.PaintClipped(
        Box({-0.3f, -0.5f}, {0.3f, -0.37f}),
        Poly({{-0.15f, 0.06f}, {0.15f, 0.06f}, {0.18f, -0.42f}, {-0.17f, -0.44f}}, 0.02f),
        Cel(s.trim).Line(0.014f));
    return;
  }
  Color leg = goblin ? s.skin : s.pants;
  c.Paint(Capsule({0, 0}, {0, -0.34f}, 0.085f * w, 0.07f * w), Cel(leg).Depth(0.06f, 0.03f));
  Color boot = Heavy(s) ? s.metal : s.boots;
  // Ankle and foot are merged before painting, so no line runs between them.
  Shape shoe = Capsule({0, -0.2f}, {0, -0.42f}, 0.088f * w, 0.085f * w) |
               Box({-0.09f * w, -0.5f}, {0.22f * w, -0.37f}, 0.06f);
  // The goblin's shoe starts lower, at -0.3 instead of -0.2, which leaves more of the shin bare,
  // and it gets no cuff further down.
  if (goblin)
    shoe = Box({-0.08f, -0.5f}, {0.22f, -0.4f}, 0.05f) | Capsule({0, -0.3f}, {0, -0.44f}, 0.07f);
  c.Paint(shoe, Cel(boot).Depth(0.05f, 0.025f));
  // Sole and cuff.
  c.PaintClipped(Box({-0.2f, -0.52f}, {0.4f, -0.47f}), shoe,
                 Cel(Darker(boot, 0.4f)).Line(0).Flat());
  if (!goblin)
    c.Paint(Box({-0.1f * w, -0.22f}, {0.1f * w, -0.16f}, 0.025f),
            Cel(Heavy(s) ? s.trim : Darker(s.leather, 0.1f)).Line(0.014f));
}

void DrawStaff(Canvas& c) {
  Color wood = Hex(0x7c4a28);
  // The origin lies on the shaft, between its foot at -0.62 and its top at 0.78, and the head is
  // stacked above it.
  c.Paint(Capsule({0, -0.62f}, {0, 0.78f}, 0.035f, 0.042f), Cel(wood).Depth(0.03f, 0.015f));
  // A carved claw holding a glowing orb.
  c.Glow({0, 0.98f}, 0.36f, Hex(0x8ef0ff, 0.8f));
  Shape claw = Arc({0, 0.98f}, 0.14f, 200, 340, 0.03f) |
               Capsule({-0.13f, 0.93f}, {-0.1f, 1.1f}, 0.025f, 0.012f) |
               Capsule({0.13f, 0.93f}, {0.1f, 1.1f}, 0.025f, 0.012f);
  c.Paint(Circle({0, 0.98f}, 0.11f),
          Cel(Hex(0x5fd8ff)).Tones(Hex(0x2a7ad0), Hex(0xe8ffff)).Depth(0.06f, 0.04f));
  c.Fill(Circle({-0.035f, 1.02f}, 0.03f), Hex(0xffffff), 0.9f);
  // The claw follows the orb so that its prongs pass in front of the glass; the glow was laid down
  // earlier and stays behind both.
  c.Paint(claw, Cel(Darker(wood, 0.1f)).Depth(0.03f, 0.015f));
  // Covers the joint where the rounded top of the shaft, ending near 0.82, meets the claw.
  c.Paint(Box({-0.06f, 0.74f}, {0.06f, 0.82f}, 0.02f), Cel(Hex(0xf2c544)).Line(0.014f));
}

}  // namespace

// These names become part of the emitted picture paths, for example "Fighters/mage/head", so
// changing one renames that look's pictures.
const char* ToString(Look look) {
  switch (look) {
    case Look::player:
      return "player";
    case Look::archer_1:
      return "archer_1";
    case Look::archer_2:
      return "archer_2";
    case Look::archer_3:
      return "archer_3";
    case Look::mage:
      return "mage";
    case Look::soldier:
      return "soldier";
  }
  return "player";
}

// Emits seven pictures per look, and the staff as an eighth for the mage. Each part gets its own
// block because Emit takes the canvas by move, which leaves it unfit for another drawing.
void DrawFighters(const Sink& sink, bool enemies) {
  for (Look look : kLooks) {
    // Keeps one side per call. With enemies false an archer gives false == false and is skipped;
    // with enemies true the player gives true == true and is skipped.
    if ((look == Look::player) == enemies) continue;
    Style s = StyleOf(look);
    bool m = look != Look::player;  // enemies face left
    std::string base = std::string("Fighters/") + ToString(look) + "/";
    {
      Canvas c(kPpu, {-0.41f, look == Look::mage ? -0.34f : -0.1f}, {0.41f, 0.76f}, m);
      DrawHead(c, s);
      Emit(sink, base + "head", std::move(c));
    }
    {
      Canvas c(kPpu, {-0.33f, -0.22f}, {0.33f, 0.76f}, m);
      DrawTorso(c, s);
      Emit(sink, base + "torso", std::move(c));
    }
    {
      Canvas c(kPpu, {-0.14f, -0.45f}, {0.14f, 0.12f}, m);
      DrawUpperArm(c, s);
      Emit(sink, base + "upper_arm", std::move(c));
    }
    // Both forearms share one drawing and differ in the hand: the front one grips, the back one
    // pinches as if on a string.
    for (bool front : {true, false}) {
      Canvas c(kPpu, {-0.15f, -0.46f}, {0.15f, 0.1f}, m);
      DrawForearm(c, s, front);
      Emit(sink, base + (front ? "forearm_front" : "forearm_back"), std::move(c));
    }
    {
      Canvas c(kPpu, {-0.17f, -0.56f}, {0.17f, 0.13f}, m);
      DrawThigh(c, s);
      Emit(sink, base + "thigh", std::move(c));
    }
    {
      Canvas c(kPpu, {-0.2f, -0.54f}, {0.27f, 0.1f}, m);
      DrawShin(c, s);
      Emit(sink, base + "shin", std::move(c));
    }
    if (look == Look::mage) {
      // Held items face right like every item picture; the slot flips them.
      Canvas c(kPpu, {-0.4f, -0.68f}, {0.4f, 1.36f});
      DrawStaff(c);
      Emit(sink, base + "staff", std::move(c));
    }
  }
}

}  // namespace content::art
