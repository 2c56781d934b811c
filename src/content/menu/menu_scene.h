#pragma once
// The menu scene "Menu": the meadow with the archer in what the profile wears, its strength,
// the coin counter, the free coins and the settings along the top, the five tabs along the
// bottom (weapons, armour, battle, supports, gifts) and the panel of the open tab, the popups.
//
// Object names a script clicks:
//   tabs        MenuTabWeaponButton, MenuTabOutfitButton, MenuTabBattleButton,
//               MenuTabSupportButton, MenuTabGiftsButton
//   battle tab  MenuCampaignButton, MenuNightmareButton
//   weapon tab  MenuBowsButton, MenuShieldsButton, MenuHatsButton (the three lists), and each
//               list's page arrows BowListPrevious / BowListNext (ShieldList..., HatList...)
//   armour tab  ArmorListPrevious, ArmorListNext
//   gifts tab   MenuGiftsButton (the gifts popup)
//   top         MenuCoinButton (the shop), MenuFreeCoinButton, MenuVideoCoinButton (shown while
//               a rewarded video is ready), MenuSettingButton
//   back key    MenuQuitYesButton, MenuQuitNoButton
// Labels: CampaignLevelText, CampaignBestText, NightmareLevelText, NightmareBestText, HpText,
// DamageText, ShieldText, HatText, CoinText, FreeCoinText.
#include "engine/core/object.h"

class MainCode_Menu;

namespace content::menu {

// Row templates of the equipment lists, each a shop row of its kind.
inline constexpr const char* kWeaponRow = "Shop/ShopWeapon";
inline constexpr const char* kShieldRow = "Shop/ShopShield";
inline constexpr const char* kHatRow = "Shop/ShopHat";
inline constexpr const char* kArmorRow = "Shop/ShopArmor";

// Builds the menu's interface into the controller's fields (the canvas is made live).
void BuildMenuCanvas(MainCode_Menu& menu);

void RegisterMenu();

}  // namespace content::menu
