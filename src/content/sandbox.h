#pragma once
// The "Sandbox" scene: an archer on the left shoots at a wooden target, a flying target and a
// straw dummy. It exercises drawing, the interface, input, physics and sound as the game will.
#include "engine/core/object.h"

namespace content {

void RegisterSandbox();

// Reported by arrows when they stick; the scene counts hits and shows them.
class SandboxScene;

}  // namespace content
