#pragma once
// The art's drawing groups, each emitting its pictures into a sink.
#include <string>

#include "content/art/canvas.h"

namespace content::art {

// The player's archer (enemies false) or the five enemy looks.
void DrawFighters(const Sink& sink, bool enemies);
void DrawWeapons(const Sink& sink);
void DrawArrows(const Sink& sink);
void DrawFireballs(const Sink& sink);      // the projectiles' pictures
void DrawFireballIcons(const Sink& sink);  // the catalogue's pictures of them
void DrawOutfits(const Sink& sink);
void DrawSupports(const Sink& sink);
void DrawHud(const Sink& sink);      // the battle's HUD pieces
void DrawMenuHud(const Sink& sink);  // the coin and the button face
void DrawEffects(const Sink& sink);
// The catalogue's pictures of the hats, shields and armours, and of the supports, at `ppu`
// pixels a unit under prefix + their own names ("Items/" makes the catalogue's own): the shop
// shows them larger than the battle does.
void DrawOutfitIcons(const Sink& sink, float ppu, const std::string& prefix);
void DrawSupportIcons(const Sink& sink, float ppu, const std::string& prefix);
void DrawLogo(const Sink& sink);

}  // namespace content::art
