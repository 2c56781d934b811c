#include "content/fighters/fighters.h"

#include <cmath>

#include "combat/fighters/character.h"
#include "combat/fighters/drop_item.h"
#include "combat/fighters/enemy_magic.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/backgrounds/backgrounds.h"
#include "content/fighters/fighter_parts.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_in_menu.h"
#include "progression/outfit/character_outfit.h"

namespace content::fighters {
using namespace engine;
using detail::Body;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;
using Kind = TheEnumManager::KIND_OF_CHARACTER;

namespace {

// Drawing orders over the fighters (whose parts use the rig's 2..19).
constexpr int kBarOrder = 36;
// The badge takes three orders: 38 for its back, 39 for the pictures and 40 for the text. The
// health bar below uses 36 and 37, so another layer there would run into the badge.
constexpr int kBadgeOrder = 38;
// The glows spread from 32 to 34, one either side of this, which keeps them over the body parts
// and under the health bar.
constexpr int kGlowOrder = 33;
constexpr int kDropOrder = 24;
constexpr int kBehindGroundOrder = -11;  // just behind the backgrounds' near ground (-10)

// The position is local to the parent, so the child follows when the parent moves or turns.
GameObject* Child(const char* name, Transform& parent, Vec2 at = {0, 0}) {
  GameObject* obj = World::Get().CreateObject(name, &parent);
  obj->transform().localPosition(at);
  return obj;
}

SpriteRenderer* Picture(GameObject& obj, const char* sprite, int order) {
  auto* r = obj.AddComponent<SpriteRenderer>(Sprites::Find(sprite));
  r->sortingOrder(order);
  return r;
}

// Swells and settles, slowly, as a bubble of force does.
class Pulse : public Component {
 public:
  // The largest change as a share of full size: 0.03 swings the scale between 0.97 and 1.03.
  float amount = 0.03f;
  float rate = 2.0f;  // cycles a second
  void Update() override {
    t_ += Time::deltaTime();
    float k = 1.0f + amount * std::sin(t_ * rate * 2.0f * kPi);
    // The scale is written outright each frame, so a size set on the same object is lost. At 2
    // cycles a second the first peak, 1.03, comes after 0.125 s.
    transform().localScale({k, k});
  }

 private:
  float t_ = 0;
};

// ---- the durability indicator and the falling item ---------------------------------------

ItemText* BuildItemText(GameObject& root) {
  // The component sits on the root and keeps pointers to the children made here. The shield and
  // hat pictures share one order and nearly one place, both left of the text.
  Picture(root, "Hud/item_badge", kBadgeOrder);
  GameObject* shield = Child("Shield", root.transform(), {-0.2f, 0.0f});
  GameObject* hat = Child("Hat", root.transform(), {-0.2f, -0.08f});
  auto* text = Child("Text", root.transform(), {0.17f, 0.0f})->AddComponent<TextMesh>();
  text->characterSize(0.3f);
  text->color(Color::Rgb(0xffffff));
  text->outlineColor(Color::Rgb(0x2a1a22, 0.9f));
  text->outlineWidth(0.14f);
  text->sortingOrder(kBadgeOrder + 2);
  auto* item = root.AddComponent<ItemText>();
  item->m_sprRenderShield = Picture(*shield, "", kBadgeOrder + 1);
  item->m_sprRenderHat = Picture(*hat, "", kBadgeOrder + 1);
  item->m_txtText = text;
  item->_thisGameobject = &root;
  item->_tranShield = &shield->transform();
  item->_tranHat = &hat->transform();
  return item;
}

// The item gets its ground height and its behind-the-ground order from here, so the combat code
// follows the art's values.
void BuildDropItem(GameObject& root) {
  root.layer(physics_layers::kDropItem);
  Picture(root, "", kDropOrder);
  auto* rb = root.AddComponent<Rigidbody2D>();
  rb->gravityScale(1.5f);
  rb->angularDrag(0.2f);
  // Arrows pass it by (TheCollider is_drop_item); it falls through the ground off the field.
  auto* c = root.AddComponent<CircleCollider2D>();
  c->radius(0.3f);
  // A trigger gets no push from what it touches, so the physics alone will not stop the item at
  // the ground.
  c->isTrigger(true);
  root.AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_drop_item);
  auto* drop = root.AddComponent<DropItem>();
  drop->fGroundLine = art::kGroundY;
  drop->iOrderBehindGround = kBehindGroundOrder;
}

// ---- support effects --------------------------------------------------------------------

ParticleSystem& Stream(GameObject& obj, ParticleTexture tex, int order, float rate, int max) {
  // Sets only what the lasting effects have in common: looping, and prewarmed so that they appear
  // already in full flow. Lifetime, speed, size and shape are left to the caller, and a caller
  // that wants a single run has to undo both flags.
  auto* ps = obj.AddComponent<ParticleSystem>();
  ps->look.sprite = ParticleSystem::Texture(tex);
  ps->sortingOrder(order);
  ps->main.loop = true;
  ps->main.prewarm = true;
  ps->main.maxParticles = max;
  ps->emission.rateOverTime = rate;
  return *ps;
}

// Gold sparks rising round the archer while every shot is five arrows.
void BuildSuperSupport(GameObject& root) {
  // The sparks sit on the root and the soft glow on a child, one order lower, so the sparks are
  // drawn over it. At 22 a second and at most 1 s of life about 22 are alive, well under the cap
  // of 40.
  ParticleSystem& sparks = Stream(root, ParticleTexture::Spark, kGlowOrder, 22, 40);
  sparks.main.startLifetime = {0.6f, 1.0f};
  sparks.main.startSpeed = {1.2f, 2.4f};
  sparks.main.startSize = {0.12f, 0.22f};
  sparks.main.startColor = Color::Rgb(0xffe27a);
  sparks.main.startColor2 = Color::Rgb(0xff9a2e);
  sparks.shape.angle = 90;
  sparks.shape.spread = 20;
  sparks.shape.radius = 0.75f;
  sparks.shape.scale = {1.0f, 1.6f};
  // The times are shares of a particle's life: a spark fades in over the first fifth and is gone
  // by the end, so none pops in or out.
  sparks.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 0}}, {0.2f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  sparks.look.blend = ParticleBlend::Additive;
  sparks.look.mode = ParticleRenderMode::Stretched;
  sparks.look.lengthScale = 1.5f;
  sparks.look.speedScale = 0.06f;
  ParticleSystem& glow =
      Stream(*Child("Glow", root.transform()), ParticleTexture::Soft, kGlowOrder - 1, 3, 6);
  glow.main.startLifetime = {1.2f, 1.6f};
  // Without speed the glow stays round the archer, and its slow overlapping fades make it shimmer.
  glow.main.startSpeed = 0;
  glow.main.startSize = {2.2f, 2.6f};
  glow.main.startColor = Color::Rgb(0xffc846, 0.35f);
  glow.main.startColor2 = Color::Rgb(0xff8a1e, 0.3f);
  glow.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 0}}, {0.5f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  glow.look.blend = ParticleBlend::Additive;
  glow.look.aspect = 0.6f;
}

// A bubble of force round the archer with glints running over it.
void BuildShieldSupport(GameObject& root) {
  // The bubble has its own child object because Pulse overwrites the scale of whatever it sits on.
  // On the root it would swell the glints as well.
  SpriteRenderer* bubble = Picture(*Child("Bubble", root.transform()), "Fx/bubble", kGlowOrder);
  bubble->color(Color{1, 1, 1, 0.85f});
  bubble->gameObject().AddComponent<Pulse>();
  ParticleSystem& glints = Stream(root, ParticleTexture::Glint, kGlowOrder + 1, 6, 10);
  glints.main.startLifetime = {0.4f, 0.7f};
  glints.main.startSpeed = 0;
  glints.main.startSize = {0.3f, 0.5f};
  glints.main.startColor = Color::Rgb(0xdff6ff);
  glints.shape.radius = 1.3f;
  // Glints start on the rim at radius 1.3 and not inside it, so they seem to run over the bubble's
  // surface.
  glints.shape.edgeOnly = true;
  glints.overLife.size = Curve{{0.0f, 0.0f}, {0.4f, 1.0f}, {1.0f, 0.0f}};
  glints.look.blend = ParticleBlend::Additive;
}

// Green lights rising out of the archer as its health comes back.
void BuildMoreHp(GameObject& root) {
  // Set up by hand and not through Stream, which would make it loop.
  auto* ps = root.AddComponent<ParticleSystem>();
  ps->look.sprite = ParticleSystem::Texture(ParticleTexture::Soft);
  ps->sortingOrder(kGlowOrder);
  ps->main.duration = 1.2f;
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = 26;
  // A burst of 12 to 14 at the start makes the healing show at once. The steady rate then adds
  // about 31 more over the 1.2 s.
  ps->emission.bursts.push_back({0.0f, 12, 14});
  ps->main.startLifetime = {0.8f, 1.4f};
  ps->main.startSpeed = {0.8f, 1.8f};
  ps->main.startSize = {0.12f, 0.3f};
  ps->main.startColor = Color::Rgb(0x9dff8a);
  ps->main.startColor2 = Color::Rgb(0x3fd45a);
  ps->shape.angle = 90;
  ps->shape.spread = 30;
  ps->shape.radius = 0.7f;
  ps->shape.scale = {1.0f, 1.5f};
  ps->overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 0}}, {0.2f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  ps->look.blend = ParticleBlend::Additive;
  ParticleSystem& crosses =
      Stream(*Child("Glints", root.transform()), ParticleTexture::Glint, kGlowOrder + 1, 0, 8);
  // Takes back the looping and prewarming that Stream switched on, so the glints start together
  // with the lights and end with them. At 6 a second for 1.2 s about 7 appear, within the cap of
  // 8.
  crosses.main.loop = false;
  crosses.main.prewarm = false;
  crosses.main.duration = 1.2f;
  crosses.emission.rateOverTime = 6;
  crosses.main.startLifetime = {0.5f, 0.8f};
  crosses.main.startSpeed = {0.6f, 1.2f};
  crosses.main.startSize = {0.35f, 0.5f};
  crosses.main.startColor = Color::Rgb(0xeaffde);
  crosses.shape.radius = 0.8f;
  crosses.shape.scale = {1.0f, 1.4f};
  crosses.overLife.size = Curve{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
  crosses.look.blend = ParticleBlend::Additive;
}

// The charged shot's glow on the bow: a flickering gold light with sparks.
GameObject* BuildChargeGlow(Transform& launchPoint) {
  GameObject* obj = Child("SuperArrowGlow", launchPoint);
  ParticleSystem& glow = Stream(*obj, ParticleTexture::Soft, kGlowOrder, 8, 8);
  // Local space keeps the light on the bow while the archer aims. In world space it would trail
  // behind the turning arm.
  glow.main.space = ParticleSimulationSpace::Local;
  glow.main.startLifetime = {0.3f, 0.5f};
  glow.main.startSpeed = 0;
  glow.main.startSize = {0.7f, 0.9f};
  glow.main.startColor = Color::Rgb(0xffd65a, 0.8f);
  glow.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 0}}, {0.4f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  glow.look.blend = ParticleBlend::Additive;
  ParticleSystem& sparks =
      Stream(*Child("Sparks", obj->transform()), ParticleTexture::Spark, kGlowOrder + 1, 14, 16);
  sparks.main.startLifetime = {0.25f, 0.45f};
  sparks.main.startSpeed = {0.8f, 1.8f};
  sparks.main.startSize = {0.08f, 0.14f};
  sparks.main.startColor = Color::Rgb(0xfff0b0);
  sparks.shape.spread = 360;
  sparks.shape.radius = 0.2f;
  sparks.look.blend = ParticleBlend::Additive;
  sparks.look.mode = ParticleRenderMode::Stretched;
  sparks.look.speedScale = 0.05f;
  // Built hidden, and it stays so until its user switches it on for a charged shot.
  obj->SetActive(false);
  return obj;
}

// ---- fighters ---------------------------------------------------------------------------

struct Common {
  // These pointers own nothing: they lead to objects and components under the fighter's root. An
  // outfit sprite in the body is null when the rig has no slot of that name.
  Body body;
  Animator* animator = nullptr;
  AnimationManager* animations = nullptr;
  CharacterOutfit* outfit = nullptr;
  ItemText* itemText = nullptr;
};

// Makes what the player and the enemies have in common. The body comes first, since the outfit
// takes its sprites from it and the animation clips address its parts by their paths below this
// root.
Common BuildCommon(GameObject& root, art::Look look, Kind kind) {
  // Must come before BuildBody, which looks the part sprites up by name.
  art::EnsureBattleArt();
  Common c;
  c.body = detail::BuildBody(root, look, detail::Build::ragdoll);
  c.animator = root.AddComponent<Animator>();
  c.animator->controller(detail::ControllerOf(look));
  c.animations = root.AddComponent<AnimationManager>();
  c.animations->m_Animator = c.animator;
  // The controller knows both "throw" and "attack" for every look, but the animation list gets
  // just the one this kind uses: the player "hit" and "throw", a mage "hit" and "attack".
  const char* own = kind == Kind::character ? "throw" : "attack";
  for (const char* name : {"hit", own}) {
    UnitAni ani;
    ani.eAniTyle = AnimationManager::ANI_TYLE::_trigger;
    // One string serves as trigger and as clip name. That works because the controller maps each
    // trigger to the clip of the same name, so a rename has to be made in both places.
    ani.strParameter = name;
    ani.aniClip = c.animator->controller()->Find(name);
    c.animations->LIST_ANIMATION.push_back(ani);
  }
  c.outfit = root.AddComponent<CharacterOutfit>();
  c.outfit->eKindOfCharacter = kind;
  c.outfit->_weapon = c.body.weapon;
  c.outfit->_shield = c.body.shield;
  c.outfit->_hat = c.body.hat;
  c.outfit->_armor = c.body.armor;
  c.outfit->_cloak = c.body.cloak;
  GameObject* text = Child("ItemText", root.transform(), {0.0f, 2.5f});
  c.itemText = BuildItemText(*text);
  // Hidden until there is something to show. It hangs at 2.5, above the health bar at 2.05.
  text->SetActive(false);
  return c;
}

// Called after the fighter component is added, as it fills the fields that CharacterBase shares
// among player and enemies. What only one kind has, such as the attack point, is set by that
// kind's builder.
void Link(CharacterBase& fighter, const Common& c) {
  // This is the shoulder pivot and not the torso. Both arms and the launch point hang under it, so
  // turning it aims the bow while the legs and the head stay put.
  fighter.m_tranBody = c.body.upperBody;
  fighter.m_tranWeaponRender = c.body.weapon ? &c.body.weapon->transform() : nullptr;
  fighter.tranFreezePos = c.body.center;
  fighter._thisItemText = c.itemText;
  fighter.m_AnimationManager = c.animations;
  fighter.m_CharacterOutfit = c.outfit;
  // The bodies arrive kinematic and the hinges switched off, so the fighter is held by its
  // animation until both are released. The torso has a body but no hinge, so the two lists differ
  // in length and need not match by index.
  fighter.LIST_RIGI_BODY = c.body.bodies;
  fighter.LIST_HINGE_JOINT = c.body.joints;
}

void BuildHealthBar(GameObject& root, CharacterBase& fighter) {
  GameObject* bar = Child("HealthBar", root.transform(), {0.0f, 2.05f});
  Picture(*Child("Frame", bar->transform()), "Hud/enemy_bar_frame", kBarOrder);
  // A boss's gold frame, shown by its aura (CharacterBase::SetEffectBoss).
  GameObject* boss = Child("BossFrame", bar->transform());
  // Shares its order and place with the plain frame, and the fill is drawn one order above both.
  Picture(*boss, "Hud/enemy_bar_boss", kBarOrder);
  boss->SetActive(false);
  GameObject* fill = Child("Fill", bar->transform(), {-0.46f, 0.0f});
  Picture(*fill, "Hud/enemy_bar_fill", kBarOrder + 1);
  // The fighter gets the fill's transform and not the bar's, so changing it to show health leaves
  // the frames as they are.
  fighter.m_TranHP = &fill->transform();
}

// The raised ground under the soles moves with the fighter (a patrolling archer takes it along).
GameObject* BuildGround(GameObject& root) { return AddEnemyGround(root); }

void BuildPlayer(GameObject& root) {
  Common c = BuildCommon(root, art::Look::player, Kind::character);
  auto* archer = root.AddComponent<Character>();
  Link(*archer, c);
  archer->m_tranAttackPoint = c.body.launchPoint;
  archer->_tranHead = c.body.head;
  archer->_tranCenter = c.body.center;
  // The charge glow is a child of this archer's own bow, while the three support effects below are
  // held as templates. Their paths are registered in RegisterFighters too.
  archer->objEffectSuperArrow = Ref<GameObject>(BuildChargeGlow(*c.body.launchPoint));
  archer->objEffectSuperSupport = World::Get().LoadTemplate(kSupportSuperArrow);
  archer->objEffectShieldSupport = World::Get().LoadTemplate(kSupportShield);
  archer->objEffectMoreBlood = World::Get().LoadTemplate(kSupportMoreHp);
}

TheEnumManager::SPEED SpeedOf(Style style) {
  // The zigzags, the plain vertical path and standing still fall to the default, as would a style
  // added later.
  switch (style) {
    case Style::horizontal:
    case Style::square:
    case Style::triangle:
      return TheEnumManager::SPEED::medium;
    default:
      return TheEnumManager::SPEED::slow;
  }
}

constexpr art::Look kArcherLooks[] = {art::Look::archer_1, art::Look::archer_2,
                                      art::Look::archer_3};

// The look counts from 1 to 3 and is used unchecked as an index after taking 1 off.
void BuildArcher(GameObject& root, int look, Style style) {
  // Cuts the 11 characters of "Characters/" off the path, so each archer path has to begin with
  // that folder. The style is not part of the name: variants of one look are named alike.
  root.name(std::string(kArchers[look - 1]).substr(std::string_view("Characters/").size()));
  Common c = BuildCommon(root, kArcherLooks[look - 1], Kind::enemy_archer);
  auto* archer = root.AddComponent<EnemyArcher>();
  Link(*archer, c);
  BuildHealthBar(root, *archer);
  archer->m_tranAttackPoin = c.body.launchPoint;
  archer->objGround = Ref<GameObject>(BuildGround(root));
  archer->eArcherMoveStyle = style;
  archer->eMoveSpeed = SpeedOf(style);
  std::vector<Vec2> path = PathOf(style);
  // An archer that stands still leaves here, with its path group never set.
  if (path.empty()) return;
  GameObject* group = Child("MOVE_PATH_GROUP", root.transform());
  // Children are made in path order, Point0 first. The group hangs under the archer itself, so
  // while it stays there the points move along with the archer, and their world places hold only
  // until its first step.
  for (size_t i = 0; i < path.size(); ++i)
    Child(("Point" + std::to_string(i)).c_str(), group->transform(), path[i]);
  archer->MOVE_PATH_GROUP = &group->transform();
}

void BuildMage(GameObject& root) {
  Common c = BuildCommon(root, art::Look::mage, Kind::enemy_magic);
  // The mage keeps its staff whatever it throws.
  if (c.body.weapon) c.body.weapon->sprite(Sprites::Find("Fighters/mage/staff"));
  auto* mage = root.AddComponent<EnemyMagic>();
  Link(*mage, c);
  BuildHealthBar(root, *mage);
  mage->m_tranAttackPoin = c.body.launchPoint;
  mage->objGround = Ref<GameObject>(BuildGround(root));
}

// A soldier strikes by hand, so unlike the archer and the mage it is given no launch point, and no
// raised ground either.
void BuildSoldier(GameObject& root) {
  Common c = BuildCommon(root, art::Look::soldier, Kind::enemy_soldier);
  auto* soldier = root.AddComponent<EnemySoldier>();
  Link(*soldier, c);
  BuildHealthBar(root, *soldier);
}

// The picture build leaves out rigid bodies, colliders and hinges, so nothing here can turn into a
// ragdoll. The outfit sprites go to CharacterInMenu in place of CharacterOutfit, and the
// animations are the player's own.
void BuildMenuArcher(GameObject& root) {
  Body body = detail::BuildBody(root, art::Look::player, detail::Build::picture);
  auto* animator = root.AddComponent<Animator>();
  animator->controller(detail::ControllerOf(art::Look::player));
  auto* animations = root.AddComponent<AnimationManager>();
  animations->m_Animator = animator;
  for (const char* name : {"hit", "throw"}) {
    UnitAni ani;
    ani.strParameter = name;
    ani.aniClip = animator->controller()->Find(name);
    animations->LIST_ANIMATION.push_back(ani);
  }
  auto* menu = root.AddComponent<CharacterInMenu>();
  menu->_weapon = body.weapon;
  menu->_shield = body.shield;
  menu->_hat = body.hat;
  menu->_armor = body.armor;
  menu->_cloak = body.cloak;
}

// Serves both the random draw and the registration by style. A style left out here could be
// neither drawn nor found under its path.
constexpr Style kStyles[] = {Style::no_move,        Style::horizontal, Style::horizontal_ziczac,
                             Style::square,         Style::triangle,   Style::vertical,
                             Style::vertical_ziczac};

}  // namespace

// The path of each style, from the starting place; each loops back to its first point.
std::vector<Vec2> PathOf(Style style) {
  // Points are offsets from where the archer starts, in walking order. The triangle goes right to
  // (2.6, 0), up to (1.3, 2.2) and back to (0, 0). This is not the PathOf in detail, which gives
  // the path of a body part.
  switch (style) {
    case Style::horizontal:
      return {{6.0f, 0.0f}, {0.0f, 0.0f}};
    case Style::horizontal_ziczac:
      return {{1.5f, 0.8f}, {3.0f, 0.0f}, {4.5f, 0.8f}, {6.0f, 0.0f},
              {4.5f, 0.8f}, {3.0f, 0.0f}, {1.5f, 0.8f}, {0.0f, 0.0f}};
    case Style::square:
      return {{2.4f, 0.0f}, {2.4f, 2.0f}, {0.0f, 2.0f}, {0.0f, 0.0f}};
    case Style::triangle:
      return {{2.6f, 0.0f}, {1.3f, 2.2f}, {0.0f, 0.0f}};
    case Style::vertical:
      // The one path that does not end at the start: it swings between 2.2 above and 2.4 below and
      // passes through the starting place on the way.
      return {{0.0f, 2.2f}, {0.0f, -2.4f}};
    case Style::vertical_ziczac:
      return {{0.7f, 1.1f},  {0.0f, 2.2f},  {0.7f, 1.1f},  {0.0f, 0.0f},
              {0.7f, -1.2f}, {0.0f, -2.4f}, {0.7f, -1.2f}, {0.0f, 0.0f}};
    // An empty path tells BuildArcher to make no path group.
    case Style::no_move:
      break;
  }
  return {};
}

// Looks past 3 wrap round: 5 gives (5 - 1) % 3 = 1, the second archer. The look must be at least
// 1, since 0 would give index -1. The result has to match the paths registered below, which are
// built by this same function.
std::string ArcherTemplate(int look, Style style) {
  return std::string(kArchers[(look - 1) % 3]) + "/" + std::string(TheEnumManager::ToString(style));
}

// Stores builders under their paths. The archers take 24 of them: for each of 3 looks one with a
// random style and one for each of the 7 styles.
void RegisterFighters() {
  World& w = World::Get();
  physics_layers::EnsureCollisionMatrix();
  w.RegisterTemplate(kPlayer, BuildPlayer);
  for (int look = 1; look <= 3; ++look) {
    // The style is drawn inside the builder, so it is chosen when the builder runs and not at
    // registration. The look is captured by value because the loop is long over by then.
    w.RegisterTemplate(kArchers[look - 1], [look](GameObject& root) {
      BuildArcher(root, look, kStyles[Random::Range(0, int(std::size(kStyles)))]);
    });
    for (Style style : kStyles)
      w.RegisterTemplate(ArcherTemplate(look, style),
                         [look, style](GameObject& root) { BuildArcher(root, look, style); });
  }
  w.RegisterTemplate(kMage, BuildMage);
  w.RegisterTemplate(kSoldier, BuildSoldier);
  w.RegisterTemplate(kMenuArcher, BuildMenuArcher);
  w.RegisterTemplate(kDropItem, BuildDropItem);
  // The wrapper drops the returned component, which only BuildCommon needs.
  w.RegisterTemplate(kItemText, [](GameObject& root) { BuildItemText(root); });
  w.RegisterTemplate(kSupportSuperArrow, BuildSuperSupport);
  w.RegisterTemplate(kSupportShield, BuildShieldSupport);
  w.RegisterTemplate(kSupportMoreHp, BuildMoreHp);
}

}  // namespace content::fighters
