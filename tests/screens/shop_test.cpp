// The shop's rows and popup, driven by taps on their buttons: buying with exactly enough
// coins, the refusals and the lock at the unlock level itself, wearing and taking off,
// supports and coin packs; after each step the save file holds what the row shows.
#include <optional>
#include <string>

#include "content/popups/shop_popup.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "popups_fixture.h"
#include "progression/player_data_xml.h"
#include "progression/the_encryption_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/popups/note.h"
#include "screens/popups/shop_tracks.h"

using namespace TheEnumManager;
using POP_UP = TheUiManager::POP_UP;

namespace {

// Counts OnChangeOutfit posts while it lives.
struct OutfitChanges {
  OutfitChanges() { TheEventManager::OnChangeOutfit += GameEvent(this, &OutfitChanges::On); }
  ~OutfitChanges() { TheEventManager::OnChangeOutfit -= GameEvent(this, &OutfitChanges::On); }
  void On() { ++count; }
  int count = 0;
};

class ShopTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    rows_ = engine::ui::MakeCanvas("Rows", 5);
  }

  // A row of the template at `path`, set up with `item`, standing at `x` of the screen's
  // reference width.
  template <class Track, class Item>
  Track* Row(const char* path, Item item, float x = 0) {
    const engine::Template* t = world().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    if (!t) return nullptr;
    engine::GameObject* row = world().Instantiate(*t, &rows_->transform());
    row->GetComponent<engine::RectTransform>()->anchoredPosition({x, 0});
    auto* track = row->GetComponent<Track>();
    EXPECT_NE(track, nullptr);
    if (track) track->Setup(item);
    Frames(1);
    return track;
  }
  // An object by name, or by a path below a named object ("ShopIap_pack_2/Price/Label").
  engine::GameObject* Path(const std::string& path) {
    size_t slash = path.find('/');
    engine::GameObject* top = world().FindIncludingInactive(path.substr(0, slash));
    if (!top || slash == std::string::npos) return top;
    engine::Transform* t = top->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
  }
  bool Click(const std::string& path) {
    engine::GameObject* obj = Path(path);
    if (!obj || !obj->activeInHierarchy()) {
      ADD_FAILURE() << "no " << path << " shown to tap";
      return false;
    }
    return TapObject(*obj);
  }
  bool TapObject(const engine::GameObject& obj) {
    auto rect = engine::ui::ScreenRectOf(obj);
    if (!rect) return false;
    engine::Input::PushPointerMove(rect->center());
    engine::Input::PushPointerDown(rect->center());
    Frames(1);
    engine::Input::PushPointerUp(rect->center());
    Frames(1);
    return true;
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* obj = Path(path);
    auto* t = obj ? obj->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text() : "<none>";
  }
  bool Shown(const std::string& path) {
    engine::GameObject* obj = Path(path);
    return obj && obj->activeInHierarchy();
  }
  // A tap on a part of a row, as a finger.
  bool Tap(const engine::Component& row, const char* part) {
    engine::Transform* t = row.transform().Find(part);
    if (!t || !t->gameObject().activeInHierarchy()) {
      ADD_FAILURE() << "no " << part << " shown on " << row.gameObject().name();
      return false;
    }
    return TapObject(t->gameObject());
  }
  static bool On(const engine::Component& row, const char* part) {
    engine::Transform* t = row.transform().Find(part);
    return t && t->gameObject().activeInHierarchy();
  }
  static std::string Says(const engine::Component& row, const char* part) {
    engine::Transform* t = row.transform().Find(part);
    auto* text = t ? t->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text() : "<none>";
  }
  // The last sound effect played.
  static std::string LastSound() {
    auto shots = TheSoundManager::Instance()->m_audioSource->soundingShots();
    return shots.empty() ? "" : shots.back()->name();
  }
  static bool Bought(const engine::Component& row) {
    return row.GetComponent<engine::Image>()->sprite() == engine::Sprites::Find("Shop/card_yellow");
  }
  // The profile in the save file now.
  ThePlayerData Disk() {
    std::string error;
    auto xml =
        TheDataManager::ReadSaveFileXml(TheDataManager::Instance()->PATH_OF_PLAYER_DATA_XML, error);
    EXPECT_TRUE(xml) << error;
    auto parsed = progression::PlayerDataFromXml(xml.value_or(""));
    EXPECT_TRUE(parsed.data) << parsed.error;
    return parsed.data.value_or(ThePlayerData());
  }
  void Levels(int level) {
    Profile().iCampaint_CurrentLevel = level;
    Profile().iNightmare_CurrentLevel = 1;
  }
  static const WeaponData& Bow(WEAPON w) { return *TheWeaponManager::Instance()->GetWeapon(w); }

  engine::GameObject* rows_ = nullptr;
};

}  // namespace

TEST_F(ShopTest, ABowBoughtWithExactlyEnoughCoinsIsSavedAndThenWorn) {
  const WeaponData& bow = Bow(WEAPON::weapon_3);
  Levels(bow.LEVEL_UNLOCK() + 1);
  Profile().iCoin = bow.PRICE();
  auto* row = Row<ShopTrackWeapon>(content::popups::kWeaponRow, WEAPON::weapon_3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->gameObject().name(), "ShopWeapon_weapon_3");
  EXPECT_EQ(Says(*row, "Choose"), std::to_string(bow.PRICE()));
  EXPECT_EQ(Says(*row, "Value"), std::to_string(bow.iBaseDamage));
  EXPECT_EQ(Says(*row, "RequestLevel"), "");
  EXPECT_FALSE(Bought(*row));
  EXPECT_FALSE(On(*row, "BuyingFrame"));

  ASSERT_TRUE(Tap(*row, "Choose"));
  EXPECT_TRUE(On(*row, "BuyingFrame"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_next");
  EXPECT_EQ(Profile().iCoin, bow.PRICE());  // asking pays nothing

  ASSERT_TRUE(Tap(*row, "BuyingFrame/Buy"));
  EXPECT_FALSE(On(*row, "BuyingFrame"));
  EXPECT_EQ(LastSound(), "Sounds/sfx_coin");
  EXPECT_TRUE(Bought(*row));
  EXPECT_EQ(Says(*row, "Choose"), "装备");
  EXPECT_FALSE(On(*row, "Ray"));
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.iCoin, 0);
  EXPECT_TRUE(disk.IsItemActived(WEAPON::weapon_3));
  EXPECT_EQ(disk.WEAPON_IN_USE, WEAPON::weapon_defaul);  // bought, not worn

  OutfitChanges outfit;
  ASSERT_TRUE(Tap(*row, "Choose"));
  EXPECT_EQ(outfit.count, 1);
  EXPECT_EQ(LastSound(), "Sounds/ui_use_weapon");
  EXPECT_EQ(Says(*row, "Choose"), "已装备");
  EXPECT_TRUE(On(*row, "Ray"));  // the worn mark
  EXPECT_EQ(Disk().WEAPON_IN_USE, WEAPON::weapon_3);
  EXPECT_EQ(row->transform().Find("Remove"), nullptr);  // a bow is never taken off
}

// Too few coins and a level below the unlock level open the notice; the unlock level itself
// is still locked and a tap only clicks back. Nothing changes, on disk either.
TEST_F(ShopTest, RefusalsChangeNothingAndTheUnlockLevelItselfIsStillLocked) {
  const WeaponData& bow = Bow(WEAPON::weapon_2);
  const ShieldData& shield = *TheWeaponManager::Instance()->GetShield(SHIELD::shield_2);
  auto* bowRow = Row<ShopTrackWeapon>(content::popups::kWeaponRow, WEAPON::weapon_2, -300);
  auto* shieldRow = Row<ShopTrackShield>(content::popups::kShieldRow, SHIELD::shield_2, 300);
  ASSERT_TRUE(bowRow && shieldRow);
  ASSERT_TRUE(TheDataManager::Instance()->SaveDataPlayer());
  const ThePlayerData before = Disk();
  auto refused = [&](const char* message) {
    if (message) {
      EXPECT_TRUE(Ui().isShowing(POP_UP::note));
      EXPECT_EQ(TextOf("Note/Panel/Content"), message);
      Ui().HidePopup(POP_UP::note);
    } else {
      EXPECT_FALSE(Ui().isShowing(POP_UP::note));
    }
    EXPECT_FALSE(On(*bowRow, "BuyingFrame"));
    EXPECT_FALSE(On(*shieldRow, "BuyingFrame"));
    EXPECT_EQ(Disk(), before);
  };

  // One coin short.
  Levels(bow.LEVEL_UNLOCK() + 1);
  Profile().iCoin = bow.PRICE() - 1;
  ASSERT_TRUE(Tap(*bowRow, "Choose"));
  EXPECT_EQ(LastSound(), "Sounds/ui_show_popup");
  refused("金币不足");

  // Below the unlock level: the notice, and the level asked for.
  Profile().iCoin = 100000;
  Levels(shield.LEVEL_UNLOCK() - 1);
  TheEventManager::PostGameEvent_OnUpdateInfo();
  EXPECT_EQ(Says(*shieldRow, "RequestLevel"), "LVL " + std::to_string(shield.LEVEL_UNLOCK()));
  ASSERT_TRUE(Tap(*shieldRow, "Choose"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_next");
  refused("等级不足");

  // At the unlock level: still locked, a click back and no notice; a shield's row no longer
  // asks for the level, a bow's row still does.
  Levels(shield.LEVEL_UNLOCK());
  TheEventManager::PostGameEvent_OnUpdateInfo();
  EXPECT_EQ(Says(*shieldRow, "RequestLevel"), "");
  ASSERT_TRUE(Tap(*shieldRow, "Choose"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_back");
  refused(nullptr);
  Levels(bow.LEVEL_UNLOCK());
  TheEventManager::PostGameEvent_OnUpdateInfo();
  EXPECT_EQ(Says(*bowRow, "RequestLevel"), "LVL " + std::to_string(bow.LEVEL_UNLOCK()));
  EXPECT_EQ(bowRow->imaIcon->color().a, 0.4f);
  EXPECT_EQ(bowRow->imaLock->color().a, 1.0f);
  ASSERT_TRUE(Tap(*bowRow, "Choose"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_back");
  refused(nullptr);

  // One level on, it unlocks.
  Levels(bow.LEVEL_UNLOCK() + 1);
  TheEventManager::PostGameEvent_OnUpdateInfo();
  EXPECT_EQ(Says(*bowRow, "RequestLevel"), "");
  EXPECT_EQ(bowRow->imaLock->color().a, 0.0f);
  ASSERT_TRUE(Tap(*bowRow, "Choose"));
  EXPECT_TRUE(On(*bowRow, "BuyingFrame"));
  ASSERT_TRUE(Tap(*bowRow, "BuyingFrame/Back"));
  EXPECT_FALSE(On(*bowRow, "BuyingFrame"));
  EXPECT_EQ(Disk(), before);
}

TEST_F(ShopTest, AHatIsWornAndAnArmourTakenOffWithTheirOwnWordsAndSounds) {
  Profile().SetItemActive(HAT::hat_3, true);
  Profile().SetItemActive(ARMOR::armor_2, true);
  Profile().CURRENT_ARMOR = ARMOR::armor_2;
  auto* hat = Row<ShopTrackHat>(content::popups::kHatRow, HAT::hat_3, -300);
  auto* armor = Row<ShopTrackArmor>(content::popups::kArmorRow, ARMOR::armor_2, 300);
  ASSERT_TRUE(hat && armor);
  const HatData& hatData = *hat->HAT_DATA;
  EXPECT_EQ(Says(*hat, "Name"), hatData.strName);
  EXPECT_EQ(Says(*hat, "Extra"), "+" + std::to_string(hatData.iConfig_HpExtral) + "%");
  EXPECT_EQ(Says(*armor, "Value"), "+" + std::to_string(armor->ARMOR_DATA->iConfig_HP));
  EXPECT_TRUE(Bought(*hat));
  EXPECT_EQ(Says(*hat, "Choose"), "EQUIP");
  EXPECT_FALSE(On(*hat, "Remove"));
  EXPECT_EQ(Says(*armor, "Choose"), "EQUIPED");
  EXPECT_TRUE(On(*armor, "Remove"));

  OutfitChanges outfit;
  ASSERT_TRUE(Tap(*hat, "Choose"));
  EXPECT_EQ(LastSound(), "Sounds/ui_use_hat");
  EXPECT_EQ(Says(*hat, "Choose"), "EQUIPED");
  EXPECT_TRUE(On(*hat, "Ray"));
  EXPECT_TRUE(On(*hat, "Remove"));
  EXPECT_EQ(Disk().HAT_N_USE, HAT::hat_3);

  ASSERT_TRUE(Tap(*armor, "Remove"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_back");
  EXPECT_EQ(outfit.count, 2);
  EXPECT_EQ(Says(*armor, "Choose"), "EQUIP");
  EXPECT_FALSE(On(*armor, "Remove"));
  EXPECT_FALSE(On(*armor, "Ray"));
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.CURRENT_ARMOR, ARMOR::none);
  EXPECT_TRUE(disk.IsItemActived(ARMOR::armor_2));
  EXPECT_EQ(disk.HAT_N_USE, HAT::hat_3);
}

// A setup with no item leaves a shield's or a hat's row as it was.
TEST_F(ShopTest, EachCopiedRowAnswersToItsOwnName) {
  auto* a = Row<ShopTrackShield>(content::popups::kShieldRow, SHIELD::shield_1, -300);
  auto* b = Row<ShopTrackShield>(content::popups::kShieldRow, SHIELD::shield_4, 300);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(world().Find("ShopShield_shield_1"), &a->gameObject());
  EXPECT_EQ(world().Find("ShopShield_shield_4"), &b->gameObject());
  a->Setup(SHIELD::none);
  EXPECT_EQ(a->gameObject().name(), "ShopShield_shield_1");
  EXPECT_EQ(a->eShield, SHIELD::shield_1);
}

TEST_F(ShopTest, TheShopSellsSupportsForExactlyTheirPriceAndShowsTheCoins) {
  Ui().ShowPopup(POP_UP::shop);
  Frames(1);
  const SupportData& s = TheWeaponManager::Instance()->GetSupport(SUPPORT::more_hp)->_supportData;
  const int stock = s.GetCurrentValue(Profile());
  Profile().iCoin = s.iPrice;
  TheEventManager::PostGameEvent_OnUpdateInfo();
  EXPECT_EQ(TextOf("ShopCoins"), std::to_string(s.iPrice));
  EXPECT_EQ(TextOf("ShopSupport_more_hp/Value"), std::to_string(stock) + "+1");
  ASSERT_TRUE(Click("ShopSupport_more_hp/Buy"));
  EXPECT_EQ(LastSound(), "Sounds/sfx_coin");
  EXPECT_EQ(TextOf("ShopCoins"), "0");
  EXPECT_EQ(TextOf("ShopSupport_more_hp/Value"), std::to_string(stock + 1) + "+1");
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.iCoin, 0);
  ASSERT_NE(disk.GetSupport(SUPPORT::more_hp), nullptr);
  EXPECT_EQ(disk.GetSupport(SUPPORT::more_hp)->iValue, stock + 1);

  ASSERT_TRUE(Click("ShopSupport_more_hp/Buy"));  // no coins left
  EXPECT_TRUE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(Note::NOTE_CONTENT, "not_enough_coin");
  EXPECT_EQ(Disk(), disk);
  // Its confirmation leads back to the shop.
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_TRUE(Ui().isShowing(POP_UP::shop));

  ASSERT_TRUE(Click("ShopCloseButton"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_back");
  EXPECT_FALSE(Ui().isShowing(POP_UP::shop));
}

// Without a store a paid pack's button says so and grants nothing; the free pack is paid by
// the reward note that its video opens, on its confirmation.
TEST_F(ShopTest, APaidPackSaysThereIsNoStoreAndTheFreePackPaysOnTheNote) {
  Ui().ShowPopup(POP_UP::shop);
  Frames(1);
  EXPECT_EQ(TextOf("ShopIap_pack_2/Name"), "一箱金币");
  EXPECT_EQ(TextOf("ShopIap_pack_2/Price/Label"), "1.99 $");
  EXPECT_EQ(TextOf("ShopIap_pack_2/SellOff/Label"), "+20%");
  EXPECT_TRUE(Shown("ShopIap_pack_2/SellOff"));
  EXPECT_EQ(TextOf("ShopIap_pack_1/SellOff/Label"), "");  // no bonus
  EXPECT_FALSE(Shown("ShopIap_pack_1/SellOff"));
  EXPECT_EQ(TextOf("ShopIap_pack_FreeCoin/Price/Label"), "免费获取");

  const int coins = Profile().iCoin;
  ASSERT_TRUE(TheDataManager::Instance()->SaveDataPlayer());
  const ThePlayerData before = Disk();
  ASSERT_TRUE(Click("ShopIap_pack_2"));
  EXPECT_EQ(LastSound(), "Sounds/ui_click_next");
  ASSERT_TRUE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(Note::NOTE_CONTENT, "no_store");
  EXPECT_EQ(TextOf("Note/Panel/Content"), "没有可用的商店，无法购买");
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_EQ(Profile().iCoin, coins);
  EXPECT_EQ(Disk(), before);

  const IAPdata& free =
      *TheDataManager::Instance()->m_IapMananger.GetIapPack(IAP_PACKAGE::pack_FreeCoin);
  ASSERT_TRUE(Click("ShopIap_pack_FreeCoin"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::shop));
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  Seconds(0.6f);  // the reward note opens half a second of real time later
  ASSERT_TRUE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(Note::NOTE_CONTENT, "free_gem");
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_EQ(LastSound(), "Sounds/sfx_coin");
  EXPECT_EQ(Profile().iCoin, coins + free.iCoinToAdd);
  EXPECT_EQ(Disk().iCoin, coins + free.iCoinToAdd);
}

TEST_F(ShopTest, InTheDebugModeAPaidPackIsGrantedAtOnce) {
  TheDataManager::Instance()->eMode = MODE::Debug;
  Ui().ShowPopup(POP_UP::shop);
  Frames(1);
  const IAPdata& pack = *TheDataManager::Instance()->m_IapMananger.GetIapPack(IAP_PACKAGE::pack_4);
  const int coins = Profile().iCoin;
  ASSERT_TRUE(Click("ShopIap_pack_4"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(LastSound(), "Sounds/sfx_coin");
  EXPECT_EQ(TextOf("ShopCoins"), std::to_string(coins + pack.iCoinToAdd));
  EXPECT_EQ(Disk().iCoin, coins + pack.iCoinToAdd);
}
