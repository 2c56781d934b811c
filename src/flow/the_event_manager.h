#pragma once
// The event bus: the one place through which the parts of the game tell each other that
// something happened. Posters do not know who listens; listeners subscribe while enabled.
#include "flow/event.h"

// Forward declarations are enough, as the events pass these types by pointer, and they keep the
// combat headers out of this one.
class CharacterBase;
class Arrow;
class Fireball;
namespace TheEnumManager {
// The fixed underlying type makes the enum complete here, so it can be passed by value; it has to
// match the type in the full definition.
enum class SUPPORT : int;
}

// Handler types: a receiving object and one of its member operations.
using GameEvent = flow::Delegate<>;
using CharacterEvent = flow::Delegate<CharacterBase*>;
using CharacterHitEvent = flow::Delegate<CharacterBase*, Arrow*>;
using ArrowEvent = flow::Delegate<Arrow*>;
using FireballEvent = flow::Delegate<Fireball*>;
using SupportEvent = flow::Delegate<TheEnumManager::SUPPORT>;

class TheEventManager {
 public:
  // Inline static members have one definition for the whole program, so posters and listeners
  // share the same lists. A new event needs its list here, a Post function and a line in
  // ClearAllForTests.
  static inline flow::Event<GameEvent> OnPlayerShot;
  static inline flow::Event<GameEvent> OnStartLevel;
  static inline flow::Event<GameEvent> OnGameWin;
  static inline flow::Event<GameEvent> OnGameOver;
  static inline flow::Event<GameEvent> OnShowPopup;
  static inline flow::Event<GameEvent> OnHidePopup;
  static inline flow::Event<GameEvent> OnSoundOnOff;
  static inline flow::Event<GameEvent> OnMusicOnOff;
  static inline flow::Event<GameEvent> OnUpdateInfo;
  static inline flow::Event<GameEvent> OnHighScore;
  static inline flow::Event<GameEvent> OnChangeOutfit;
  static inline flow::Event<GameEvent> OnHeadshot;
  static inline flow::Event<GameEvent> OnUpdatePlayerHealth;
  static inline flow::Event<GameEvent> OnX2Coin;
  static inline flow::Event<GameEvent> OnLoadLevelDone;
  static inline flow::Event<GameEvent> OnGetWeaponFromAds;
  static inline flow::Event<CharacterEvent> OnCharacterDie;
  static inline flow::Event<CharacterEvent> OnCharacterBorn;
  static inline flow::Event<CharacterHitEvent> OnWeaponHitHat;
  static inline flow::Event<CharacterHitEvent> OnWeaponHitShield;
  static inline flow::Event<CharacterHitEvent> OnWeaponHitHeadshot;
  static inline flow::Event<CharacterHitEvent> OnWeaponHitBody;
  // These two work as a pair: TheLevel lists an arrow on the first and drops it on the second.
  static inline flow::Event<ArrowEvent> OnNewArrow;
  static inline flow::Event<ArrowEvent> OnDestroyArrow;
  static inline flow::Event<FireballEvent> OnFireballExplosion;
  static inline flow::Event<SupportEvent> OnActivedSupport;

  // Posting through these functions, and not by calling Raise on a list, keeps the event in the
  // trace.
  static void PostGameEvent_OnPLayerShot();
  static void PostGameEvent_OnStartLevel();
  static void PostGameEvent_OnGameWin();
  static void PostGameEvent_OnGameOver();
  static void PostGameEvent_OnShowPopup();
  static void PostGameEvent_OnHidePopup();
  static void PostGameEvent_OnSoundOnOff();
  static void PostGameEvent_OnMusicOnOff();
  static void PostGameEvent_OnUpdateInfo();
  static void PostGameEvent_OnHighScore();
  static void PostGameEvent_OnChangeOutfit();
  static void PostGameEvent_OnHeadshot();
  static void PostGameEvent_OnUpdatePlayerHealth();
  static void PostGameEvent_OnX2Coin();
  static void PostGameEvent_OnLoadLevelDone();
  static void PostGameEvent_OnGetWeaponFromAds();
  static void PostEnemy_OnCharacterDie(CharacterBase* _character);
  static void PostEnemy_OnCharacterBorn(CharacterBase* _character);
  static void PostEnemy_OnWeaponHitHat(CharacterBase* _character, Arrow* _arrow);
  static void PostEnemy_OnWeaponHitShield(CharacterBase* _character, Arrow* _arrow);
  static void PostEnemy_OnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow);
  static void PostEnemy_OnWeaponHitBody(CharacterBase* _character, Arrow* _arrow);
  static void PostEvent_OnNewArrow(Arrow* _arrow);
  static void PostEvent_OnDestroyArrow(Arrow* _arrow);
  static void PostEvent_FireballExplosion(Fireball* _arrow);
  static void PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT _support);

  // Empties every list (tests only: in the game, subscribers remove themselves).
  static void ClearAllForTests();

  // Calls f with each event of the bus in turn, always in the same order.
  template <class F>
  static void ForEachEvent(F&& f) {
    f(OnPlayerShot);
    f(OnStartLevel);
    f(OnGameWin);
    f(OnGameOver);
    f(OnShowPopup);
    f(OnHidePopup);
    f(OnSoundOnOff);
    f(OnMusicOnOff);
    f(OnUpdateInfo);
    f(OnHighScore);
    f(OnChangeOutfit);
    f(OnHeadshot);
    f(OnUpdatePlayerHealth);
    f(OnX2Coin);
    f(OnLoadLevelDone);
    f(OnGetWeaponFromAds);
    f(OnCharacterDie);
    f(OnCharacterBorn);
    f(OnWeaponHitHat);
    f(OnWeaponHitShield);
    f(OnWeaponHitHeadshot);
    f(OnWeaponHitBody);
    f(OnNewArrow);
    f(OnDestroyArrow);
    f(OnFireballExplosion);
    f(OnActivedSupport);
  }
};
