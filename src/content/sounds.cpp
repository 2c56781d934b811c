#include "content/sounds.h"

#include <array>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/audio/synth_presets.h"
#include "engine/core/log.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"

namespace content {
namespace {

using SOUND = TheSoundManager::SOUND;

struct Mapping {
  SOUND sound;
  const char* preset;  // the synthesizer's sound it is
};

// clang-format off
constexpr std::array<Mapping, 42> kEffects{{
    {SOUND::ui_click_next, "click"},            {SOUND::ui_click_back, "click_back"},
    {SOUND::ui_victory, "victory"},             {SOUND::ui_gameover, "gameover"},
    {SOUND::ui_highscore, "highscore"},         {SOUND::ui_show_popup, "popup"},
    {SOUND::ui_use_weapon, "equip_weapon"},     {SOUND::ui_use_hat, "equip_hat"},
    {SOUND::ui_use_shield, "equip_shield"},     {SOUND::ui_use_armor, "equip_armor"},
    {SOUND::ui_step_coin, "coin_step"},         {SOUND::ui_start_battle, "start_battle"},
    {SOUND::sfx_support_morehp, "heal"},        {SOUND::sfx_support_freeze, "freeze"},
    {SOUND::sfx_support_shield, "shield_up"},   {SOUND::sfx_support_super_arrow, "power_up"},
    {SOUND::sfx_coin, "coins"},                  {SOUND::sfx_throw_arrow, "bow_release"},
    {SOUND::sfx_hit_body, "hit_flesh"},         {SOUND::sfx_headshot, "headshot"},
    {SOUND::sfx_axe, "axe"},                    {SOUND::sfx_fireball, "fireball"},
    {SOUND::sfx_weapon_hit_weapon, "clash"},    {SOUND::sfx_weapon_hit_ground, "hit_ground"},
    {SOUND::sfx_soldier_die, "soldier_die"},    {SOUND::sfx_ice_break, "ice_break"},
    {SOUND::sfx_human_die, "human_die"},        {SOUND::sfx_hit_enemy_ground, "thud_wood"},
    {SOUND::sfx_explosion, "explosion"},        {SOUND::sfx_enemy_appear, "enemy_appear"},
    {SOUND::sfx_body_blood_8, "blood_8"},       {SOUND::sfx_body_blood_7, "blood_7"},
    {SOUND::sfx_body_blood_6, "blood_6"},       {SOUND::sfx_body_blood_5, "blood_5"},
    {SOUND::sfx_body_blood_4, "blood_4"},       {SOUND::sfx_body_blood_3, "blood_3"},
    {SOUND::sfx_body_blood_2, "blood_2"},       {SOUND::sfx_body_blood_1, "blood_1"},
    {SOUND::sfx_hit_hat, "hit_hat"},            {SOUND::sfx_hit_shield, "hit_shield"},
    {SOUND::sfx_drop_hat, "drop_hat"},          {SOUND::sfx_drop_shield, "drop_shield"},
}};
// clang-format on
constexpr bool InMemberOrder() {
  // Row i must hold the member with value i, which also rules out duplicates and swapped rows.
  for (size_t i = 0; i < kEffects.size(); ++i)
    if (static_cast<size_t>(kEffects[i].sound) != i) return false;
  // The loop looks only at existing rows. A new member at the end of SOUND is caught here, since
  // 43 names would face 42 rows.
  return kEffects.size() == static_cast<size_t>(engine::MemberCount<SOUND>());
}
static_assert(InMemberOrder(), "one effect per sound name, in member order");

// This order is the order of MusicTracks, and RegisterSounds pairs the two lists by index.
constexpr std::array<const char*, 3> kMusicPresets{"music_menu", "music_battle", "music_march"};

}  // namespace

const std::vector<std::string>& MusicTracks() {
  // Built on the first call and kept for the rest of the run, so callers may hold on to the
  // reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const char* preset : kMusicPresets) out.push_back(std::string("Music/") + preset);
    return out;
  }();
  return names;
}

void RegisterSounds() {
  using engine::AudioLibrary;
  // The synthesizer's own names (the sandbox plays those) and the game's share their samples.
  engine::SynthPresets::RegisterAll();
  for (const Mapping& m : kEffects) {
    std::string name = "Sounds/" + std::string(engine::MemberName(m.sound));
    if (AudioLibrary::Has(name)) continue;
    auto clip = AudioLibrary::Get(m.preset);
    if (!clip) {
      engine::Log::Warning(engine::Str("Sounds: no sound ", m.preset, " for ", name));
      continue;
    }
    AudioLibrary::Add(clip->Renamed(name));
  }
  for (size_t i = 0; i < kMusicPresets.size(); ++i) {
    const std::string& name = MusicTracks()[i];
    if (AudioLibrary::Has(name)) continue;
    std::string preset = kMusicPresets[i];
    // Built on a worker thread when first drawn (MusicManager prepares it): touches nothing
    // shared.
    AudioLibrary::AddLazy(name, [preset, name] {
      auto clip = engine::SynthPresets::Make(preset);
      return clip ? clip->Renamed(name) : nullptr;
    });
  }
  MusicManager::RegisterTracks(MusicTracks());
}

}  // namespace content
