#include "combat/fighters/enemy_shot.h"

#include <string>

#include "combat/fighters/character_base.h"
#include "combat/fighters/enemy_trace.h"
#include "combat/projectiles/arrow.h"
#include "engine/core/trace.h"

namespace enemy_shot {

void Loose(Arrow& projectile, CharacterBase& shooter, engine::Vec2 from, engine::Vec2 target,
           float high, float scale, bool aimed) {
  engine::GameObject& obj = projectile.gameObject();
  projectile.Init(&shooter);
  engine::Transform& t = obj.transform();
  t.SetParent(nullptr, false);
  t.position(from);
  t.localScale({scale, scale});
  projectile.SetBezierPath(from, target, high);
  // An arrow is turned along the curve's first stretch, towards its raised middle.
  const engine::Vec2 control = (from + target) * 0.5f + engine::Vec2{0.0f, projectile.fBezierHigh};
  const bool arrow = projectile.eKindOfArrow == TheEnumManager::KIND_OF_ARROW::arrow;
  t.rotation(arrow ? Arrow::GetRotaion(t, control) : 0.0f);
  obj.SetActive(true);
  if (!engine::Trace::enabled()) return;
  engine::Trace::Event("enemy_shot", {{"owner_id", shooter.iId},
                                      {"owner", std::string(ToString(shooter.Kind()))},
                                      {"weapon", std::string(ToString(projectile.eWeapon))},
                                      {"x", enemy_trace::Rounded(target.x)},
                                      {"y", enemy_trace::Rounded(target.y)},
                                      {"aimed", aimed},
                                      {"high", enemy_trace::Rounded(high)}});
}

}  // namespace enemy_shot
