// The shop played from the menu as a player does, headless: the equipment lists' rows and the
// shop popup pressed by their paths, what the screen says read from the interface dump, and
// after each step the profile in the save file. The real program, killed a moment after a
// purchase, keeps it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/ui/dump.h"
#include "flow/the_event_manager.h"
#include "menu_driver.h"
#include "progression/player_data_xml.h"
#include "progression/the_encryption_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/popups/note.h"

using namespace TheEnumManager;
using namespace std::chrono_literals;

namespace {

class ShopTest : public MenuDriver {
 protected:
  // A tap on the object a script means by that name or path.
  bool Press(const std::string& path) {
    engine::GameObject* obj = engine::ui::FindByPath(path);
    std::optional<engine::ScreenRect> rect = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
    if (!rect || !obj->activeInHierarchy()) {
      ADD_FAILURE() << "no " << path << " on the screen to tap";
      return false;
    }
    Tap(rect->center());
    return true;
  }
  // What the screen shows at the end of that path: its words, and whether a press clicks it.
  struct Seen {
    bool shown = false;
    std::string text;
    bool interactable = false;
  };
  static Seen OnScreen(const std::string& pathEnd) {
    const nlohmann::ordered_json dump = engine::ui::DumpInterface();
    for (const auto& e : dump["elements"]) {
      const std::string path = e["path"].get<std::string>();
      if (path == pathEnd || path.ends_with("/" + pathEnd))
        return {true, e["text"].get<std::string>(), e["interactable"].get<bool>()};
    }
    return {};
  }
  static const WeaponData& Bow(WEAPON w) { return *TheWeaponManager::Instance()->GetWeapon(w); }
  static const HatData& Hat(HAT h) { return *TheWeaponManager::Instance()->GetHat(h); }
};

}  // namespace

// A bow bought with exactly enough coins, then worn; a bow below its unlock level and a hat
// without the coins refused; a hat at its unlock level itself still locked; the worn armour
// taken off. The menu's strength follows.
TEST_F(ShopTest, TheMenuListsBuyWearRefuseAndTakeOff) {
  const WeaponData& bow = Bow(WEAPON::weapon_2);
  const WeaponData& locked = Bow(WEAPON::weapon_3);
  ASSERT_LT(bow.LEVEL_UNLOCK() + 1, locked.LEVEL_UNLOCK());
  Profile().iCampaint_CurrentLevel = bow.LEVEL_UNLOCK() + 1;
  Profile().iCoin = bow.PRICE();
  Profile().SetItemActive(ARMOR::armor_1, true);
  Profile().CURRENT_ARMOR = ARMOR::armor_1;
  ASSERT_TRUE(TheDataManager::Instance()->SaveDataPlayer());
  OpenMenu();
  ASSERT_TRUE(Click("MenuTabWeaponButton"));
  Frames(2);

  Seen price = OnScreen("ShopWeapon_weapon_2/Choose");
  EXPECT_TRUE(price.shown && price.interactable);
  EXPECT_EQ(price.text, std::to_string(bow.PRICE()));
  EXPECT_EQ(OnScreen("ShopWeapon_weapon_3/RequestLevel").text,
            "LVL " + std::to_string(locked.LEVEL_UNLOCK()));
  EXPECT_EQ(OnScreen("ShopWeapon_weapon_defaul/Choose").text, "已装备");

  // Below its unlock level: the notice; dismissed, nothing changed.
  ASSERT_TRUE(Press("ShopWeapon_weapon_3/Choose"));
  ASSERT_TRUE(Showing(POP_UP::note));
  EXPECT_EQ(OnScreen("Note/Panel/Content").text, "等级不足");
  EXPECT_FALSE(OnScreen("ShopWeapon_weapon_2/Choose").interactable);  // under the notice
  ASSERT_TRUE(Press("NoteBackButton"));
  EXPECT_EQ(Disk().iCoin, bow.PRICE());

  // Exactly enough coins: the question, then the purchase, saved at once; not worn yet.
  ASSERT_TRUE(Press("ShopWeapon_weapon_2/Choose"));
  EXPECT_TRUE(OnScreen("ShopWeapon_weapon_2/BuyingFrame/Buy").interactable);
  ASSERT_TRUE(Press("ShopWeapon_weapon_2/BuyingFrame/Buy"));
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.iCoin, 0);
  EXPECT_TRUE(disk.IsItemActived(WEAPON::weapon_2));
  EXPECT_EQ(disk.WEAPON_IN_USE, WEAPON::weapon_defaul);
  EXPECT_EQ(Label("CoinText"), "0");
  EXPECT_EQ(OnScreen("ShopWeapon_weapon_2/Choose").text, "装备");

  ASSERT_TRUE(Press("ShopWeapon_weapon_2/Choose"));
  EXPECT_EQ(Disk().WEAPON_IN_USE, WEAPON::weapon_2);
  EXPECT_EQ(OnScreen("ShopWeapon_weapon_2/Choose").text, "已装备");
  EXPECT_EQ(OnScreen("ShopWeapon_weapon_defaul/Choose").text, "装备");
  const int armourBonus =
      TheWeaponManager::Instance()->GetArmor(ARMOR::armor_1)->iConfig_DamageExtral;
  EXPECT_EQ(Label("DamageText"),
            std::to_string(bow.iBaseDamage + bow.iBaseDamage * armourBonus / 100));

  // A hat without the coins: the notice, whose confirmation opens the shop.
  const HatData& hat = Hat(HAT::hat_1);
  ASSERT_TRUE(Click("MenuHatsButton"));
  Frames(2);
  Profile().iCampaint_CurrentLevel = hat.LEVEL_UNLOCK() + 1;
  TheEventManager::PostGameEvent_OnUpdateInfo();
  ASSERT_TRUE(Press("ShopHat_hat_1/Choose"));
  EXPECT_EQ(OnScreen("Note/Panel/Content").text, "金币不足");
  ASSERT_TRUE(Press("NoteOkButton"));
  EXPECT_TRUE(Showing(POP_UP::shop));
  ASSERT_TRUE(Press("ShopCloseButton"));
  Frames(20);  // it closes in real time
  EXPECT_FALSE(Showing(POP_UP::shop));

  // At the hat's unlock level itself, with coins to spare: still locked, no notice.
  Profile().iCoin = 10 * hat.PRICE();
  Profile().iCampaint_CurrentLevel = hat.LEVEL_UNLOCK();
  TheEventManager::PostGameEvent_OnUpdateInfo();
  ASSERT_TRUE(Press("ShopHat_hat_1/Choose"));
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_FALSE(OnScreen("ShopHat_hat_1/BuyingFrame/Buy").shown);
  EXPECT_FALSE(Disk().IsItemActived(HAT::hat_1));

  // The worn armour taken off: its slot is empty on disk, the strength drops back.
  ASSERT_TRUE(Click("MenuTabOutfitButton"));
  Frames(2);
  EXPECT_EQ(OnScreen("ShopArmor_armor_1/Choose").text, "EQUIPED");
  ASSERT_TRUE(Press("ShopArmor_armor_1/Remove"));
  disk = Disk();
  EXPECT_EQ(disk.CURRENT_ARMOR, ARMOR::none);
  EXPECT_TRUE(disk.IsItemActived(ARMOR::armor_1));
  EXPECT_FALSE(OnScreen("ShopArmor_armor_1/Remove").shown);
  EXPECT_EQ(OnScreen("ShopArmor_armor_1/Choose").text, "EQUIP");
  EXPECT_EQ(Label("DamageText"), std::to_string(bow.iBaseDamage));
}

// The shop from the coin counter: a support for exactly its price, a paid pack that says there
// is no store, and the free pack paid on its reward note.
TEST_F(ShopTest, TheShopSellsSupportsAndGivesTheFreePackOnly) {
  const SupportData& freeze =
      TheWeaponManager::Instance()->GetSupport(SUPPORT::freeze)->_supportData;
  OpenMenu();
  const int stock = freeze.GetCurrentValue(Profile());
  Profile().iCoin = freeze.iPrice;
  TheEventManager::PostGameEvent_OnUpdateInfo();
  ASSERT_TRUE(Click("MenuCoinButton"));
  Frames(20);
  EXPECT_EQ(OnScreen("ShopCoins").text, std::to_string(freeze.iPrice));
  EXPECT_EQ(OnScreen("ShopSupport_freeze/Buy").text, std::to_string(freeze.iPrice));
  ASSERT_TRUE(Press("ShopSupport_freeze/Buy"));
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.iCoin, 0);
  EXPECT_EQ(disk.GetSupport(SUPPORT::freeze)->iValue, stock + 1);
  EXPECT_EQ(OnScreen("ShopSupport_freeze/Value").text, std::to_string(stock + 1) + "+1");
  EXPECT_EQ(Label("CoinText"), "0");

  ASSERT_TRUE(Press("ShopIap_pack_5"));
  EXPECT_EQ(Note::NOTE_CONTENT, "no_store");
  EXPECT_EQ(OnScreen("Note/Panel/Content").text, "没有可用的商店，无法购买");
  ASSERT_TRUE(Press("NoteOkButton"));
  EXPECT_EQ(Disk().iCoin, 0);

  const IAPdata& pack =
      *TheDataManager::Instance()->m_IapMananger.GetIapPack(IAP_PACKAGE::pack_FreeCoin);
  ASSERT_TRUE(Press("ShopIap_pack_FreeCoin"));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 60));
  EXPECT_FALSE(Showing(POP_UP::shop));
  EXPECT_EQ(Note::NOTE_CONTENT, "free_gem");
  EXPECT_EQ(Disk().iCoin, 0);  // paid on the confirmation only
  ASSERT_TRUE(Press("NoteOkButton"));
  EXPECT_EQ(Disk().iCoin, pack.iCoinToAdd);
  EXPECT_EQ(Label("CoinText"), std::to_string(pack.iCoinToAdd));
}

// The real program killed with SIGKILL right after a purchase: the purchase is on disk, as
// the game saves each one before the click returns.
TEST(ShopProgramTest, APurchaseSurvivesAKillRightAfterIt) {
  namespace fs = std::filesystem;
  TempFolder folder("shop-kill");
  const fs::path dir = folder.path();
  // A first start makes the settings; then the profile of a player who can buy the bow.
  testsupport::Outcome first =
      testsupport::RunProgram("--headless --frames 1 --data-dir " + dir.string());
  ASSERT_EQ(first.code, 0) << first.out;
  ThePlayerData p;
  p.iCampaint_CurrentLevel = 6;
  p.iCoin = 312;
  std::ofstream(dir / "PlayerData.xml", std::ios::binary)
      << TheEncryptionManager::EncryptData(progression::PlayerDataToXml(p));
  std::ofstream(dir / "buy.txt") << "10 click MenuTabWeaponButton\n"
                                    "20 click ShopWeapon_weapon_2/Choose\n"
                                    "30 click ShopWeapon_weapon_2/BuyingFrame/Buy\n";
  auto onDisk = [&]() -> std::optional<ThePlayerData> {
    std::ifstream in(dir / "PlayerData.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto xml = TheEncryptionManager::DecryptData(text);
    return xml ? progression::PlayerDataFromXml(*xml).data : std::nullopt;
  };
  // No end of its own: a headless menu runs a million frames in a second, and saves as it
  // quits.
  testsupport::BackgroundProgram game(
      "--headless --data-dir " + dir.string() + " --script " + (dir / "buy.txt").string(),
      dir / "log.txt");
  ASSERT_TRUE(game.started());
  auto bought = [&] {
    auto saved = onDisk();
    return saved && saved->IsItemActived(WEAPON::weapon_2);
  };
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (!bought() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(bought()) << "no purchase seen";
  game.Signal(SIGKILL);
  std::optional<int> code = game.WaitExit(10s);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, -1);  // killed, not ended by itself

  testsupport::Outcome printed =
      testsupport::RunProgram("--print-profile --data-dir " + dir.string());
  ASSERT_EQ(printed.code, 0) << printed.out;
  auto parsed = progression::PlayerDataFromXml(printed.out);
  ASSERT_TRUE(parsed.data) << printed.out;
  EXPECT_TRUE(parsed.data->IsItemActived(WEAPON::weapon_2));
  EXPECT_EQ(parsed.data->iCoin, 0);
  EXPECT_EQ(parsed.data->WEAPON_IN_USE, WEAPON::weapon_defaul);
}
