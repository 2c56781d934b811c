#include "content/sandbox_effects.h"

#include <algorithm>

#include "content/effects.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"

namespace content {
using namespace engine;

namespace {
constexpr Vec2 kBlastAt{0.4f, -2.4f};
constexpr Vec2 kSmokeAt{6.1f, -2.9f};
constexpr Vec2 kDummyCentre{3.2f, -2.15f};  // where the straw dummy's body is

Transform* DummyTorso() {
  GameObject* torso = World::Get().Find("DummyTorso");
  return torso ? &torso->transform() : nullptr;
}
}  // namespace

GameObject* SandboxEffects::Play(const char* path, Vec2 at, float facing, Transform* parent) {
  // Instances destroyed elsewhere, for example together with a parent, leave the pool first; the
  // loop below uses obj without a null check.
  std::erase_if(pool_, [](const Pooled& p) { return !p.obj || p.obj->destroyed(); });
  GameObject* fx = nullptr;
  for (const Pooled& p : pool_)
    if (p.path == path && !p.obj->activeSelf()) fx = p.obj.get();
  if (fx) {
    // Parent first, then place and angle, so that the values given are the final ones; switched on
    // last, so the effect starts in its new place. A null parent takes it off the target it last
    // rode on.
    fx->transform().SetParent(parent, true);
    fx->transform().position(at);
    fx->transform().rotation(facing);
    fx->SetActive(true);
  } else {
    const Template* t = World::Get().LoadTemplate(path);
    // Without a template nothing is played and the caller gets null, so the toggles stay off.
    if (!t) return nullptr;
    fx = World::Get().Instantiate(*t, at, facing, parent);
    pool_.push_back({path, Ref<GameObject>(fx)});
  }
  if (Trace::enabled()) Trace::Event("effect_played", {{"path", path}, {"x", at.x}, {"y", at.y}});
  return fx;
}

void SandboxEffects::Hit(GameObject& target, Vec2 point, Vec2 dir, bool flesh) {
  if (flesh) {
    // Out of the far side of the wound, a little upwards, as the battle's fighters bleed.
    Play(effect::kBlood, point, GameMath::EffectFacing(-33, dir.x >= 0 ? 90 : -90),
         &target.transform());
  } else if (target.name() == "Target" || target.name() == "MovingTarget") {
    // Back off the face, towards the shooter.
    Play(effect::kSplinters, point, dir.AngleDeg() + 180.0f);
  }
}

void SandboxEffects::Blood() {
  Transform* torso = DummyTorso();
  Vec2 at = torso ? torso->position() + Vec2{0.25f, 0.2f} : kDummyCentre;
  Play(effect::kBlood, at, GameMath::EffectFacing(-33, 90), torso);
}

void SandboxEffects::Blast() {
  static const char* const kinds[] = {effect::kExplosionYellow, effect::kExplosionBlue,
                                      effect::kExplosionFreeze, effect::kExplosionBoss};
  Play(kinds[blast_], kBlastAt);
  // The 4 must match the number of kinds, as blast_ is used as an index without a check.
  blast_ = (blast_ + 1) % 4;
}

void SandboxEffects::Smoke() { Play(effect::kSmoke, kSmokeAt); }

void SandboxEffects::ToggleFreeze() {
  if (GameObject* ice = freeze_.get()) {
    // The ice goes and breaks off in pieces.
    ice->transform().SetParent(nullptr, true);
    // Inactive means free for the pool, so the ice is taken off the dummy beforehand. The object
    // still exists, and its position can be read below for the pieces.
    ice->SetActive(false);
    freeze_ = nullptr;
    Play(effect::kFreezeBreak, ice->transform().position());
    return;
  }
  Transform* torso = DummyTorso();
  Vec2 at = torso ? torso->TransformPoint({0, -0.2f}) : kDummyCentre;
  freeze_ = Ref<GameObject>(Play(effect::kFreeze, at, 0.0f, torso));
}

void SandboxEffects::ToggleAura() {
  if (GameObject* aura = aura_.get()) {
    // Stopped, it fades out and switches itself off.
    if (auto* ps = aura->GetComponent<ParticleSystem>()) ps->Stop();
    // Forgotten at once, while it may still be fading. A press during the fade finds no free
    // instance in Play and starts a second aura.
    aura_ = nullptr;
    return;
  }
  Transform* torso = DummyTorso();
  Vec2 at = torso ? torso->TransformPoint({0, -0.2f}) : kDummyCentre;
  aura_ = Ref<GameObject>(Play(effect::kBossAura, at, 0.0f, torso));
}

void SandboxEffects::Update() {
  if (Input::GetKeyDown(KeyCode::Alpha1)) Blood();
  if (Input::GetKeyDown(KeyCode::Alpha2)) Blast();
  if (Input::GetKeyDown(KeyCode::Alpha3)) Smoke();
  if (Input::GetKeyDown(KeyCode::Alpha4)) ToggleFreeze();
  if (Input::GetKeyDown(KeyCode::Alpha5)) ToggleAura();
}

void BuildSandboxEffectButtons(Transform* canvasRoot, SandboxEffects& effects) {
  struct Entry {
    const char* name;
    const char* label;
    void (SandboxEffects::*play)();
  };
  static const Entry kEntries[] = {{"FxBlood", "流血 Blood", &SandboxEffects::Blood},
                                   {"FxBlast", "爆炸 Blast", &SandboxEffects::Blast},
                                   {"FxSmoke", "烟雾 Smoke", &SandboxEffects::Smoke},
                                   {"FxFreeze", "冰冻 Freeze", &SandboxEffects::ToggleFreeze},
                                   {"FxAura", "光环 Aura", &SandboxEffects::ToggleAura}};
  RectTransform* row = ui::MakeRect("EffectButtons", canvasRoot);
  // Along the bottom right, clear of the power bar.
  row->Place({1, 0}, {-40, 40}, {1060, 76}, {1, 0});
  // Five buttons of 200 at steps of 215 leave gaps of 15 and end at 1060, the width of the row. A
  // further entry needs a wider row.
  float x = 0;
  Ref<SandboxEffects> target(&effects);
  for (const Entry& e : kEntries) {
    Button* b = ui::MakeButton(e.name, &row->transform(), e.label, Color::Rgb(0x2f7f8f));
    b->GetComponent<RectTransform>()->Place({0, 0}, {x, 0}, {200, 76}, {0, 0});
    if (auto* label = b->gameObject().GetComponentInChildren<Text>(true)) label->fontSize(28);
    auto play = e.play;
    // The listener holds a Ref and not the plain reference, and does nothing if the effects
    // component is gone.
    b->onClick.AddListener([target, play] {
      if (SandboxEffects* fx = target.get()) (fx->*play)();
    });
    x += 215;
  }
}

}  // namespace content
