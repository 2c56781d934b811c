#include "bot/sight.h"

#include <algorithm>
#include <cmath>

#include "battle/the_level.h"
#include "bot/ballistics.h"
#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/physics_layers.h"
#include "engine/physics/physics.h"

namespace bot {
namespace {
using engine::Vec2;
// Room for a full field and a sky of projectiles, so that looking allocates nothing.
constexpr size_t kRoom = 128;
// A move of more than this within a frame is a jump, not a walk (a soldier's fastest pace is
// 3.5 units a second; a projectile's some tens).
constexpr float kEnemyJump = 0.6f;
constexpr float kProjectileJump = 2.0f;
// How quickly the judged speed follows what is seen (per frame).
constexpr float kSmoothing = 0.35f;

// The middle of a body part's collider.
bool Centre(const BodyComponent* part, Vec2& out) {
  if (!part) return false;
  auto* collider = part->gameObject().GetComponent<engine::Collider2D>();
  if (!collider) return false;
  out = part->transform().TransformPoint(collider->offset());
  return true;
}
}  // namespace

Sight::Sight() {
  enemies_.reserve(kRoom);
  incoming_.reserve(kRoom);
  tracks_.reserve(kRoom * 2);
  parts_.reserve(kRoom);
  found_.reserve(64);
}

void Sight::Forget() {
  enemies_.clear();
  incoming_.clear();
  tracks_.clear();
  parts_.clear();
}

const Sight::Parts& Sight::PartsOf(const CharacterBase& c) {
  for (Parts& p : parts_)
    if (p.id == c.iId && p.head) return p;
  found_.clear();
  c.gameObject().GetComponentsInChildren(found_);
  Parts parts{c.iId, {}, {}};
  for (BodyComponent* part : found_) {
    if (part->IsHead && !parts.head) parts.head = engine::Ref<BodyComponent>(part);
    if (!part->IsHead && !parts.torso && part->gameObject().name() == "torso")
      parts.torso = engine::Ref<BodyComponent>(part);
  }
  // The room of a fighter gone, else a new one.
  for (Parts& p : parts_)
    if (!p.head) return p = parts;
  parts_.push_back(parts);
  return parts_.back();
}

bool Sight::HeadOf(const CharacterBase& c, Vec2& out) { return Centre(PartsOf(c).head.get(), out); }
bool Sight::BodyOf(const CharacterBase& c, Vec2& out) {
  return Centre(PartsOf(c).torso.get(), out);
}

bool Sight::WayClear(Vec2 from, float angle, float speed, float time, float step) {
  // The arc in short chords, up to half a unit before the point: the target's own parts are
  // its business, but the edge of the ground it stands on is in the way (a boss drawn large
  // on a platform above the bow has it a unit or so below its middle). An arrow is no line:
  // its shaft swings about the arc, so an edge that close to the line stops it too.
  constexpr int kChords = 14;
  constexpr float kRoom = 0.5f, kShaft = 0.15f;
  const float rad = angle * 0.01745329f;
  const Vec2 arrival{speed * std::cos(rad), speed * std::sin(rad) - kArrowGravity * time};
  const float end = time - kRoom / std::fmax(arrival.Length(), 1.0f);
  if (end <= 0.0f) return true;
  Vec2 a = from;
  for (int i = 1; i <= kChords; ++i) {
    const Vec2 b = ArcPoint(from, angle, speed, end * i / kChords, step);
    const Vec2 d = b - a;
    const float length = d.Length();
    if (length > 1e-4f) {
      const Vec2 dir = d * (1.0f / length), side{-dir.y * kShaft, dir.x * kShaft};
      for (Vec2 start : {a, a + side, a - side})
        if (engine::Physics2D::Raycast(start, dir, length, 1u << physics_layers::kDefault))
          return false;
    }
    a = b;
  }
  return true;
}

bool Sight::OnScreen(Vec2 p) { return p.x > -12.2f && p.x < 12.2f && p.y > -7.0f && p.y < 7.0f; }

const SeenEnemy* Sight::Find(int id) const {
  for (const SeenEnemy& e : enemies_)
    if (e.id == id) return &e;
  return nullptr;
}

const Sight::Track& Sight::Follow(std::uintptr_t key, Vec2 p, float dt, float jump) {
  auto it =
      std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.key == key; });
  if (it == tracks_.end()) {
    // The room of one gone out of sight, else a new one.
    it = std::find_if(tracks_.begin(), tracks_.end(),
                      [&](const Track& t) { return t.look < look_ - 1; });
    if (it == tracks_.end()) {
      tracks_.push_back({});
      it = tracks_.end() - 1;
    }
    *it = Track();
    it->key = key;
    it->look = look_;
    it->at = it->before = p;
    return *it;
  }
  Track& t = *it;
  if (dt > 0.0f) {
    const Vec2 moved = p - t.at;
    if (t.look < look_ - 1 || moved.Length() > jump) {
      t = Track{key, look_, p, p, {}, {}, {}, 0.0f, 0};
      return t;
    }
    const Vec2 now = moved * (1.0f / dt);
    t.velocity = t.frames == 0 ? now : t.velocity + (now - t.velocity) * kSmoothing;
    // A projectile's curve is a parabola in time: three places tell its bend exactly.
    if (t.frames >= 1) t.acceleration = (p - t.at * 2.0f + t.before) * (1.0f / (dt * dt));
    t.flight = now + t.acceleration * (0.5f * dt);
    t.before = t.at;
    t.at = p;
    t.watched += dt;
    ++t.frames;
  }
  t.look = look_;
  return t;
}

void Sight::Look(float dt) {
  ++look_;
  enemies_.clear();
  incoming_.clear();
  TheLevel* level = TheLevel::Instance();
  if (!level) return;
  for (const engine::Ref<CharacterBase>& ref : level->LIST_ENEMY) {
    CharacterBase* c = ref.get();
    if (!c || !c->gameObject().activeInHierarchy() || c->isDie()) continue;
    SeenEnemy e;
    if (!HeadOf(*c, e.head) || !OnScreen(e.head)) continue;
    if (!BodyOf(*c, e.body)) e.body = c->CURRENT_POS();
    e.who = ref;
    e.id = c->iId;
    e.kind = c->Kind();
    e.boss = c->IsBoss;
    e.hat = c->HAT != nullptr;
    e.shield = c->SHIELD != nullptr;
    e.size = std::fabs(c->transform().lossyScale().y);
    // Judged by where the fighter stands, not by its head, which nods with every animation.
    const Track& t = Follow(static_cast<std::uintptr_t>(c->iId), c->CURRENT_POS(), dt, kEnemyJump);
    e.velocity = t.velocity;
    e.watched = t.watched;
    if (enemies_.size() < kRoom) enemies_.push_back(e);
  }
  for (const engine::Ref<Arrow>& ref : level->LIST_ARROW_IN_GAMEPLAY) {
    Arrow* a = ref.get();
    if (!a || !a->gameObject().activeInHierarchy() || a->IsOwnedByPlayer()) continue;
    const Vec2 at = a->transform().position();
    if (!OnScreen(at)) continue;
    // Projectiles are told apart by their object; the high bit keeps them off the enemies' ids.
    const auto key = reinterpret_cast<std::uintptr_t>(a) | (std::uintptr_t{1} << 63);
    const Track& t = Follow(key, at, dt, kProjectileJump);
    if (incoming_.size() < kRoom)
      incoming_.push_back({key, at, t.flight, t.acceleration, t.watched,
                           a->eKindOfArrow == TheEnumManager::KIND_OF_ARROW::fireball,
                           std::fabs(a->transform().lossyScale().x) > 1.2f});
  }
}

}  // namespace bot
