#pragma once
// Registers every scene and stored template of the game, by name and resource path.

namespace content {
void RegisterAll();
}
