#pragma once
// The popups' pictures, drawn by code in the battle art's cel style the first time popups are
// built:
//   Popups/panel   4.0 x 3.0, sliced (80 px): a wooden frame around parchment.
//   Popups/ribbon  5.4 x 1.3: the title banner across a panel's top.
//   Popups/button_green, _blue, _red, _orange, _purple   2.4 x 0.9, sliced (36 px).
//   Popups/ray     6.0 x 6.0: a sunburst to turn behind the victory panel.
//   Popups/badge_new   1.4 x 1.4: the new-best star.
//   Popups/video   0.8 x 0.6: a play sign for buttons that start a rewarded video.
//   Popups/heart   0.8 x 0.8: the continue offer's life.
//   Popups/tutorial   6.4 x 3.2 (80 px a unit): a bow, a drag, the aim to the finger, the arc.
//   Popups/card   2.4 x 2.4, sliced (44 px): a gift's or a day's card.
//   Popups/card_glow   2.6 x 2.6, sliced (56 px): the gold frame round the next gift.
//   Popups/gift_1 .. _4   2.2 x 2.2, pivot (0.5, 0.41): a wrapped box, a bigger one, a chest,
//       a gold chest with gems.
//   Popups/close   0.9 x 0.9: the round close button.   Popups/star   1.0 x 1.0.
//   Popups/coins   1.2 x 1.0: a pile of coins.   Popups/tick   0.8 x 0.8: a day taken.
#include "content/art/canvas.h"

namespace content::popups {

void EnsurePopupArt();
// The drawing itself, into a sink (used by EnsurePopupArt and the tests).
void DrawPopupArt(const art::Sink& sink);

}  // namespace content::popups
