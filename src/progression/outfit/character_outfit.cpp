#include "progression/outfit/character_outfit.h"

#include "engine/render/sprite.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "progression/item_data.h"

namespace {
void SetSlot(engine::SpriteRenderer* slot, engine::Sprite* sprite) {
  if (slot) slot->sprite(sprite);
}
engine::Sprite* Picture(const std::string& name) {
  return name.empty() ? nullptr : engine::Sprites::Find(name);
}
}  // namespace

void CharacterOutfit::SetWeapon(engine::Sprite* sprite) { SetSlot(_weapon, sprite); }
void CharacterOutfit::SetArmor(engine::Sprite* sprite) { SetSlot(_armor, sprite); }
void CharacterOutfit::SetCloak(engine::Sprite* sprite) { SetSlot(_cloak, sprite); }
void CharacterOutfit::SetHat(engine::Sprite* sprite) { SetSlot(_hat, sprite); }
void CharacterOutfit::SetShield(engine::Sprite* sprite) { SetSlot(_shield, sprite); }

void CharacterOutfit::Awake() {
  if (_hat) m_tranHat = &_hat->transform();
  if (_shield) m_tranShield = &_shield->transform();
  if (_weapon) m_tranWeapon = &_weapon->transform();
  // A magic enemy keeps the weapon picture already on its body; Init leaves it alone too.
  if (eKindOfCharacter != TheEnumManager::KIND_OF_CHARACTER::enemy_magic) SetWeapon(nullptr);
  SetArmor(nullptr);
  SetCloak(nullptr);
  SetHat(nullptr);
  SetShield(nullptr);
}

void CharacterOutfit::Init() {
  const OutfitWearer* owner = GetComponent<OutfitWearer>();
  if (!owner) return;
  const WeaponData* weapon = owner->WornWeapon();
  const HatData* hat = owner->WornHat();
  const ShieldData* shield = owner->WornShield();
  if (eKindOfCharacter == TheEnumManager::KIND_OF_CHARACTER::character) {
    if (hat) SetHat(Picture(hat->sprIcon));
    if (weapon) SetWeapon(Picture(weapon->sprWeapon));
    if (shield) SetShield(Picture(shield->sprIcon));
    if (const ArmorData* armor = owner->WornArmor()) {
      SetArmor(Picture(armor->sprArmor));
      SetCloak(Picture(armor->sprCloak));
    }
    return;
  }
  if (weapon && eKindOfCharacter != TheEnumManager::KIND_OF_CHARACTER::enemy_magic)
    SetWeapon(Picture(weapon->sprWeapon));
  if (shield) SetShield(Picture(shield->sprIcon));
  if (hat) SetHat(Picture(hat->sprIcon));
}

void CharacterOutfit::Drop(bool& dropped, engine::SpriteRenderer* slot) {
  if (dropped) return;
  dropped = true;
  // A slot that shows nothing has nothing to drop.
  if (!slot || !slot->sprite()) return;
  engine::GameObject* item = TheObjectPoolingManager::Take(TheEnumManager::POOL::drop_item);
  if (!item) {
    slot->sprite(nullptr);
    return;
  }
  objDroppingItem = engine::Ref<engine::GameObject>(item);
  const engine::Transform& from = slot->transform();
  engine::Transform& to = item->transform();
  to.SetParent(nullptr, false);
  auto* drop = item->GetComponent<FallingItem>();
  if (drop) drop->SetSprite(slot->sprite());
  if (auto* r = item->GetComponent<engine::SpriteRenderer>()) {
    r->flipX(slot->flipX());
    r->flipY(slot->flipY());
  }
  to.position(from.position());
  to.rotation(from.rotation());
  to.localScale(from.lossyScale());
  item->SetActive(true);
  if (drop) drop->AddForce();
  slot->sprite(nullptr);
}

void CharacterOutfit::DropHat() { Drop(bDropHat, _hat); }
void CharacterOutfit::DropShield() { Drop(bDropShield, _shield); }
void CharacterOutfit::DropWeapon() { Drop(bDropWeapon, _weapon); }
