#pragma once
// The menu's pictures, drawn by code in the battle's cel style the first time the menu is built
// (sizes in units of 100 px unless noted):
//   Menu/tabbar      4.0 x 1.4, sliced (50 px): the wooden bar the tabs stand on.
//   Menu/tab         2.0 x 1.6, sliced (40 px): a tab's plaque (white wood: tinted).
//   Menu/tab_weapon, _outfit, _battle, _support   1.2 x 1.2 tab icons (the gifts' is Menu/gift).
//   Menu/card_campain, Menu/card_nightmare   3.0 x 3.6, sliced (70 px): the mode cards.
//   Menu/mode_campain, Menu/mode_nightmare   1.6 x 1.6: a castle and a skull.
//   Menu/banner      4.4 x 1.1: a light title banner, tinted by its card.
//   Menu/pip, Menu/pip_done, Menu/pip_boss   0.5 x 0.5: a mode's way to its next boss.
//   Menu/plate       3.0 x 0.8, sliced (36 px): a dark plate for a strength value.
//   Menu/icon_damage 0.6 x 0.6: crossed arrows (health, shield and hat use the HUD's icons).
//   Menu/coin_board  3.0 x 0.9, sliced (44 px): the coin counter; Menu/plus 0.7 x 0.7.
//   Menu/gear        1.0 x 1.0: the settings button.
//   Menu/arrow       0.9 x 0.9: a page arrow pointing right (flip it for left).
//   Menu/gift        1.2 x 1.2: a wrapped present.   Menu/shadow   2.4 x 0.5: under the archer.
//   Menu/sub_tab     2.4 x 0.9, sliced (36 px): a list's switch, a parchment tab.
#include "content/art/canvas.h"

namespace content::menu {

void EnsureMenuArt();
// The drawing itself, into a sink (used by EnsureMenuArt and the tests).
void DrawMenuArt(const art::Sink& sink);

}  // namespace content::menu
