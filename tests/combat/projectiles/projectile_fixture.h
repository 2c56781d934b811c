/*
 * Sets up a world in which single projectiles can be launched and followed frame by frame.
 * ProjectileTest::SetUp registers the templates and loads the catalogue first, since the pools are
 * filled from the templates and the fighters get their data from the catalogue. Shoot and Throw
 * take a parked projectile from NewProjectile, give it its shooter and switch it on, and
 * FramesUntil then advances the world until a test's condition holds. Tests judge a flight by the
 * projectile's own state and by the event bus, which BusLog turns into strings to count and
 * compare.
 */
#pragma once
// A field to shoot in: the catalogue, the pools projectiles take their effects from, targets
// with body parts, and helpers that launch projectiles as the shooters do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/effects.h"
#include "content/projectiles/projectile_templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/catalogue.h"
#include "progression/startup.h"
#include "progression/the_weapon_manager.h"
#include "support/fresh_state.h"

// Writes down the projectile events of the bus as "event:who".
struct BusLog {
  // Kept in the order the events came, so a test can compare a whole sequence.
  std::vector<std::string> lines;
  BusLog() {
    TheEventManager::OnWeaponHitBody += CharacterHitEvent(this, &BusLog::Body);
    TheEventManager::OnWeaponHitHeadshot += CharacterHitEvent(this, &BusLog::Head);
    TheEventManager::OnWeaponHitHat += CharacterHitEvent(this, &BusLog::Hat);
    TheEventManager::OnWeaponHitShield += CharacterHitEvent(this, &BusLog::Shield);
    TheEventManager::OnNewArrow += ArrowEvent(this, &BusLog::New);
    TheEventManager::OnDestroyArrow += ArrowEvent(this, &BusLog::Gone);
    TheEventManager::OnFireballExplosion += FireballEvent(this, &BusLog::Blast);
  }
  // The handlers are bound to this object, so they have to be off the bus before it goes.
  ~BusLog() { TheEventManager::ClearAllForTests(); }
  // A copy would not be the object the handlers point to, and its end would still clear the bus.
  BusLog(const BusLog&) = delete;
  BusLog& operator=(const BusLog&) = delete;

  // A null component is written as "none", so an event without a character still leaves a line.
  static std::string Name(const engine::Component* c) {
    return c ? c->gameObject().name() : std::string("none");
  }
  void Body(CharacterBase* c, Arrow*) { lines.push_back("body:" + Name(c)); }
  void Head(CharacterBase* c, Arrow*) { lines.push_back("headshot:" + Name(c)); }
  void Hat(CharacterBase* c, Arrow*) { lines.push_back("hat:" + Name(c)); }
  void Shield(CharacterBase* c, Arrow*) { lines.push_back("shield:" + Name(c)); }
  void New(Arrow* a) { lines.push_back("new:" + Name(a)); }
  void Gone(Arrow* a) { lines.push_back("gone:" + Name(a)); }
  void Blast(Fireball* f) { lines.push_back("blast:" + Name(f)); }
  // The hit events only.
  std::vector<std::string> Hits() const {
    std::vector<std::string> out;
    // rfind at position 0 gives 0 when the line starts with the prefix and a non-zero value
    // otherwise. A line passes only if it has none of the three prefixes: "body:player" is kept,
    // "gone:arrow" is not.
    for (const auto& l : lines)
      if (l.rfind("new:", 0) && l.rfind("gone:", 0) && l.rfind("blast:", 0)) out.push_back(l);
    return out;
  }
  // The whole line must match: "blast:fireball" does not count "blast:fireball_yellow".
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

class ProjectileTest : public FreshStateTest {
 protected:
  // A failed assertion here keeps the test body from running, but TearDown still runs, so log_ may
  // be null there.
  void SetUp() override {
    FreshStateTest::SetUp();
    content::RegisterEffects();
    content::RegisterProjectiles();
    // Reads the catalogue from the source tree, so the tests work with the game's own weapon and
    // character records.
    CatalogueLoad load =
        LoadCatalogue(std::filesystem::path(ARROWDUEL_SOURCE_DIR) / "content" / "catalogue");
    ASSERT_TRUE(load.catalogue) << load.error;
    ASSERT_TRUE(progression::StartPersistentManagers(*load.catalogue));
    catalogue_ = TheWeaponManager::Instance();
    engine::GameObject* pools = world().CreateObject("Pools");
    // Projectiles take their stuck copies, blood and explosions from these pools; a test that
    // needs another kind adds its own pool.
    auto* manager = pools->AddComponent<TheObjectPoolingManager>();
    manager->CreateNewItemPool(TheEnumManager::POOL::arrow_detail,
                               engine::LoadTemplate(content::projectile::kArrowDetail), 4);
    manager->CreateNewItemPool(TheEnumManager::POOL::effect_blood,
                               engine::LoadTemplate(content::effect::kBlood), 2);
    manager->CreateNewItemPool(TheEnumManager::POOL::effect_explosion_yellow,
                               engine::LoadTemplate(content::effect::kExplosionYellow), 2);
    manager->CreateNewItemPool(TheEnumManager::POOL::effect_explosion_Blue,
                               engine::LoadTemplate(content::effect::kExplosionBlue), 2);
    log_ = std::make_unique<BusLog>();
    player_ = MakeFighter("player", TheEnumManager::KIND_OF_CHARACTER::character, {-6.57f, -3.66f});
    // One frame lets the new objects start before a test launches at them.
    Frames(1);
  }
  void TearDown() override {
    // Goes first, so that nothing raised while the world is taken down reaches the log.
    log_.reset();
    FreshStateTest::TearDown();
  }

  // A combatant standing at root: a torso and a head on kinematic trigger bodies.
  CharacterBase* MakeFighter(const char* name, TheEnumManager::KIND_OF_CHARACTER kind,
                             engine::Vec2 root) {
    engine::GameObject* obj = world().CreateObject(name);
    obj->transform().position(root);
    auto* fighter = obj->AddComponent<CharacterBase>();
    // Needs the catalogue, so fighters can be made only after SetUp has loaded it.
    fighter->DATA = catalogue_->GetCharacterData(kind);
    fighter->WEAPON = catalogue_->GetWeapon(TheEnumManager::WEAPON::weapon_defaul);
    fighter->iOriginal_hp = fighter->iCurrent_Hp = 100;
    fighter->m_tran = &obj->transform();
    // The torso spans -0.3 to 0.7 above root and the head 0.725 to 1.275. They do not overlap, so
    // a level shot can be aimed at one of them alone. For the player at y = -3.66 the head is
    // centred at -2.66.
    AddPart(*fighter, "torso", {0, 0.2f}, {0.6f, 1.0f}, false);
    AddPart(*fighter, "head", {0, 1.0f}, {0.55f, 0.55f}, true);
    return fighter;
  }
  engine::GameObject* AddPart(CharacterBase& owner, const char* name, engine::Vec2 at,
                              engine::Vec2 size, bool head) {
    engine::GameObject* part = world().CreateObject(name, &owner.transform());
    // Local to the owner, so the part moves along when the fighter does.
    part->transform().localPosition(at);
    part->layer(physics_layers::kBody);
    // Head and torso lie on different drawing orders, and a stuck arrow has to come out below the
    // order of the part it is in.
    part->AddComponent<engine::SpriteRenderer>()->sortingOrder(head ? 14 : 10);
    auto* rb = part->AddComponent<engine::Rigidbody2D>();
    rb->bodyType(engine::BodyType::Kinematic);
    auto* box = part->AddComponent<engine::BoxCollider2D>();
    box->size(size);
    // A trigger reports the contact without pushing the arrow away.
    box->isTrigger(true);
    part->AddComponent<TheCollider>(TheEnumManager::COLLIDER::is_body);
    auto* body = part->AddComponent<BodyComponent>();
    // Links the part back to its fighter, so that a strike on the collider can be credited to the
    // right character.
    body->m_CharacterOwer = &owner;
    body->IsHead = head;
    return part;
  }
  // A piece of scenery of that kind: a static box.
  engine::GameObject* MakeBlock(const char* name, TheEnumManager::COLLIDER kind, engine::Vec2 at,
                                engine::Vec2 size, bool trigger = false, int layer = 0) {
    engine::GameObject* obj = world().CreateObject(name);
    obj->layer(layer);
    obj->transform().position(at);
    auto* box = obj->AddComponent<engine::BoxCollider2D>();
    box->size(size);
    box->isTrigger(trigger);
    obj->AddComponent<TheCollider>(kind);
    return obj;
  }

  Arrow* NewProjectile(const char* path) {
    engine::GameObject* obj = engine::Instantiate(*engine::LoadTemplate(path));
    // Parked far outside the field and switched off, so it touches nothing and does not fly before
    // its launch has prepared it.
    obj->transform().position({1000, 1000});
    obj->SetActive(false);
    return obj->GetComponent<Arrow>();
  }
  // As the player archer launches: Init, place, switch on, push.
  Arrow* Shoot(CharacterBase* owner, engine::Vec2 from, engine::Vec2 velocity,
               Arrow* arrow = nullptr) {
    // Without an arrow given a new one is made; passing an earlier one tests its reuse.
    if (!arrow) arrow = NewProjectile(content::projectile::kArrow);
    arrow->Init(owner);
    // The arrow points up at rotation 0, so a velocity of (30, 0), at 0 degrees, needs a rotation
    // of -90.
    arrow->transform().rotation(velocity.AngleDeg() - 90.0f);
    arrow->transform().position(from);
    arrow->gameObject().SetActive(true);
    // Comes after switching on, when the body takes part in the simulation. The push gives the
    // arrow just this velocity.
    arrow->AddForce(velocity);
    return arrow;
  }
  // As an enemy launches along a curve.
  Arrow* Throw(CharacterBase* owner, engine::Vec2 from, engine::Vec2 target, float high,
               const char* path = content::projectile::kArrow) {
    Arrow* p = NewProjectile(path);
    p->Init(owner);
    // The path must be set before the projectile is switched on, since its flight starts then.
    // `high` divides the distance: 7 units with 3.5 give a raise of 2, and 1000 gives nearly a
    // straight line.
    p->SetBezierPath(from, target, high);
    p->transform().position(from);
    p->gameObject().SetActive(true);
    return p;
  }
  // Frames until the condition holds (at most max); answers whether it did.
  template <class F>
  bool FramesUntil(F done, int max = 240) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame and one met in the last frame still counts.
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // A null pointer counts as not flying. A deleted arrow must be watched through a Ref, as a plain
  // pointer to it does not become null.
  static bool Flying(const Arrow* a) { return a && a->gameObject().activeInHierarchy(); }

  TheWeaponManager* catalogue_ = nullptr;
  CharacterBase* player_ = nullptr;
  std::unique_ptr<BusLog> log_;
};
