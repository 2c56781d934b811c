#pragma once
// The game's icon, for the desktop's menus: an arrow stuck in the bull's eye of a target on a
// sky-blue tile with a gold rim, in the battle art's cel style. Square, `pixels` on a side.
#include "content/art/canvas.h"

namespace content::art {

inline constexpr const char* kAppIcon = "App/icon";

void DrawAppIcon(const Sink& sink, int pixels);

}  // namespace content::art
