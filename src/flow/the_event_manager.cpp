#include "flow/the_event_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "flow/the_enum_manager.h"

namespace {
[[maybe_unused]] const bool kReset =
    engine::ProgramState::OnReset(&TheEventManager::ClearAllForTests);
}

void TheEventManager::PostGameEvent_OnPLayerShot() { OnPlayerShot.Raise(); }

void TheEventManager::PostGameEvent_OnStartLevel() { OnStartLevel.Raise(); }

void TheEventManager::PostGameEvent_OnGameWin() { OnGameWin.Raise(); }

void TheEventManager::PostGameEvent_OnGameOver() { OnGameOver.Raise(); }

void TheEventManager::PostGameEvent_OnShowPopup() { OnShowPopup.Raise(); }

void TheEventManager::PostGameEvent_OnHidePopup() { OnHidePopup.Raise(); }

void TheEventManager::PostGameEvent_OnSoundOnOff() { OnSoundOnOff.Raise(); }

void TheEventManager::PostGameEvent_OnMusicOnOff() { OnMusicOnOff.Raise(); }

void TheEventManager::PostGameEvent_OnUpdateInfo() { OnUpdateInfo.Raise(); }

void TheEventManager::PostGameEvent_OnHighScore() { OnHighScore.Raise(); }

void TheEventManager::PostGameEvent_OnChangeOutfit() { OnChangeOutfit.Raise(); }

void TheEventManager::PostGameEvent_OnHeadshot() { OnHeadshot.Raise(); }

void TheEventManager::PostGameEvent_OnUpdatePlayerHealth() { OnUpdatePlayerHealth.Raise(); }

void TheEventManager::PostGameEvent_OnX2Coin() { OnX2Coin.Raise(); }

void TheEventManager::PostGameEvent_OnLoadLevelDone() { OnLoadLevelDone.Raise(); }

void TheEventManager::PostGameEvent_OnGetWeaponFromAds() { OnGetWeaponFromAds.Raise(); }

void TheEventManager::PostEnemy_OnCharacterDie(CharacterBase* _character) {
  OnCharacterDie.Raise(_character);
}

void TheEventManager::PostEnemy_OnCharacterBorn(CharacterBase* _character) {
  OnCharacterBorn.Raise(_character);
}

void TheEventManager::PostEnemy_OnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
  OnWeaponHitHat.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
  OnWeaponHitShield.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
  OnWeaponHitHeadshot.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
  OnWeaponHitBody.Raise(_character, _arrow);
}

void TheEventManager::PostEvent_OnNewArrow(Arrow* _arrow) { OnNewArrow.Raise(_arrow); }

void TheEventManager::PostEvent_OnDestroyArrow(Arrow* _arrow) { OnDestroyArrow.Raise(_arrow); }

void TheEventManager::PostEvent_FireballExplosion(Fireball* _arrow) {
  OnFireballExplosion.Raise(_arrow);
}

void TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT _support) {
  OnActivedSupport.Raise(_support);
  engine::Log::Debug("POST SUPPORT: " + std::string(TheEnumManager::ToString(_support)));
}

void TheEventManager::ClearAllForTests() {
  OnPlayerShot.Clear();
  OnStartLevel.Clear();
  OnGameWin.Clear();
  OnGameOver.Clear();
  OnShowPopup.Clear();
  OnHidePopup.Clear();
  OnSoundOnOff.Clear();
  OnMusicOnOff.Clear();
  OnUpdateInfo.Clear();
  OnHighScore.Clear();
  OnChangeOutfit.Clear();
  OnHeadshot.Clear();
  OnUpdatePlayerHealth.Clear();
  OnX2Coin.Clear();
  OnLoadLevelDone.Clear();
  OnGetWeaponFromAds.Clear();
  OnCharacterDie.Clear();
  OnCharacterBorn.Clear();
  OnWeaponHitHat.Clear();
  OnWeaponHitShield.Clear();
  OnWeaponHitHeadshot.Clear();
  OnWeaponHitBody.Clear();
  OnNewArrow.Clear();
  OnDestroyArrow.Clear();
  OnFireballExplosion.Clear();
  OnActivedSupport.Clear();
}
