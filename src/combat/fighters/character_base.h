#pragma once
// The common base of every combatant: health and the counters the worn hat, shield and armour
// give, the reactions to hit events, fireballs and the freeze, the player's points for hits,
// blood, the durability indicator, the health bar, and on death the ragdoll and dropped items.
// Every combatant receives every hit event and acts only on its own.
#include <optional>
#include <string_view>
#include <vector>

#include "combat/fighters/field_room.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"
#include "progression/outfit/character_outfit.h"

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
}  // namespace engine

class Arrow;
class Fireball;
class ItemText;
class AnimationManager;
class CharacterOutfit;
class CharacterData;
class DesignedEnemy;
class ThePlayerData;
class TheWeaponManager;
struct WeaponData;
namespace shot_pool {
class Plan;
}
struct HatData;
struct ShieldData;
struct ArmorData;

class CharacterBase : public engine::Component, public OutfitWearer {
 public:
  // The fighters say what kind they are; a combatant of no kind of its own (a stand-in) is
  // taken for an enemy and looks no record up.
  explicit CharacterBase(std::optional<TheEnumManager::KIND_OF_CHARACTER> kind = std::nullopt);

  CharacterData* DATA = nullptr;
  bool IsBoss = false;
  engine::Transform* m_tran = nullptr;
  engine::Transform* m_tranBody = nullptr;
  engine::Transform* m_TranHP = nullptr;
  engine::Transform* m_tranWeaponRender = nullptr;
  engine::Transform* tranFreezePos = nullptr;
  ItemText* _thisItemText = nullptr;
  AnimationManager* m_AnimationManager = nullptr;
  CharacterOutfit* m_CharacterOutfit = nullptr;
  const WeaponData* WEAPON = nullptr;
  const HatData* HAT = nullptr;
  const ShieldData* SHIELD = nullptr;
  const ArmorData* ARMOR = nullptr;
  int iOriginal_hp = 1;
  int iCurrent_Hp = 1;
  float ATTACK_SPEED = 3.0f;
  int DAMAGE = 0;
  int DEFENSE_HAT = 0;
  int DEFENSE_SHIELD = 0;
  int DEFENSE_HP_ARMMOR = 0;
  bool IsFreezeActived = false;
  bool bIsAttacking = false;
  std::vector<engine::Rigidbody2D*> LIST_RIGI_BODY;
  std::vector<engine::HingeJoint2D*> LIST_HINGE_JOINT;
  engine::Ref<engine::GameObject> objEffectBlood;
  engine::Transform* tranEffectBlood = nullptr;
  engine::Vec3 vEffectBloodDirection{-33, 90, 0};
  engine::Vec3 _pos;
  engine::Ref<engine::GameObject> objFreeze;
  // A boss's aura, while it rides on it.
  engine::Ref<engine::GameObject> objEffectBoss;

  bool isDie() const { return iCurrent_Hp == 0; }
  int ORIGINAL_HP() const { return iOriginal_hp; }
  void ORIGINAL_HP(int value);  // sets maximum and current
  int CURRENT_HP() const { return iCurrent_Hp; }
  void CURRENT_HP(int value);  // never below 0
  float FACTOR_HP() const;
  engine::Vec2 CURRENT_POS() const;
  void CURRENT_POS(engine::Vec2 p);
  // The kind from the catalogue record; the class's own when it has none (an enemy archer's
  // for a combatant of no kind).
  TheEnumManager::KIND_OF_CHARACTER Kind() const;
  bool IsPlayer() const;
  // The battle's player archer (Character::Instance()); none when there is none.
  static CharacterBase* PlayerArcher();
  // The player archer's shield support at work: hits on the player do nothing then.
  virtual bool ShieldSupportOn() const { return false; }
  const WeaponData* WornWeapon() const override { return WEAPON; }
  const HatData* WornHat() const override { return HAT; }
  const ShieldData* WornShield() const override { return SHIELD; }
  const ArmorData* WornArmor() const override { return ARMOR; }
  // A number that tells this combatant apart in traces, fixed for its life.
  int iId = 0;
  // What this enemy covers of the field where it stands now (a patrolling archer: its whole
  // path), which newcomers and jumps keep clear of; none for one on the ground (a soldier).
  virtual std::optional<field_room::Area> FieldArea() const;
  // What its projectiles need ready before the battle: how many of which it may have in the
  // air at once (boss: it may come as the level's boss).
  virtual void PlanShots(shot_pool::Plan&, bool /*boss*/) {}

  // Virtual in this order, as the derived fighters override them.
  void Awake() override;
  void Start() override;
  virtual void Init() {}
  virtual void SetEffectBoss();
  virtual engine::Vec2 GetStartingPos();
  // Where else it may come in when all GetStartingPos() draws are taken by the others.
  virtual engine::Vec2 AnyPlace() { return GetStartingPos(); }
  virtual engine::Vec2 GetFreezePos();
  virtual void Die();
  virtual void Attack() {}
  virtual void Move() {}
  virtual void HandleActiveSupport(TheEnumManager::SUPPORT _support);
  virtual void HandleFireballExplosion(Fireball* _fireball);
  virtual void ResetFreezeSupport();
  virtual void RemoveShield() {}
  virtual void RemoveHat() {}
  virtual void RemoveArmor() {}
  virtual void HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow);
  virtual void HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow);
  virtual void HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow);
  void OnEnable() override;
  void OnDisable() override;
  void HandleOnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow);

  void ShowEffectBlood(engine::Vec3 rotation);
  // Shared step of every hit handler: takes d from the health; dies at 0.
  void TakeDamage(int d);
  void UpdateHealthBar();
  // Plays one of the named animations ("hit", "throw", "attack"); nothing when it has none.
  void PlayAnimation(std::string_view name);
  // Playback speed of the animator: 0 holds the pose of a frozen fighter.
  void SetAnimatorSpeed(float speed);
  // The ragdoll: held still while the animation drives the parts, or falling as one body.
  void SetRagdoll(bool falling);
  // Hands the pooled effects riding on this fighter (blood, its aura, arrows stuck in it) back
  // to their pools, then deletes its object: a pool's objects are only ever switched off.
  void Remove();

  // Whether a fair place clear of the enemies standing is left for it to come in to (a
  // designed place, a soldier's walk and an empty field always are).
  bool RoomToArrive();

 protected:
  // The player archer claims its place from its creation, when none holds it, and gives it
  // up when destroyed.
  static void ClaimPlayerArcher(CharacterBase* archer);
  static void ReleasePlayerArcher(const CharacterBase* archer);
  // Equipment and stats, shared by the fighters' Init: the catalogue, the profile played and
  // this fighter's record (none of them when the managers are not there).
  TheWeaponManager* Catalogue() const;
  const ThePlayerData* Profile() const;
  CharacterData* Record();
  // Takes the hat or shield, or none; a catalogue's "none" record is no item.
  void WearHat(const HatData* hat);
  void WearShield(const ShieldData* shield);
  // Freezes without a time limit (the caller schedules the thaw).
  void Freeze();
  // The damage of whoever shot the projectile; 0 when the shooter has gone.
  static int DamageOf(const Arrow* _arrow);
  static bool FromPlayer(const Arrow* _arrow);
  // A hat or shield hit: shared steps of the two twins.
  enum class Worn { hat, shield };
  void HitWorn(Worn which, const Arrow* _arrow);
  // The set-up the three enemy kinds share: the weapon given and its damage (a boss's when
  // bossDamage), a drawn hat and shield, the health (a boss's, with its aura), the attack
  // speed and timer, and the outfit.
  void EquipEnemy(const WeaponData* weapon, bool bossDamage);
  // A designed level's choices for this enemy (DesignedEnemy), where it made them: Init's
  // first place (else GetStartingPos()) and the weapon (else the catalogue's draw); the hat
  // and shield are EquipEnemy's.
  const DesignedEnemy* Design() const;
  engine::Vec2 StartingPlace();
  // A place drawn by GetStartingPos(), fair and clear of the other enemies standing (the
  // clearest of a few draws when none is); AreaFrom says what this enemy covers from one.
  engine::Vec2 ClearPlace(bool* found = nullptr);
  virtual field_room::Area AreaFrom(engine::Vec2 root) const;
  float ScaleAsPlaced() const { return IsBoss ? 1.5f : 1.0f; }
  const WeaponData* DrawWeapon();
  // The enemy shows up: its sound and a puff of smoke where it stands.
  void Appear();
  // A puff of smoke at the body's centre.
  void Puff();
  // The trace's line for an enemy set up by its Init.
  void TraceInit(bool super) const;

 private:
  void NoteTheOthers();  // the places of the other enemies standing, into g_taken
  std::optional<TheEnumManager::KIND_OF_CHARACTER> kind_;
};
