#pragma once
// The pictures of the consent screen and of the menu's privacy and age buttons, drawn by code
// in the popups' cel style:
//   Consent/shield    1.6 x 1.8: a blue shield with a gold rim and a white tick (the terms).
//   Consent/lock      1.0 x 1.0: a small shield with a keyhole (the privacy button).
//   Consent/age       1.0 x 1.0: the green age badge "8+" (the age button).
//   Consent/link      2.4 x 0.8, sliced (30 px): the pale chip behind a link in the text.
#include "content/art/canvas.h"

namespace content::consent {

void EnsureConsentArt();
// The drawing itself, into a sink (used by EnsureConsentArt and the tests).
void DrawConsentArt(const art::Sink& sink);

}  // namespace content::consent
