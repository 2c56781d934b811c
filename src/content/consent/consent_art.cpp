#include "content/consent/consent_art.h"

#include <string>
#include <vector>

namespace content::consent {
namespace {

using namespace content::art;

constexpr float kPpu = 100.0f;
const Color kGold = Hex(0xf4c84a);
const Color kSteel = Hex(0x3a78d0);

// A heater shield: flat top with rounded shoulders, sides that meet in a point below.
Shape ShieldShape(float w, float h) {
  return Blob({{0, h * 0.5f},
               {w * 0.5f, h * 0.44f},
               {w * 0.48f, -h * 0.02f},
               {w * 0.28f, -h * 0.32f},
               {0, -h * 0.5f},
               {-w * 0.28f, -h * 0.32f},
               {-w * 0.48f, -h * 0.02f},
               {-w * 0.5f, h * 0.44f}},
              6);
}

void TermsShield(const Sink& sink) {
  Canvas c(kPpu, {-0.8f, -0.9f}, {0.8f, 0.9f});
  Shape outer = c.Bake(ShieldShape(1.5f, 1.7f), 0.1f);
  c.Paint(outer, Cel(kGold).Line(0.04f).Depth(0.08f, 0.03f));
  Shape inner = c.Bake(Grow(outer, -0.12f), 0.1f);
  c.Paint(inner, Cel(kSteel).Line(0.025f).Depth(0.22f, 0.06f).Lift(0.25f));
  c.FillClipped(Box({-0.8f, 0.25f}, {0.0f, 0.9f}), inner, Hex(0xffffff), 0.18f);
  Shape tick = Path({{-0.36f, 0.02f}, {-0.1f, -0.26f}, {0.4f, 0.34f}}, 0.1f);
  c.Fill(Moved(Grow(tick, 0.03f), {0.02f, -0.04f}), kInk, 0.5f);
  c.Paint(tick, Cel(Hex(0xffffff)).Line(0.03f).Depth(0.05f, 0.0f));
  Emit(sink, "Consent/shield", std::move(c));
}

void PrivacyLock(const Sink& sink) {
  Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
  Shape outer = c.Bake(ShieldShape(0.86f, 0.94f), 0.1f);
  c.Paint(outer, Cel(kSteel).Line(0.04f).Depth(0.14f, 0.04f).Lift(0.25f));
  c.Paint(Subtract(outer, Grow(outer, -0.07f)), Cel(kGold).Line(0.02f).Depth(0.03f, 0.015f));
  Shape hole = Union(Circle({0, 0.08f}, 0.12f),
                     Poly({{-0.07f, 0.04f}, {0.07f, 0.04f}, {0.11f, -0.24f}, {-0.11f, -0.24f}}));
  c.Paint(hole, Cel(Hex(0x1c2a4a)).Line(0.0f).Flat());
  Emit(sink, "Consent/lock", std::move(c));
}

void AgeBadge(const Sink& sink) {
  Canvas c(kPpu, {-0.5f, -0.5f}, {0.5f, 0.5f});
  Shape badge = Box({-0.44f, -0.44f}, {0.44f, 0.44f}, 0.16f);
  c.Paint(badge, Cel(Hex(0x3cae4e)).Line(0.04f).Depth(0.16f, 0.05f).Lift(0.25f));
  c.FillClipped(Box({-0.44f, 0.12f}, {0.44f, 0.44f}), badge, Hex(0xffffff), 0.18f);
  Shape word = c.Bake(Word("8+", {0, 0}, 0.46f, 0.13f, 0.05f), 0.06f);
  c.Fill(Moved(Grow(word, 0.03f), {0.015f, -0.03f}), kInk, 0.6f);
  c.Paint(word, Cel(Hex(0xffffff)).Line(0.025f).LineColor(Hex(0x1e6a2a)).Flat());
  Emit(sink, "Consent/age", std::move(c));
}

void LinkChip(const Sink& sink) {
  Canvas c(kPpu, {-1.2f, -0.4f}, {1.2f, 0.4f});
  Shape chip = Box({-1.16f, -0.36f}, {1.16f, 0.36f}, 0.26f);
  c.Paint(chip, Cel(Hex(0xdfe9f8)).Line(0.025f).LineColor(Hex(0x6a86b8)).Depth(0.1f, 0.03f));
  Piece p = Finish("Consent/link", std::move(c));
  p.border = {30, 30, 30, 30};
  sink(std::move(p));
}

}  // namespace

void DrawConsentArt(const Sink& sink) {
  TermsShield(sink);
  PrivacyLock(sink);
  AgeBadge(sink);
  LinkChip(sink);
}

void EnsureConsentArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures(DrawConsentArt);
}

}  // namespace content::consent
