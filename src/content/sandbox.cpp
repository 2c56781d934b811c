#include "content/sandbox.h"

#include <cmath>
#include <vector>

#include "combat/aiming/player_input.h"
#include "combat/fighters/body_component.h"
#include "combat/fighters/character.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/art/art.h"
#include "content/effects.h"
#include "content/fighters/fighters.h"
#include "content/projectiles/projectile_templates.h"
#include "content/sandbox_ads.h"
#include "content/sandbox_art.h"
#include "content/sandbox_effects.h"
#include "content/sandbox_quit.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth_presets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/render/trail.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"

namespace content {
using namespace engine;

namespace {
constexpr float kGroundY = -4.35f;
constexpr float kArrowTip = 0.55f;  // from the arrow's middle to its point, along its +y

// Position and scale are local to the parent, and so are world values when there is none.
GameObject* MakeSprite(const char* name, const char* sprite, Vec2 pos, int order,
                       Transform* parent = nullptr, Vec2 scale = {1, 1}) {
  GameObject* obj = World::Get().CreateObject(name, parent);
  obj->transform().localPosition(pos);
  obj->transform().localScale(scale);
  auto* r = obj->AddComponent<SpriteRenderer>(Sprites::Find(sprite));
  r->sortingOrder(order);
  return obj;
}

// One source for the sandbox's sounds that outlives a reset, so the reset's click is heard.
AudioSource* Sounds() {
  // Searched by name because the object survives a scene load: after a reset this finds the old
  // source instead of adding a second one.
  if (GameObject* obj = World::Get().FindIncludingInactive("SandboxSounds"))
    if (auto* src = obj->GetComponent<AudioSource>()) return src;
  GameObject* obj = World::Get().CreateObject("SandboxSounds");
  World::Get().DontDestroyOnLoad(obj);
  return obj->AddComponent<AudioSource>();
}

// A name the library does not know plays nothing.
void PlaySound(const char* name) {
  if (auto clip = AudioLibrary::Get(name)) Sounds()->PlayOneShot(clip);
}
}  // namespace

// Counts the hits and runs the interface.
class SandboxScene : public Component {
 public:
  Text* hitsLabel = nullptr;
  Image* powerFill = nullptr;
  Image* chargeRing = nullptr;

  void Hit(const std::string& target, Vec2 where) {
    if (target == "Ground") return;
    ++hits_;
    if (hitsLabel) hitsLabel->text("命中 Hits: " + std::to_string(hits_));
    GameObject* pop = World::Get().CreateObject("HitPopup");
    pop->transform().position(where + Vec2{0, 0.6f});
    auto* t = pop->AddComponent<TextMesh>();
    // Compares with the object name given in BuildTargets, so renaming the wooden target there
    // changes its popup.
    t->text(target == "Target" ? "+1 命中!" : "+1");
    t->characterSize(0.55f);
    t->color(Color::Rgb(0xffe066));
    t->outlineWidth(0.12f);
    t->sortingOrder(50);
    pop->AddComponent<RiseAndFade>();
  }
  int hits() const { return hits_; }
  void Start() override { Trace::Event("scene_started", {{"scene", "Sandbox"}}); }
  void OnEnable() override {
    // The event outlives the scene, so OnDisable has to remove the same object and method pair;
    // otherwise a hit after a reset would call into a destroyed component.
    TheEventManager::OnWeaponHitBody += CharacterHitEvent(this, &SandboxScene::HandleHit);
  }
  void OnDisable() override {
    TheEventManager::OnWeaponHitBody -= CharacterHitEvent(this, &SandboxScene::HandleHit);
  }
  // A battle arrow stuck in one of the sandbox's targets.
  void HandleHit(CharacterBase* _character, Arrow* _arrow);

  // Floats up and fades, then goes.
  class RiseAndFade : public Component {
   public:
    void Update() override {
      age_ += Time::deltaTime();
      transform().Translate({0, Time::deltaTime() * 1.2f});
      // The age is also the lost opacity: after 0.25 seconds the text is at 0.75, and it is
      // destroyed at one second, having risen 1.2 units.
      if (auto* t = GetComponent<TextMesh>()) t->color(t->color().WithAlpha(1.0f - age_));
      if (age_ >= 1.0f) World::Get().Destroy(&gameObject());
    }

   private:
    float age_ = 0;
  };

 private:
  int hits_ = 0;
};

// The straw dummy: a combatant of body parts held on its pole as a fighter's are held by its
// animation. The first arrow in it knocks it off: it falls as a fighter's ragdoll does, and
// lies there (it is not removed as a dead enemy is).
class SandboxDummy : public CharacterBase {
 public:
  // The event carries whichever character was hit, so others are filtered out here. Once the dummy
  // is down the rest is skipped, and later arrows neither push it nor post its death again;
  // SandboxScene still counts them.
  void HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) override {
    if (_character != this || isDie()) return;
    iCurrent_Hp = 0;
    Die();
    // The struck part takes some of the arrow's push.
    BodyComponent* part = _arrow ? _arrow->_hitBodyCompoment.get() : nullptr;
    Rigidbody2D* struck = part ? part->_thisRigi2D : nullptr;
    Rigidbody2D* arrow = _arrow ? _arrow->GetComponent<Rigidbody2D>() : nullptr;
    // Has to follow Die, because the parts are kinematic until then and a kinematic body ignores
    // impulses. An arrow at 20 units per second gives an impulse of 3, which alone would move a
    // part of mass 0.4 at 7.5 units per second.
    if (struck && arrow) struck->AddImpulse(arrow->velocity() * 0.15f);
    Trace::Event("ragdoll_broken", {{"part", part ? part->gameObject().name() : ""}});
    PlaySound("body_fall");
  }
  void Die() override {
    SetRagdoll(true);
    TheEventManager::PostEnemy_OnCharacterDie(this);
  }
  bool broken() const { return isDie(); }
};

// Flies along a figure of eight; its trigger takes arrows.
class SandboxFlyer : public Component {
 public:
  Vec2 center{2.5f, 3.3f};
  void FixedUpdate() override {
    t_ += Time::fixedDeltaTime();
    // The height swings at twice the sideways rate, which draws the eight. One round takes about
    // 11.4 seconds and spans x from -0.7 to 5.7 and y from 2.5 to 4.1.
    Vec2 p = center + Vec2{3.2f * std::sin(0.55f * t_), 0.8f * std::sin(1.1f * t_)};
    // Moved through its body in the fixed step, so the physics carries the trigger along its path
    // instead of seeing it jump.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->MovePosition(p);
    transform().localRotation(6.0f * std::sin(2.2f * t_));
  }

 private:
  float t_ = 0;
};

// What the sandbox's arrows strike: the wooden targets and the straw dummy. A combatant that
// never dies and shrugs every hit off; the scene reacts to its hits.
class SandboxTarget : public CharacterBase {
 public:
  // Emptied as well, so the base class's own start does not run for a piece of wood.
  void Start() override {}
  void HandleOnWeaponHitBody(CharacterBase*, Arrow*) override {}
  void HandleOnWeaponHitShield(CharacterBase*, Arrow*) override {}
  void HandleOnWeaponHitHat(CharacterBase*, Arrow*) override {}
  void HandleFireballExplosion(Fireball*) override {}
  void HandleActiveSupport(TheEnumManager::SUPPORT) override {}
};

// Press and drag to aim, release to shoot, as in battle: the battle's aiming input reads the
// pointer (the pull sets the launch speed, the finger's place in front of the archer the
// direction) and moves the battle's dots; the archer reads it and shoots on its release, as in
// battle (held over a second, a charged double shot). A press that no button takes arms it, as
// the battlefield's touch area does.
class SandboxArcher : public Component {
 public:
  Ref<Character> archer;
  PlayerInput input;
  bool IsShotTouching = false;

  void OnEnable() override { input.OnEnable(*this, IsShotTouching); }
  void OnDisable() override { input.OnDisable(*this); }
  void Start() override { input.Init(); }

  void Update() override {
    if (Input::GetMouseButtonDown(0) && !Input::pointerConsumed()) IsShotTouching = true;
    Character* c = archer.get();
    const bool armed = IsShotTouching;
    const bool ready = c && c->bAllowShot && !c->IsFreezeActived && !c->isDie();
    input.Update();
    if (armed && !IsShotTouching) {
      ShowPower(0, 0);
      if (ready) Shot();
      return;
    }
    if (input.isTouching)
      ShowPower(mathf::Clamp01(input.fDistance / input._maxDistance),
                mathf::Clamp01(input.fTouchingTime));
  }

 private:
  void ShowPower(float power, float charge) {
    if (auto* scene = World::Get().FindObjectOfType<SandboxScene>()) {
      if (scene->powerFill) scene->powerFill->fillAmount(power);
      if (scene->chargeRing) scene->chargeRing->fillAmount(charge);
    }
  }

  // The release the input has just posted, which the ready archer takes.
  void Shot() {
    float speed = input.GetShottingForece();
    Vec2 impulse = input.GetShottingDirection() * speed;
    Trace::Event("arrow_shot", {{"impulse", {impulse.x, impulse.y}}, {"speed", speed}});
    PlaySound("bow_release");
  }
};

// Drifts to the right and wraps around.
class SandboxCloud : public Component {
 public:
  float speed = 0.3f;
  void Update() override {
    Vec2 p = transform().position();
    p.x += speed * Time::deltaTime();
    // Wraps beyond the sky's edges, which lie about 13.3 from the middle. At a speed of 0.25 a
    // full crossing takes 120 seconds.
    if (p.x > 15.0f) p.x = -15.0f;
    transform().position(p);
  }
};

void SandboxScene::HandleHit(CharacterBase* _character, Arrow* _arrow) {
  // The event also reports hits on other characters, such as the archer, and those must not score.
  // Without a struck part there is no name or place to report, so such a hit is dropped too.
  bool ours = dynamic_cast<SandboxTarget*>(_character) || dynamic_cast<SandboxDummy*>(_character);
  BodyComponent* part = _arrow ? _arrow->_hitBodyCompoment.get() : nullptr;
  if (!ours || !part) return;
  GameObject& struck = part->gameObject();
  Vec2 dir = _arrow->transform().up();
  // The arrow's position is its middle and its up axis points along the shaft: at (8, -1) and
  // facing right, the tip is at (8.55, -1).
  Vec2 point = _arrow->CURRENT_POS() + dir * kArrowTip;
  Trace::Event("arrow_stuck", {{"target", struck.name()}, {"x", point.x}, {"y", point.y}});
  // Searches upwards because the struck object is a body part, while the dummy's component sits on
  // the parent of all its parts.
  auto* dummy = struck.GetComponentInParent<SandboxDummy>();
  PlaySound("thud_wood");
  if (!dummy) {
    // Wood does not bleed: it throws splinters.
    if (GameObject* blood = _arrow->objEffectBlood.get()) blood->SetActive(false);
    if (auto* fx = World::Get().FindObjectOfType<SandboxEffects>())
      fx->Hit(struck, point, dir, false);
  }
  Hit(struck.name(), point);
}

namespace {

// A body part the battle's arrows stick in, belonging to a sandbox target.
void MakeStruck(GameObject& part, CharacterBase& owner) {
  // The owner links the part to the character a hit is reported for. Several parts may share one,
  // as the dummy's do, and it has to outlive them.
  part.AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_body);
  part.AddComponent<BodyComponent>()->m_CharacterOwer = &owner;
}

// The pools the battle's arrows take from: the archer's arrows, stuck copies and blood.
void BuildPools() {
  struct Pool {
    TheEnumManager::POOL kind;
    const char* path;
    int size;
  };
  static const Pool kPools[] = {
      {TheEnumManager::POOL::main_character_weapon, projectile::kArrow, 10},
      {TheEnumManager::POOL::arrow_detail, projectile::kArrowDetail, 12},
      {TheEnumManager::POOL::effect_blood, effect::kBlood, 4}};
  auto* pools =
      World::Get().CreateObject("TheObjectPoolingManager")->AddComponent<TheObjectPoolingManager>();
  for (const Pool& p : kPools) {
    PoolingObject& pool = pools->LIST_POOLING_OBECJT.emplace_back();
    pool.ePoollingObject = p.kind;
    // The templates are looked up by path, so the projectiles and effects must already be
    // registered; RegisterSandbox sees to that.
    pool.objPrefab = LoadTemplate(p.path);
    pool.iTotalObject = p.size;
  }
}

// Drawing orders rise from the sky at -100 to the near hills at -80. The ground at 1 covers the
// hills' feet, and the tufts at 11 stand in front of the targets.
void BuildBackground() {
  MakeSprite("Sky", "Sandbox/sky", {0, 0}, -100, nullptr, {26.6f / 4.0f, 14.4f / 256.0f});
  MakeSprite("Sun", "Sandbox/sun", {7.6f, 4.4f}, -99);
  struct CloudAt {
    Vec2 p;
    float s, v;
  };
  for (CloudAt c : {CloudAt{{-8, 4.9f}, 1.2f, 0.25f}, CloudAt{{1.5f, 5.6f}, 0.9f, 0.35f},
                    CloudAt{{9.5f, 3.6f}, 0.7f, 0.2f}}) {
    GameObject* cloud = MakeSprite("Cloud", "Sandbox/cloud", c.p, -98, nullptr, {c.s, c.s});
    cloud->AddComponent<SandboxCloud>()->speed = c.v;
  }
  MakeSprite("HillsFar", "Sandbox/hills_far", {0, kGroundY - 0.2f}, -90, nullptr, {1.05f, 0.75f});
  MakeSprite("HillsNear", "Sandbox/hills_near", {1, kGroundY - 0.2f}, -80, nullptr, {1.12f, 0.55f});

  // Under the archer's feet and the stands' foot, as the battle's ground is under its fighters.
  GameObject* ground =
      MakeSprite("Ground", "Sandbox/ground", {0, kGroundY + 0.2f}, 1, nullptr, {1, 1.15f});
  auto* box = ground->AddComponent<BoxCollider2D>();
  box->size({40, 3});
  // Brings the box's top back to kGroundY although the sprite sits 0.2 higher. The top is at -0.2
  // / 1.15 locally, which the vertical scale of 1.15 turns into exactly -0.2.
  box->offset({0, -1.5f - 0.2f / 1.15f});
  ground->AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_ground);
  for (float x : {-10.5f, -4.2f, -1.0f, 5.6f, 11.0f})
    MakeSprite("Tuft", "Sandbox/tuft", {x, kGroundY - 0.05f}, 11);
}

void BuildArcher() {
  GameObject* root = World::Get().Instantiate(*LoadTemplate(fighters::kPlayer));
  root->name("Archer");
  auto* character = root->GetComponent<Character>();
  character->bWalkIn = false;
  // Without the catalogue (a bare practice range) its arrows hurt as the first bow's.
  if (character->DAMAGE == 0) character->DAMAGE = 20;
  auto* aim = World::Get().CreateObject("SandboxAim")->AddComponent<SandboxArcher>();
  aim->archer = character;
  aim->input.m_DrawTrajectoryPath.objprefabBall = LoadTemplate(projectile::kDot);
  character->m_PlayerInput = flow::Held<PlayerInput>(&aim->input, *aim);
}

void BuildTargets() {
  MakeSprite("Stand", "Sandbox/stand", {8.6f, kGroundY}, 5);
  GameObject* target = MakeSprite("Target", "Sandbox/target", {8.5f, -1.6f}, 6);
  target->AddComponent<BoxCollider2D>()->size({0.55f, 2.9f});
  MakeStruck(*target, *target->AddComponent<SandboxTarget>());
  GameObject* sign = World::Get().CreateObject("TargetSign");
  sign->transform().position({8.5f, 0.35f});
  auto* t = sign->AddComponent<TextMesh>();
  t->text("木靶 Target");
  t->characterSize(0.42f);
  t->outlineWidth(0.1f);
  t->sortingOrder(40);

  // Starts at SandboxFlyer's default centre, where its path also begins, so the first step makes
  // no jump.
  GameObject* flyer = MakeSprite("MovingTarget", "Sandbox/flyer", {2.5f, 3.3f}, 8);
  auto* rb = flyer->AddComponent<Rigidbody2D>();
  // Kinematic, so gravity leaves it to SandboxFlyer, and a trigger, so an arrow is detected
  // without being bounced off.
  rb->bodyType(BodyType::Kinematic);
  auto* trigger = flyer->AddComponent<CircleCollider2D>();
  trigger->radius(0.45f);
  trigger->isTrigger(true);
  flyer->AddComponent<SandboxFlyer>();
  MakeStruck(*flyer, *flyer->AddComponent<SandboxTarget>());
}

void BuildDummy() {
  const float x = 3.2f;
  MakeSprite("DummyPole", "Sandbox/pole", {x, kGroundY}, 3, nullptr, {1, 0.62f});
  // Left at the origin, so the parts' local positions below can be written as world positions.
  GameObject* root = World::Get().CreateObject("Dummy");
  auto* dummy = root->AddComponent<SandboxDummy>();
  // Body parts as a fighter's: kinematic while it stands, solid on the fighters' body layer
  // once it falls.
  auto part = [&](const char* name, const char* sprite, Vec2 pos, Vec2 size) {
    GameObject* p = MakeSprite(name, sprite, pos, 4, &root->transform());
    p->layer(physics_layers::kBody);
    auto* rb = p->AddComponent<Rigidbody2D>();
    rb->bodyType(BodyType::Kinematic);
    rb->mass(0.4f);
    auto* box = p->AddComponent<BoxCollider2D>();
    box->size(size);
    box->isTrigger(true);
    MakeStruck(*p, *dummy);
    // The lists are how the base class reaches the parts and joints when Die turns the ragdoll on;
    // a part left out would stay hanging in the air.
    dummy->LIST_RIGI_BODY.push_back(rb);
    return rb;
  };
  Rigidbody2D* torso = part("DummyTorso", "Sandbox/dummy_torso", {x, -1.95f}, {0.8f, 1.2f});
  Rigidbody2D* head = part("DummyHead", "Sandbox/dummy_head", {x, -0.98f}, {0.62f, 0.62f});
  Rigidbody2D* armL = part("DummyArmL", "Sandbox/dummy_arm", {x - 0.6f, -1.85f}, {0.26f, 0.84f});
  Rigidbody2D* armR = part("DummyArmR", "Sandbox/dummy_arm", {x + 0.6f, -1.85f}, {0.26f, 0.84f});
  Rigidbody2D* legL = part("DummyLegL", "Sandbox/dummy_leg", {x - 0.2f, -3.0f}, {0.3f, 0.96f});
  Rigidbody2D* legR = part("DummyLegR", "Sandbox/dummy_leg", {x + 0.2f, -3.0f}, {0.3f, 0.96f});
  // Everything hangs on the torso, switched on when it falls.
  auto hinge = [&](Rigidbody2D* body, Vec2 anchor, float limit) {
    auto* j = body->gameObject().AddComponent<HingeJoint2D>();
    j->connectedBody(torso);
    j->anchor(anchor);
    j->useLimits(true);
    j->limits({-limit, limit});
    j->enabled(false);
    dummy->LIST_HINGE_JOINT.push_back(j);
  };
  hinge(head, {0, -0.3f}, 12);
  hinge(armL, {0, 0.38f}, 35);
  hinge(armR, {0, 0.38f}, 35);
  hinge(legL, {0, 0.45f}, 20);
  hinge(legR, {0, 0.45f}, 20);
}

void BuildInterface(SandboxScene& scene) {
  GameObject* canvas = ui::MakeCanvas("SandboxUI");
  Transform* root = &canvas->transform();

  Image* panel = ui::MakeImage("InfoPanel", root, Sprites::Find("Sandbox/panel"),
                               Color{0.08f, 0.12f, 0.2f, 0.62f});
  panel->GetComponent<RectTransform>()->Place({0, 1}, {40, -40}, {820, 210}, {0, 1});
  Text* title = ui::MakeText("Title", &panel->transform(), "射箭练习场  Archery Practice", 54);
  title->GetComponent<RectTransform>()->Stretch(34, 110, 20, 16);
  title->alignment(TextAnchor::MiddleLeft);
  title->outlineWidth(3);
  Text* hint = ui::MakeText("Hint", &panel->transform(),
                            "按住并拖动来瞄准，松开射箭\nPress and drag to aim, release to shoot",
                            32, Color{0.9f, 0.94f, 1.0f, 1});
  hint->GetComponent<RectTransform>()->Stretch(34, 14, 20, 100);
  hint->alignment(TextAnchor::MiddleLeft);

  Text* hits = ui::MakeText("HitsLabel", root, "命中 Hits: 0", 64, Color::Rgb(0xffd84a));
  hits->GetComponent<RectTransform>()->Place({1, 1}, {-40, -165}, {600, 90}, {1, 1});
  hits->alignment(TextAnchor::MiddleRight);
  hits->outlineWidth(4);
  hits->outlineColor(Color{0.25f, 0.12f, 0.0f, 0.9f});
  scene.hitsLabel = hits;

  // Power of the current drag and how long it has been held.
  Image* barBack = ui::MakeImage("PowerBar", root, Sprites::Find("rounded"), Color{0, 0, 0, 0.45f});
  barBack->GetComponent<RectTransform>()->Place({0, 0}, {60, 60}, {520, 54}, {0, 0});
  Image* fill = ui::MakeImage("PowerFill", &barBack->transform(), nullptr, Color::Rgb(0xff9f2e));
  fill->GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
  fill->type(ImageType::Filled);
  fill->fillMethod(FillMethod::Horizontal);
  fill->fillAmount(0);
  // Neither the fill nor its back takes the pointer, so a drag can begin on top of the gauge; the
  // charge ring below does the same.
  fill->raycastTarget(false);
  barBack->raycastTarget(false);
  Text* label = ui::MakeText("PowerLabel", &barBack->transform(), "力度 Power", 30);
  label->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  label->outlineWidth(2);
  scene.powerFill = fill;

  Image* ringBack =
      ui::MakeImage("ChargeBack", root, Sprites::Find("circle"), Color{0, 0, 0, 0.4f});
  ringBack->GetComponent<RectTransform>()->Place({0, 0}, {620, 50}, {74, 74}, {0, 0});
  ringBack->raycastTarget(false);
  Image* ring = ui::MakeImage("ChargeRing", &ringBack->transform(), Sprites::Find("circle"),
                              Color::Rgb(0x7fe0ff));
  ring->GetComponent<RectTransform>()->Stretch(6, 6, 6, 6);
  ring->type(ImageType::Filled);
  ring->fillMethod(FillMethod::Radial360);
  ring->fillOrigin(2);
  ring->fillAmount(0);
  ring->raycastTarget(false);
  scene.chargeRing = ring;

  Button* reset = ui::MakeButton("ResetButton", root, "重置 Reset", Color::Rgb(0xe8663d));
  reset->GetComponent<RectTransform>()->Place({1, 1}, {-40, -40}, {330, 110}, {1, 1});
  // Captures nothing, so the listener holds no pointer into the scene that the load throws away.
  reset->onClick.AddListener([] {
    PlaySound("click");
    Trace::Event("sandbox_reset");
    World::Get().LoadScene("Sandbox");
  });
  BuildSandboxAdButtons(root);
  // The effect buttons act on the component beside the scene's, so BuildSandbox has to add it
  // before this runs; without it they are left out.
  if (auto* fx = scene.GetComponent<SandboxEffects>()) BuildSandboxEffectButtons(root, *fx);
  BuildSandboxQuitOffer();
}

void BuildSandbox() {
  MakeSandboxArt();
  SynthPresets::RegisterAll();
  Sounds();
  GameObject* cam = World::Get().CreateObject("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor(Color::Rgb(0x7db7e3));
  GameObject* root = World::Get().CreateObject("Sandbox");
  auto* scene = root->AddComponent<SandboxScene>();
  root->AddComponent<SandboxEffects>();
  BuildPools();
  BuildBackground();
  BuildArcher();
  BuildTargets();
  BuildDummy();
  BuildInterface(*scene);
}
}  // namespace

// Registers what the sandbox draws on by itself, so the scene can be loaded without RegisterAll
// having run. Nothing is built until the scene is loaded.
void RegisterSandbox() {
  art::RegisterArt();
  RegisterEffects();
  RegisterProjectiles();
  fighters::RegisterFighters();
  World::Get().RegisterScene("Sandbox", BuildSandbox);
}

}  // namespace content
