#pragma once
// Registers every scene and stored template of the game, by name and resource path.
#include <string>

namespace content {
// False when a content file is refused (the levels'), with one line naming the file, the
// entry and why in refused; the game must not start then.
bool RegisterAll(std::string* refused = nullptr);
}  // namespace content
