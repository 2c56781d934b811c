#include "content/backgrounds/backgrounds.h"

#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/art/art.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"

namespace content {
using namespace engine;

namespace {

// The layers stand still: the battle's camera never moves, so parallax plays no part and the
// renderer composes the whole landscape once into its still background.
void BuildBackground(GameObject& root, int index) {
  const art::BackgroundArt* look = art::EnsureBackground(index);
  // Without art the root stays bare, with no Background component for EnemyGround to find.
  if (!look) return;
  auto* bg = root.AddComponent<Background>();
  bg->iIndex = index;
  bg->strPlatform = look->platform;
  for (const art::BackgroundLayer& layer : look->layers) {
    // "Bgs/bg_N/sky" -> "sky"
    std::string name = layer.sprite.substr(layer.sprite.rfind('/') + 1);
    GameObject* o = World::Get().CreateObject(name, &root.transform());
    o->transform().localPosition(layer.position);
    o->AddComponent<SpriteRenderer>(layer.sprite)->sortingOrder(layer.order);
  }
}

void BuildEnemyGround(GameObject& root) {
  physics_layers::EnsureCollisionMatrix();
  root.layer(
      physics_layers::kDefault);  // with the ground: arrows, fireballs and ragdolls land on it
  // Added without a picture; EnemyGround::OnEnable chooses it.
  root.AddComponent<SpriteRenderer>()->sortingOrder(background::kEnemyGroundOrder);
  // Kinematic: it travels with an archer on patrol and jumps with a mage.
  root.AddComponent<Rigidbody2D>()->bodyType(BodyType::Kinematic);
  root.AddComponent<PolygonCollider2D>()->points(
      {std::begin(background::kEnemyGroundOutline), std::end(background::kEnemyGroundOutline)});
  root.AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_enemy_ground);
  root.AddComponent<EnemyGround>();
}

}  // namespace

std::string BackgroundPath(int index) { return "Bgs/bg_" + std::to_string(index); }

void RegisterBackgrounds() {
  // Each builder captures its own copy of i, since it can run after the loop has ended.
  for (int i = 0; i < art::kBackgroundCount; ++i)
    World::Get().RegisterTemplate(BackgroundPath(i),
                                  [i](GameObject& root) { BuildBackground(root, i); });
  World::Get().RegisterTemplate(background::kEnemyGround, BuildEnemyGround);
}

void EnemyGround::OnEnable() {
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) return;
  std::string_view platform;  // the name the background or the art holds: no copy
  if (auto* bg = World::Get().FindObjectOfType<Background>()) platform = bg->strPlatform;
  if (platform.empty())
    if (const art::BackgroundArt* look = art::EnsureBackground(0)) platform = look->platform;
  if (renderer->sprite() && renderer->sprite()->name() == platform) return;
  renderer->sprite(Sprites::Find(platform));
}

GameObject* AddEnemyGround(GameObject& fighterRoot) {
  const Template* t = World::Get().LoadTemplate(background::kEnemyGround);
  if (!t) {
    Log::Warning("no enemy ground template");
    return nullptr;
  }
  GameObject* ground = World::Get().Instantiate(*t, &fighterRoot.transform());
  // Local to the fighter: with an unscaled, unrotated root at y = 1.0 the top surface lies at y =
  // 0.36.
  ground->transform().localPosition(background::kEnemyGroundOffset);
  return ground;
}

}  // namespace content
