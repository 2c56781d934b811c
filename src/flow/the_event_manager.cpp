#include "flow/the_event_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/trace.h"
#include "flow/bus_trace.h"
#include "flow/the_enum_manager.h"

namespace {
// The constant exists so that its initializer runs and registers the cleanup; its value goes
// unread.
[[maybe_unused]] const bool kReset =
    engine::ProgramState::OnReset(&TheEventManager::ClearAllForTests);
}

// The trace carries the event's name, OnPlayerShot, whose capitals differ from this function's.
void TheEventManager::PostGameEvent_OnPLayerShot() {
  if (engine::Trace::enabled()) flow::TraceBus("OnPlayerShot");
  OnPlayerShot.Raise();
}

void TheEventManager::PostGameEvent_OnStartLevel() {
  if (engine::Trace::enabled()) flow::TraceBus("OnStartLevel");
  OnStartLevel.Raise();
}

// TheLevel posts it when its count of enemies left comes down to 0.
void TheEventManager::PostGameEvent_OnGameWin() {
  if (engine::Trace::enabled()) flow::TraceBus("OnGameWin");
  OnGameWin.Raise();
}

// TheLevel posts it when the fighter that died is of the kind named character.
void TheEventManager::PostGameEvent_OnGameOver() {
  if (engine::Trace::enabled()) flow::TraceBus("OnGameOver");
  OnGameOver.Raise();
}

void TheEventManager::PostGameEvent_OnShowPopup() {
  if (engine::Trace::enabled()) flow::TraceBus("OnShowPopup");
  OnShowPopup.Raise();
}

void TheEventManager::PostGameEvent_OnHidePopup() {
  if (engine::Trace::enabled()) flow::TraceBus("OnHidePopup");
  OnHidePopup.Raise();
}

void TheEventManager::PostGameEvent_OnSoundOnOff() {
  if (engine::Trace::enabled()) flow::TraceBus("OnSoundOnOff");
  OnSoundOnOff.Raise();
}

void TheEventManager::PostGameEvent_OnMusicOnOff() {
  if (engine::Trace::enabled()) flow::TraceBus("OnMusicOnOff");
  OnMusicOnOff.Raise();
}

void TheEventManager::PostGameEvent_OnUpdateInfo() {
  if (engine::Trace::enabled()) flow::TraceBus("OnUpdateInfo");
  OnUpdateInfo.Raise();
}

void TheEventManager::PostGameEvent_OnHighScore() {
  if (engine::Trace::enabled()) flow::TraceBus("OnHighScore");
  OnHighScore.Raise();
}

void TheEventManager::PostGameEvent_OnChangeOutfit() {
  if (engine::Trace::enabled()) flow::TraceBus("OnChangeOutfit");
  OnChangeOutfit.Raise();
}

void TheEventManager::PostGameEvent_OnHeadshot() {
  if (engine::Trace::enabled()) flow::TraceBus("OnHeadshot");
  OnHeadshot.Raise();
}

void TheEventManager::PostGameEvent_OnUpdatePlayerHealth() {
  if (engine::Trace::enabled()) flow::TraceBusPlayer("OnUpdatePlayerHealth");
  OnUpdatePlayerHealth.Raise();
}

void TheEventManager::PostGameEvent_OnX2Coin() {
  if (engine::Trace::enabled()) flow::TraceBus("OnX2Coin");
  OnX2Coin.Raise();
}

// TheLevel posts it at the end of its Start, when the first enemy is still a two-second wait away
// from entering.
void TheEventManager::PostGameEvent_OnLoadLevelDone() {
  if (engine::Trace::enabled()) flow::TraceBus("OnLoadLevelDone");
  OnLoadLevelDone.Raise();
}

void TheEventManager::PostGameEvent_OnGetWeaponFromAds() {
  if (engine::Trace::enabled()) flow::TraceBus("OnGetWeaponFromAds");
  OnGetWeaponFromAds.Raise();
}

// The pointer goes to the handlers untested, so a handler that uses it has to deal with null
// itself, as TheLevel does.
void TheEventManager::PostEnemy_OnCharacterDie(CharacterBase* _character) {
  if (engine::Trace::enabled()) flow::TraceBus("OnCharacterDie", _character);
  OnCharacterDie.Raise(_character);
}

void TheEventManager::PostEnemy_OnCharacterBorn(CharacterBase* _character) {
  if (engine::Trace::enabled()) flow::TraceBus("OnCharacterBorn", _character);
  OnCharacterBorn.Raise(_character);
}

// Handlers get the character first and the arrow second, the order CharacterHitEvent fixes; the
// same holds for the three hit events below.
void TheEventManager::PostEnemy_OnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnWeaponHitHat", _character, _arrow);
  OnWeaponHitHat.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnWeaponHitShield", _character, _arrow);
  OnWeaponHitShield.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnWeaponHitHeadshot", _character, _arrow);
  OnWeaponHitHeadshot.Raise(_character, _arrow);
}

void TheEventManager::PostEnemy_OnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnWeaponHitBody", _character, _arrow);
  OnWeaponHitBody.Raise(_character, _arrow);
}

void TheEventManager::PostEvent_OnNewArrow(Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnNewArrow", _arrow);
  OnNewArrow.Raise(_arrow);
}

// TheLevel uses the pointer as a key to find and drop its entry for the arrow.
void TheEventManager::PostEvent_OnDestroyArrow(Arrow* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnDestroyArrow", _arrow);
  OnDestroyArrow.Raise(_arrow);
}

// Despite its name the parameter is a Fireball, and the trace name has the On that the function's
// name leaves out.
void TheEventManager::PostEvent_FireballExplosion(Fireball* _arrow) {
  if (engine::Trace::enabled()) flow::TraceBus("OnFireballExplosion", _arrow);
  OnFireballExplosion.Raise(_arrow);
}

void TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT _support) {
  if (engine::Trace::enabled()) flow::TraceBus("OnActivedSupport", _support);
  OnActivedSupport.Raise(_support);
  // Written whether or not tracing is on, and after Raise has returned. ToString gives a
  // string_view, which has to become a std::string before it can be joined to the text.
  engine::Log::Debug("POST SUPPORT: " + std::string(TheEnumManager::ToString(_support)));
}

void TheEventManager::ClearAllForTests() {
  ForEachEvent([](auto& event) { event.Clear(); });
}
