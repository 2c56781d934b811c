#pragma once
// The art's drawing groups, each emitting its pictures into a sink.
#include "content/art/canvas.h"

namespace content::art {

void DrawFighters(const Sink& sink);
void DrawWeapons(const Sink& sink);
void DrawArrows(const Sink& sink);
void DrawFireballs(const Sink& sink);
void DrawOutfits(const Sink& sink);
void DrawSupports(const Sink& sink);
void DrawHud(const Sink& sink);
void DrawEffects(const Sink& sink);
void DrawLogo(const Sink& sink);

}  // namespace content::art
