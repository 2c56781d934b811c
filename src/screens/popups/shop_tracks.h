#pragma once
// The shop's rows. A row of a weapon, shield, hat or armour is made from its kind's template
// (content registers them) and bound to its item by Setup; it shows the picture, main stat,
// price or whether it is worn, and the lock below the item's unlock level, and it buys, wears
// and takes off. A support's row sells one more of that support; a coin pack's row gets coins.
// Every row redraws itself from the profile on each OnUpdateInfo while it is on.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "flow/the_enum_manager.h"
#include "screens/the_sound_manager.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

struct WeaponData;
struct ShieldData;
struct HatData;
struct ArmorData;
struct SupportData;
struct IAPdata;

// What the four rows of wearable items share. Self is the row's class, Data its item record
// and Item the item's enumeration; Self tells its record (ItemData()), its item (ItemKey())
// and its table of differences (kObjectPrefix, kEquipedText, kEquipText, kEquipSound,
// kLevelTextAtUnlockLevel, kRemovable).
template <class Self, class Data, class Item>
class ShopTrackWearable : public engine::Component {
 public:
  engine::Ref<engine::Image> imaIcon, imaTrack, imaLock;
  engine::Ref<engine::Text> txtPrice, txtValue, txtRequestLevel, txtName;
  engine::Ref<engine::GameObject> objBuyingFrame, objRay;
  // Shown beside a price only (the price tag's coin), not beside the words of a bought item.
  engine::Ref<engine::GameObject> objPriceCoin;
  engine::Ref<engine::Button> buChoose, buBack, buBuy, buRemove;
  engine::Sprite* spriTrackBlue = nullptr;   // not bought yet
  engine::Sprite* sprTrackYellow = nullptr;  // bought
  engine::Vec3 vEuler;                       // the glow's turn

  void SetButton(engine::Button* button);
  void Buy();
  void Remove();
  void HandleUpdateInfo();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // The part of Setup every kind shares: the row's object name, picture and main stat.
  void Fill(const std::string& picture, std::string value);

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class ShopTrackWeapon
    : public ShopTrackWearable<ShopTrackWeapon, WeaponData, TheEnumManager::WEAPON> {
 public:
  TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::weapon_defaul;
  const WeaponData* WEAPON_DATA = nullptr;

  void Setup(TheEnumManager::WEAPON weapon);

  static constexpr const char* kObjectPrefix = "ShopWeapon_";
  static constexpr const char* kEquipedText = "已装备";
  static constexpr const char* kEquipText = "装备";
  static constexpr auto kEquipSound = TheSoundManager::SOUND::ui_use_weapon;
  static constexpr bool kLevelTextAtUnlockLevel = true;
  static constexpr bool kRemovable = false;
  const WeaponData* ItemData() const { return WEAPON_DATA; }
  TheEnumManager::WEAPON ItemKey() const { return eWeapon; }
};

class ShopTrackShield
    : public ShopTrackWearable<ShopTrackShield, ShieldData, TheEnumManager::SHIELD> {
 public:
  TheEnumManager::SHIELD eShield = TheEnumManager::SHIELD::none;
  const ShieldData* SHIELD_DATA = nullptr;
  engine::Ref<engine::Text> txtArmorHpExtral;

  void Setup(TheEnumManager::SHIELD shield);

  static constexpr const char* kObjectPrefix = "ShopShield_";
  static constexpr const char* kEquipedText = "已装备";
  static constexpr const char* kEquipText = "装备";
  static constexpr auto kEquipSound = TheSoundManager::SOUND::ui_use_shield;
  static constexpr bool kLevelTextAtUnlockLevel = false;
  static constexpr bool kRemovable = true;
  const ShieldData* ItemData() const { return SHIELD_DATA; }
  TheEnumManager::SHIELD ItemKey() const { return eShield; }
};

class ShopTrackHat : public ShopTrackWearable<ShopTrackHat, HatData, TheEnumManager::HAT> {
 public:
  TheEnumManager::HAT eHat = TheEnumManager::HAT::none;
  const HatData* HAT_DATA = nullptr;
  engine::Ref<engine::Text> txtHpExtral;

  void Setup(TheEnumManager::HAT hat);

  static constexpr const char* kObjectPrefix = "ShopHat_";
  static constexpr const char* kEquipedText = "EQUIPED";
  static constexpr const char* kEquipText = "EQUIP";
  static constexpr auto kEquipSound = TheSoundManager::SOUND::ui_use_hat;
  static constexpr bool kLevelTextAtUnlockLevel = false;
  static constexpr bool kRemovable = true;
  const HatData* ItemData() const { return HAT_DATA; }
  TheEnumManager::HAT ItemKey() const { return eHat; }
};

class ShopTrackArmor : public ShopTrackWearable<ShopTrackArmor, ArmorData, TheEnumManager::ARMOR> {
 public:
  TheEnumManager::ARMOR eArmor = TheEnumManager::ARMOR::none;
  const ArmorData* ARMOR_DATA = nullptr;
  engine::Ref<engine::Text> txtDamageExtral;

  void Setup(TheEnumManager::ARMOR armor);

  static constexpr const char* kObjectPrefix = "ShopArmor_";
  static constexpr const char* kEquipedText = "EQUIPED";
  static constexpr const char* kEquipText = "EQUIP";
  static constexpr auto kEquipSound = TheSoundManager::SOUND::ui_use_armor;
  static constexpr bool kLevelTextAtUnlockLevel = false;
  static constexpr bool kRemovable = true;
  const ArmorData* ItemData() const { return ARMOR_DATA; }
  TheEnumManager::ARMOR ItemKey() const { return eArmor; }
};

// One battle support, one more of it at a time.
class ShopTrackSupport : public engine::Component {
 public:
  TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
  engine::Ref<engine::Button> buBuy;
  engine::Ref<engine::Text> txtName, txtValue, txtPrive, txtContent;
  engine::Ref<engine::Image> imaIcon, imaTrack;

  void Buy();
  void HandleUpdateInfo();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const SupportData* Record() const;
  bool _started = false;
};

// A coin pack: the whole row is its button. Filled once, at start.
class ShopTrackIap : public engine::Component {
 public:
  TheEnumManager::IAP_PACKAGE eIapPack = TheEnumManager::IAP_PACKAGE::pack_FreeCoin;
  const IAPdata* m_IapData = nullptr;
  engine::Ref<engine::Text> txtPackName, txtContent, txtPrice, txtSellOff;
  // The bonus badge behind txtSellOff, shown only with a bonus.
  engine::Ref<engine::GameObject> objSellOff;
  engine::Ref<engine::Button> buBuy;

  void Buy();

  void Start() override;

 private:
  engine::Routine IeLocalPrice();
};

// A picture for an item's row: the copy drawn for the rows' size where content made one
// ("Icons/<name>" for "Items/<name>"), else the catalogue's own picture.
engine::Sprite* ShopPicture(const std::string& picture);
