#include <cmath>
#include <string>

#include "combat/projectiles/arrow.h"
#include "combat/projectiles/arrow_detail.h"
#include "combat/projectiles/fireball.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/art/art.h"
#include "content/projectiles/projectile_templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/trail.h"
#include "flow/game_math.h"
#include "flow/pooling/time_life.h"

namespace content {
using namespace engine;
using TheEnumManager::COLLIDER;
using TheEnumManager::KIND_OF_ARROW;
using TheEnumManager::WEAPON;

namespace {
// Drawing orders: projectiles fly in front of the fighters, the aiming dots over everything in
// the field.
constexpr int kFlightOrder = 24;
constexpr int kDotOrder = 60;

// A fireball's flames flicker through their frames and trail behind its flight; its halo
// breathes.
class FireballLook : public Component {
 public:
  SpriteRenderer* flame = nullptr;
  Transform* glow = nullptr;
  std::string frames;  // sprite name without the frame number

  void Awake() override {
    // Looked up once: a steady battle draws from these without making names.
    for (int i = 0; i < kFrames; ++i) frames_[i] = Sprites::Find(frames + std::to_string(i));
  }
  void OnEnable() override {
    last_ = transform().position();
    age_ = 0.0f;
  }
  void Update() override {
    float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    age_ += dt;
    int frame = int(age_ * kFramesPerSecond) % kFrames;
    if (flame && frames_[frame]) flame->sprite(frames_[frame]);
    if (glow) {
      float k = 1.0f + 0.08f * std::sin(age_ * 9.0f);
      glow->localScale({k, k});
    }
    Vec2 at = transform().position();
    Vec2 moved = at - last_;
    last_ = at;
    // The tail hangs along the picture's -y: turn it to point back along the flight.
    if (flame && moved.SqrLength() > 1e-6f) flame->transform().rotation(moved.AngleDeg() - 90.0f);
  }

 private:
  static constexpr int kFrames = 4;
  static constexpr float kFramesPerSecond = 12.0f;
  Sprite* frames_[kFrames] = {};
  Vec2 last_;
  float age_ = 0.0f;
};

TrailRenderer& AddTrail(GameObject& root, float width, Color from, Color to, float back) {
  GameObject* obj = World::Get().CreateObject("Trail", &root.transform());
  obj->transform().localPosition({0, back});
  auto* trail = obj->AddComponent<TrailRenderer>();
  trail->time(0.0f);  // shown a moment after the launch
  trail->startWidth(width);
  trail->endWidth(0.0f);
  trail->startColor(from);
  trail->endColor(to);
  trail->minVertexDistance(0.05f);
  trail->sortingOrder(kFlightOrder - 1);
  return *trail;
}

Rigidbody2D& AddFlightBody(GameObject& root) {
  auto* rb = root.AddComponent<Rigidbody2D>();
  // The aiming dots take a launch velocity equal to the shot and a fall of 29.4.
  rb->mass(1.0f);
  rb->gravityScale(3.0f);
  rb->bullet(true);
  return *rb;
}

void BuildArrow(GameObject& root, WEAPON weapon) {
  art::EnsureBattleArt();
  physics_layers::EnsureCollisionMatrix();
  std::string look = "Arrows/" + std::string(TheEnumManager::ToString(weapon));
  root.AddComponent<SpriteRenderer>(Sprites::Find(look))->sortingOrder(kFlightOrder);
  // First child: the trail, from the fletching.
  AddTrail(root, 0.07f, Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0}, -0.4f);
  AddFlightBody(root);
  // The shaft from the fletching to the point.
  auto* shaft = root.AddComponent<BoxCollider2D>();
  shaft->size({0.08f, 0.9f});
  shaft->offset({0, art::kArrowTip.y - 0.45f});
  root.AddComponent<TheCollider>(COLLIDER::is_weapon);
  auto* arrow = root.AddComponent<Arrow>();
  arrow->eKindOfArrow = KIND_OF_ARROW::arrow;
  arrow->eWeapon = weapon;
}

// The bows' weapons: those named weapon_<n>; a soldier's weapon is held, not shot.
bool IsBow(WEAPON weapon) { return TheEnumManager::ToString(weapon).starts_with("weapon_"); }

struct FireballKind {
  WEAPON weapon;
  const char* art;  // Fireballs/<art>/...
  float radius;     // the ball's
  Color trail;
};

void BuildFireball(GameObject& root, const FireballKind& k) {
  art::EnsureBattleArt();
  physics_layers::EnsureCollisionMatrix();
  std::string base = std::string("Fireballs/") + k.art + "/";
  root.AddComponent<SpriteRenderer>(Sprites::Find(base + "core"))->sortingOrder(kFlightOrder + 1);
  AddTrail(root, k.radius * 1.4f, k.trail, k.trail.WithAlpha(0.0f), 0.0f);
  GameObject* glow = World::Get().CreateObject("Glow", &root.transform());
  auto* halo = glow->AddComponent<SpriteRenderer>(Sprites::Find(base + "glow"));
  halo->sortingOrder(kFlightOrder - 1);
  halo->color(Color{1, 1, 1, 0.85f});
  GameObject* flameObj = World::Get().CreateObject("Flame", &root.transform());
  auto* flame = flameObj->AddComponent<SpriteRenderer>(Sprites::Find(base + "flame_0"));
  flame->sortingOrder(kFlightOrder);
  auto* rb = &AddFlightBody(root);
  rb->bodyType(BodyType::Kinematic);
  auto* ball = root.AddComponent<CircleCollider2D>();
  ball->radius(k.radius * 0.8f);
  ball->isTrigger(true);
  root.AddComponent<TheCollider>(COLLIDER::is_weapon);
  auto* fireball = root.AddComponent<Fireball>();
  fireball->eKindOfArrow = KIND_OF_ARROW::fireball;
  fireball->eWeapon = k.weapon;
  auto* look = root.AddComponent<FireballLook>();
  look->flame = flame;
  look->glow = &glow->transform();
  look->frames = base + "flame_";
}

void BuildArrowDetail(GameObject& root) {
  art::EnsureBattleArt();
  root.AddComponent<SpriteRenderer>(Sprites::Find("Arrows/weapon_defaul"));
  root.AddComponent<ArrowDetail>();
  // Stuck arrows go after a while, back to their pool.
  auto* life = root.AddComponent<TimeLife>();
  life->eActive = TimeLife::ACTIVE::ACTIVE;
  life->fTimelife = 6.0f;
}

void BuildDot(GameObject& root) {
  art::EnsureBattleArt();
  auto* dot = root.AddComponent<SpriteRenderer>(Sprites::Find("Hud/dot"));
  dot->color(Color{1, 1, 1, 1});
  dot->sortingOrder(kDotOrder);
}

void BuildGround(GameObject& root) {
  physics_layers::EnsureCollisionMatrix();
  root.layer(physics_layers::kDefault);
  root.transform().position({0, art::kGroundY});
  auto* box = root.AddComponent<BoxCollider2D>();
  box->size({48, 6});
  box->offset({0, -3});
  root.AddComponent<TheCollider>(COLLIDER::is_ground);
}

void BuildPlayerShieldCover(GameObject& root) {
  physics_layers::EnsureCollisionMatrix();
  root.layer(physics_layers::kPlayerShield);
  // Over the archer's head, as wide as its reach: a fall steeper than about 60 degrees onto it
  // meets the canopy first.
  root.transform().position(GameMath::MAIN_CHARACTER_POS + Vec2{0.0f, 2.9f});
  auto* canopy = root.AddComponent<BoxCollider2D>();
  canopy->size({2.6f, 0.3f});
  canopy->isTrigger(true);
  root.AddComponent<TheCollider>(COLLIDER::is_player_shield);
}
}  // namespace

void RegisterProjectiles() {
  World& w = World::Get();
  w.RegisterTemplate(projectile::kArrow,
                     [](GameObject& root) { BuildArrow(root, WEAPON::weapon_defaul); });
  for (WEAPON weapon : TheEnumManager::AllValues<WEAPON>()) {
    if (!IsBow(weapon)) continue;
    w.RegisterTemplate("Projectiles/" + std::string(TheEnumManager::ToString(weapon)),
                       [weapon](GameObject& root) { BuildArrow(root, weapon); });
  }
  static const FireballKind kinds[] = {
      {WEAPON::fireball_yellow, "yellow", 0.4f, Color::Rgb(0xffb030, 0.7f)},
      {WEAPON::fireball_blue, "blue", 0.4f, Color::Rgb(0x48a8ff, 0.7f)},
      {WEAPON::fireball_freeze, "freeze", 0.4f, Color::Rgb(0xbdf0ff, 0.7f)},
      {WEAPON::fireball_boss, "boss", 0.65f, Color::Rgb(0xd040ff, 0.7f)}};
  for (int i = 0; i < 4; ++i) {
    const FireballKind& k = kinds[i];
    w.RegisterTemplate(projectile::kFireballs[i],
                       [&k](GameObject& root) { BuildFireball(root, k); });
  }
  w.RegisterTemplate(projectile::kArrowDetail, BuildArrowDetail);
  w.RegisterTemplate(projectile::kDot, BuildDot);
  w.RegisterTemplate(projectile::kGround, BuildGround);
  w.RegisterTemplate(projectile::kPlayerShieldCover, BuildPlayerShieldCover);
}

}  // namespace content
