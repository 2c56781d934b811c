#pragma once
// Puts a combatant's item pictures into its sprite slots (weapon, armour, cloak, hat, shield)
// and drops a hat, shield or weapon as a falling item.
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine
struct WeaponData;
struct HatData;
struct ShieldData;
struct ArmorData;

// What an outfit dresses from: the items given to the combatant it sits on, which answers.
class OutfitWearer {
 public:
  virtual const WeaponData* WornWeapon() const = 0;
  virtual const HatData* WornHat() const = 0;
  virtual const ShieldData* WornShield() const = 0;
  virtual const ArmorData* WornArmor() const = 0;

 protected:
  ~OutfitWearer() = default;
};

// The pooled object a dropped item falls as (the pool drop_item's): it shows the slot's
// picture and is pushed off.
class FallingItem {
 public:
  virtual void SetSprite(engine::Sprite* _spt) = 0;
  virtual void AddForce() = 0;

 protected:
  ~FallingItem() = default;
};

class CharacterOutfit : public engine::Component {
 public:
  TheEnumManager::KIND_OF_CHARACTER eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;
  engine::Transform* m_tranHat = nullptr;
  engine::Transform* m_tranShield = nullptr;
  engine::Transform* m_tranWeapon = nullptr;
  bool bDropHat = false;
  bool bDropShield = false;
  bool bDropWeapon = false;
  engine::Ref<engine::GameObject> objDroppingItem;
  engine::SpriteRenderer* _shield = nullptr;
  engine::SpriteRenderer* _hat = nullptr;
  engine::SpriteRenderer* _weapon = nullptr;
  engine::SpriteRenderer* _armor = nullptr;
  engine::SpriteRenderer* _cloak = nullptr;

  void SetWeapon(engine::Sprite* sprite);
  void SetArmor(engine::Sprite* sprite);
  void SetCloak(engine::Sprite* sprite);
  void SetHat(engine::Sprite* sprite);
  void SetShield(engine::Sprite* sprite);
  void Init();
  void DropHat();
  void DropShield();
  void DropWeapon();

  void Awake() override;

 private:
  // Drops the slot's picture as a falling item, once.
  void Drop(bool& dropped, engine::SpriteRenderer* slot);
};
