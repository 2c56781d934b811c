#pragma once
// The shop's pictures, drawn by code in the battle art's cel style the first time a shop row
// or the shop popup is built (100 px a unit unless noted):
//   Shop/card_blue, Shop/card_yellow   2.6 x 3.3, sliced (44 px): a row not bought yet, a row
//       bought; the supports' rows are blue, the coin packs' yellow.
//   Shop/well   1.6 x 1.6: the dark hollow an item's picture sits in.
//   Shop/lock   0.7 x 0.84: the padlock over a locked item.
//   Shop/frame  2.0 x 2.0, sliced (44 px): the dark glass of the purchase question.
//   Shop/close  1.0 x 1.0: the round close button.
//   Shop/stat_damage   0.6 x 0.6: an arrowhead (the stat icons of health, shield and head are
//       the HUD's, Hud/icon_health, Hud/icon_shield, Hud/icon_hat).
//   Shop/burst  1.1 x 1.1: the red star of a coin pack's bonus.
//   Shop/counter   2.4 x 0.8, sliced (38 px): the dark plate behind the player's coins.
//   Shop/pack_FreeCoin, Shop/pack_1 .. Shop/pack_5   1.8 x 1.4: a coin under a play sign, a
//       few coins, a purse, a heap, a chest, a chest with a crown.
//   Icons/<item>   the catalogue's pictures of the hats, shields, armours and supports
//       (Items/<item>) again at 120 px a unit, for the rows' size.
#include "content/art/canvas.h"

namespace content::popups {

void EnsureShopArt();
// The drawing itself, into a sink (used by EnsureShopArt and the tests).
void DrawShopArt(const art::Sink& sink);

}  // namespace content::popups
