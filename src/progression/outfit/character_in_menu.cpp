/*
 * Dresses the menu archer from the live profile and replays its throw animation on a timer. The
 * profile names the worn items, the weapon manager turns them into records, and their pictures go
 * to the sprite slots. This happens once at start and again at each outfit change event while the
 * component is enabled.
 */
#include "progression/outfit/character_in_menu.h"

#include "engine/render/sprite.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/animation_manager.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

namespace {
void SetSlot(engine::SpriteRenderer* slot, const std::string& picture) {
  // An unassigned slot is skipped, and an empty picture name clears the slot.
  if (slot) slot->sprite(picture.empty() ? nullptr : engine::Sprites::Find(picture));
}
}  // namespace

void CharacterInMenu::Awake() {
  // Kept so that Active can bring the archer back after moving it away.
  vOriginalPos = {transform().position().x, transform().position().y, 0.0f};
  InvokeRepeating(
      "PlayAnimationThrow", [this] { PlayAnimationThrow(); }, 3.0f, 6.0f);
}

void CharacterInMenu::Start() { HandleChangeOutfit(); }

void CharacterInMenu::OnEnable() {
  TheEventManager::OnChangeOutfit += GameEvent(this, &CharacterInMenu::HandleChangeOutfit);
}

void CharacterInMenu::OnDisable() {
  // Pairs with OnEnable, so the event keeps no handler to a disabled component.
  TheEventManager::OnChangeOutfit -= GameEvent(this, &CharacterInMenu::HandleChangeOutfit);
}

void CharacterInMenu::HandleChangeOutfit() {
  // Cleared first, because an item no longer worn has no record below and would otherwise leave
  // its old picture showing.
  for (engine::SpriteRenderer* slot : {_shield, _hat, _weapon, _armor, _cloak})
    if (slot) slot->sprite(nullptr);
  TheDataManager* data = TheDataManager::Instance();
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  if (!data || !catalogue) return;
  const ThePlayerData& profile = data->THE_DATA_PLAYER;
  const WeaponData* weapon = catalogue->GetWeapon(profile.WEAPON_IN_USE);
  const ShieldData* shield = catalogue->GetShield(profile.SHIELD_IN_USE);
  const HatData* hat = catalogue->GetHat(profile.HAT_N_USE);
  const ArmorData* armor = catalogue->GetArmor(profile.CURRENT_ARMOR);
  if (shield) SetSlot(_shield, shield->sprIcon);
  if (hat) SetSlot(_hat, hat->sprIcon);
  if (weapon) SetSlot(_weapon, weapon->sprWeapon);
  if (armor) {
    SetSlot(_armor, armor->sprArmor);
    SetSlot(_cloak, armor->sprCloak);
  }
}

void CharacterInMenu::PlayAnimationThrow() {
  if (auto* animations = GetComponent<AnimationManager>())
    if (UnitAni* ani = animations->GetAnimation("throw")) ani->Play();
}

void CharacterInMenu::Active(bool _active) {
  // Hiding moves the archer far away instead of disabling it, so it still hears outfit changes and
  // returns in the current outfit.
  transform().position(_active ? engine::Vec2{vOriginalPos.x, vOriginalPos.y}
                               : engine::Vec2{1000.0f, 1000.0f});
}
