#pragma once
// The game's stored sounds: one effect clip per sound name under "Sounds/<name>", and the
// music tracks under "Music/", built when first played.
#include <string>
#include <vector>

namespace content {

void RegisterSounds();
// The music tracks' library names, in the players' list order.
const std::vector<std::string>& MusicTracks();

}  // namespace content
