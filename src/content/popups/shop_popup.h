#pragma once
// The shop: its popup (the battle supports and the coin packs) and the row templates of the
// weapons, shields, hats and armours that the menu's equipment lists copy and set up.
//
// Object names a script presses:
//   Shop                        the popup; ShopCloseButton closes it, ShopCoins shows the coins
//   ShopSupport_<support>/Buy   one more of a support (supper_arrow, freeze, more_hp, shield)
//   ShopIap_<pack>              a coin pack, the whole row (pack_FreeCoin, pack_1 .. pack_5)
//   ShopWeapon_<weapon>, ShopShield_<shield>, ShopHat_<hat>, ShopArmor_<armor>   a row once
//       set up, with Choose (buy, or wear once bought), Buy and Back (the purchase question)
//       and Remove (take off; not on weapons)
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

namespace content::popups {

// The row templates, each a row of its kind before Setup names and fills it. A row is made
// for a cell of kRowSize and lays itself out inside whatever size it is given.
inline constexpr const char* kWeaponRow = "Shop/ShopWeapon";
inline constexpr const char* kShieldRow = "Shop/ShopShield";
inline constexpr const char* kHatRow = "Shop/ShopHat";
inline constexpr const char* kArmorRow = "Shop/ShopArmor";
inline constexpr engine::Vec2 kRowSize{240, 266};

// A support's row of kSupportSize, named prefix + the support (the shop's: ShopSupport_).
inline constexpr engine::Vec2 kSupportSize{360, 262};
engine::GameObject* BuildSupportRow(engine::Transform* parent, TheEnumManager::SUPPORT support,
                                    engine::Vec2 at, const std::string& prefix = "ShopSupport_");

// The shop popup, switched on by the popup manager, under the popup layer.
engine::GameObject* BuildShop(engine::Transform* layer);

void RegisterShopRows();

}  // namespace content::popups
