#include "bot/tally.h"

#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "flow/the_enum_manager.h"
#include "flow/the_event_manager.h"

namespace bot {

void TallyKeeper::Subscribe() {
  TheEventManager::OnPlayerShot += GameEvent(this, &TallyKeeper::HandlePlayerShot, owner_);
  TheEventManager::OnNewArrow += ArrowEvent(this, &TallyKeeper::HandleNewArrow, owner_);
  TheEventManager::OnWeaponHitBody += CharacterHitEvent(this, &TallyKeeper::HandleHitBody, owner_);
  TheEventManager::OnWeaponHitHat += CharacterHitEvent(this, &TallyKeeper::HandleHitHat, owner_);
  TheEventManager::OnWeaponHitShield +=
      CharacterHitEvent(this, &TallyKeeper::HandleHitShield, owner_);
  TheEventManager::OnWeaponHitHeadshot +=
      CharacterHitEvent(this, &TallyKeeper::HandleHitHeadshot, owner_);
  TheEventManager::OnUpdatePlayerHealth +=
      GameEvent(this, &TallyKeeper::HandlePlayerHealth, owner_);
  TheEventManager::OnActivedSupport += SupportEvent(this, &TallyKeeper::HandleSupport, owner_);
}

void TallyKeeper::Unsubscribe() {
  TheEventManager::OnPlayerShot -= GameEvent(this, &TallyKeeper::HandlePlayerShot, owner_);
  TheEventManager::OnNewArrow -= ArrowEvent(this, &TallyKeeper::HandleNewArrow, owner_);
  TheEventManager::OnWeaponHitBody -= CharacterHitEvent(this, &TallyKeeper::HandleHitBody, owner_);
  TheEventManager::OnWeaponHitHat -= CharacterHitEvent(this, &TallyKeeper::HandleHitHat, owner_);
  TheEventManager::OnWeaponHitShield -=
      CharacterHitEvent(this, &TallyKeeper::HandleHitShield, owner_);
  TheEventManager::OnWeaponHitHeadshot -=
      CharacterHitEvent(this, &TallyKeeper::HandleHitHeadshot, owner_);
  TheEventManager::OnUpdatePlayerHealth -=
      GameEvent(this, &TallyKeeper::HandlePlayerHealth, owner_);
  TheEventManager::OnActivedSupport -= SupportEvent(this, &TallyKeeper::HandleSupport, owner_);
}

void TallyKeeper::Reset() {
  tally_ = Tally();
  guard_ = Guard();
  // The archer as it stands when the count begins: its first hit counts too.
  if (const CharacterBase* player = CharacterBase::PlayerArcher())
    guard_ = {true, player, player->CURRENT_HP(), player->DEFENSE_HAT, player->DEFENSE_SHIELD};
}

void TallyKeeper::HandlePlayerShot() { ++tally_.shots; }

void TallyKeeper::HandleNewArrow(Arrow* arrow) {
  if (!arrow) return;
  if (arrow->IsOwnedByPlayer())
    ++tally_.arrows;
  else
    ++tally_.enemyShots;
}

void TallyKeeper::Hit(CharacterBase* c, Arrow* arrow, bool headshot) {
  if (!c || !arrow) return;
  if (!c->IsPlayer() && arrow->IsOwnedByPlayer()) {
    ++tally_.hits;
    if (headshot) ++tally_.headshots;
  }
  // A soldier's blow is the one enemy attack that flies no projectile.
  const CharacterBase* owner = arrow->_CharacterOwner.get();
  if (c->IsPlayer() && owner && owner->Kind() == TheEnumManager::KIND_OF_CHARACTER::enemy_soldier)
    ++tally_.enemyShots;
}

void TallyKeeper::HandleHitBody(CharacterBase* c, Arrow* arrow) { Hit(c, arrow, false); }
void TallyKeeper::HandleHitHat(CharacterBase* c, Arrow* arrow) { Hit(c, arrow, false); }
void TallyKeeper::HandleHitShield(CharacterBase* c, Arrow* arrow) { Hit(c, arrow, false); }
void TallyKeeper::HandleHitHeadshot(CharacterBase* c, Arrow* arrow) { Hit(c, arrow, true); }

void TallyKeeper::HandlePlayerHealth() {
  const CharacterBase* player = CharacterBase::PlayerArcher();
  if (!player) return;
  Guard now{true, player, player->CURRENT_HP(), player->DEFENSE_HAT, player->DEFENSE_SHIELD};
  // A fresh archer (the battle's first, a continue's) starts the count from where it stands.
  if (guard_.known && guard_.who == player &&
      (now.hp < guard_.hp || now.hat < guard_.hat || now.shield < guard_.shield))
    ++tally_.hitsTaken;
  guard_ = now;
}

void TallyKeeper::HandleSupport(TheEnumManager::SUPPORT support) {
  const auto i = static_cast<size_t>(support);
  if (i < tally_.supports.size()) ++tally_.supports[i];
}

}  // namespace bot
