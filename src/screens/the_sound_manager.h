#pragma once
// Plays the game's short sound effects by name; muted by the player's stored choice "Sound".
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace sound_manager_names {
// clang-format off
#define ARROWDUEL_SOUND_MEMBERS(X)                                                             \
  X(ui_click_next) X(ui_click_back) X(ui_victory) X(ui_gameover) X(ui_highscore)               \
  X(ui_show_popup) X(ui_use_weapon) X(ui_use_hat) X(ui_use_shield) X(ui_use_armor)             \
  X(ui_step_coin) X(ui_start_battle) X(sfx_support_morehp) X(sfx_support_freeze)               \
  X(sfx_support_shield) X(sfx_support_super_arrow) X(sfx_coin) X(sfx_throw_arrow)              \
  X(sfx_hit_body) X(sfx_headshot) X(sfx_axe) X(sfx_fireball) X(sfx_weapon_hit_weapon)          \
  X(sfx_weapon_hit_ground) X(sfx_soldier_die) X(sfx_ice_break) X(sfx_human_die)                \
  X(sfx_hit_enemy_ground) X(sfx_explosion) X(sfx_enemy_appear) X(sfx_body_blood_8)             \
  X(sfx_body_blood_7) X(sfx_body_blood_6) X(sfx_body_blood_5) X(sfx_body_blood_4)              \
  X(sfx_body_blood_3) X(sfx_body_blood_2) X(sfx_body_blood_1) X(sfx_hit_hat) X(sfx_hit_shield) \
  X(sfx_drop_hat) X(sfx_drop_shield)
// clang-format on
NAMED_ENUM(SOUND, ARROWDUEL_SOUND_MEMBERS)
}  // namespace sound_manager_names

class TheSoundManager : public engine::Component, public engine::SingleInstance<TheSoundManager> {
 public:
  using SOUND = sound_manager_names::SOUND;
  struct SOUND_CONFIG {
    SOUND eSound = SOUND::ui_click_next;
    std::shared_ptr<engine::AudioClip> auAudioClip;
  };

  engine::AudioSource* m_audioSource = nullptr;
  std::vector<SOUND_CONFIG> LIST_SOUND;  // entry i is the sound of value i

  void PlaySound(SOUND _sound);
  void PlaySound(SOUND _sound, float _timeDelay);
  void PlayHumanHitWeapon();
  bool Mute() const;
  void Mute(bool value);
  bool CheckPlayingSound(SOUND _sound) const;
  // Refills LIST_SOUND with the stored clips "Sounds/<member>", in member order.
  void AutoUpdateSoundToList();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine IePlaySound(SOUND _sound, float _timeDelay);
};

// Short form used all over the game: plays the effect when a sound manager is live.
void PlaySound(TheSoundManager::SOUND sound);

// Stores a muted choice as "off" / "on" under `key`, writing the settings file only when it
// changes: waking the players with the stored choices writes nothing.
void SaveMuteChoice(std::string_view key, bool muted);
