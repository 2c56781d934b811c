#pragma once
// What a channel build shows for the channels' rules: the consent screen on the first start
// and the privacy and age buttons of the menu.
#include "ads/zeq/zeq_type.h"

namespace content::consent {

// The consent screen's template: a canvas above the popups and below the ad layer's panels
// and toasts, with `showyisi` on its root ("Consent"), the dimmed backdrop ("Backdrop", its
// go2) and the terms ("TiaoKuan", its go), whose buttons are TiaoKuanAgree,
// TiaoKuanDisagree, TiaoKuanUserAgreement and TiaoKuanPrivacy.
inline constexpr const char* kConsentTemplate = "TiaoKuan";
// The menu's privacy and age buttons (PrivacyButton, AgeButton) on a canvas of their own.
inline constexpr const char* kMenuButtonsTemplate = "Compliance/MenuButtons";

void RegisterConsent();

// On a channel build (not NONE): the consent screen over everything until the player agrees,
// which is stored and never asked again, and the privacy and age buttons on every menu.
// Call once, before the first scene opens. Nothing on NONE.
void StartCompliance(ZEQType::Channel channel);

}  // namespace content::consent
