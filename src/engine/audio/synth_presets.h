#pragma once
// Ready-made sounds built by the synthesizer: effects for a fantasy archery game and three
// looping music tracks. The game maps its own sound names onto these.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class SynthPresets {
 public:
  // Every preset name, effects first, then the music: "music_menu", "music_battle"
  // and "music_march".
  static const std::vector<std::string>& names();
  // Builds one preset; none for an unknown name.
  static std::shared_ptr<AudioClip> Make(std::string_view name);
  // Puts every preset in the AudioLibrary; later calls keep what is there. Effects are built
  // at once; a music track, the costly part, when it is first asked for.
  static void RegisterAll();
};

}  // namespace engine
