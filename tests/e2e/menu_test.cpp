// The menu played headless through taps on its named buttons: what a fresh profile shows, the
// tabs, the strength with what is worn, the modes, the free coins, the settings, the back key
// and the way back from every popup of the battle.
#include "engine/audio/audio.h"
#include "flow/the_event_manager.h"
#include "menu_driver.h"
#include "progression/outfit/character_in_menu.h"
#include "progression/the_weapon_manager.h"
#include "screens/menu/paged_grid.h"
#include "screens/popups/note.h"
#include "screens/popups/victory.h"
#include "screens/popups/video_reward.h"
#include "screens/the_sound_manager.h"

namespace {
using MODE = TheEnumManager::GAME_MODE;
}  // namespace

class MenuTest : public MenuDriver {
 protected:
  static bool Seen(const std::vector<nlohmann::json>& trace, const std::string& key) {
    for (const auto& j : trace)
      if (!j.is_discarded() && Key(j) == key) return true;
    return false;
  }
  // The first battle's tutorial, when it shows.
  void CloseTheTutorial() {
    if (Shown("TutorialCloseButton")) Click("TutorialCloseButton");
  }
};

TEST_F(MenuTest, AFreshProfileOpensOnTheBattleTabWithNothingPassed) {
  OpenMenu();
  EXPECT_EQ(Label("CampaignLevelText"), "关卡 0");
  EXPECT_EQ(Label("CampaignBestText"), "最高 0");
  EXPECT_EQ(Label("NightmareLevelText"), "关卡 0");
  EXPECT_EQ(Label("NightmareBestText"), "最高 0");
  EXPECT_EQ(Label("CoinText"), "200");
  const WeaponData* bow = TheWeaponManager::Instance()->GetWeapon(Profile().WEAPON_IN_USE);
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(Label("HpText"), "100");
  EXPECT_EQ(Label("DamageText"), std::to_string(bow->iBaseDamage));
  EXPECT_EQ(Label("ShieldText"), "0");
  EXPECT_EQ(Label("HatText"), "0");
  EXPECT_NE(Shown("BattlePanel"), nullptr);
  for (const char* other : {"WeaponPanel", "OutfitPanel", "SupportPanel", "GiftsPanel"})
    EXPECT_EQ(Shown(other), nullptr) << other;
  // No video is ready on the desktop: only the free-coin button that is always there shows.
  EXPECT_NE(Shown("MenuFreeCoinButton"), nullptr);
  EXPECT_EQ(Shown("MenuVideoCoinButton"), nullptr);
  EXPECT_EQ(Shown("TestText"), nullptr);  // release builds hide it
  CharacterInMenu* archer = Menu().m_MainCharacter.get();
  ASSERT_NE(archer, nullptr);
  EXPECT_LT(archer->transform().position().x, -5.0f);
  EXPECT_TRUE(Seen(Trace(), "scene:Menu"));
}

TEST_F(MenuTest, EachTabOpensItsPanelAndOnlyTheSupportsMoveTheArcherAside) {
  OpenMenu();
  struct Case {
    const char* tab;
    const char* panel;
    bool archer;  // the figure and its strength plates show
  };
  // The gifts' tab leaves the figure as the tab before it left it.
  const Case cases[] = {
      {"MenuTabWeaponButton", "WeaponPanel", true}, {"MenuTabSupportButton", "SupportPanel", false},
      {"MenuTabGiftsButton", "GiftsPanel", false},  {"MenuTabOutfitButton", "OutfitPanel", true},
      {"MenuTabGiftsButton", "GiftsPanel", true},   {"MenuTabBattleButton", "BattlePanel", true},
      {"MenuTabBattleButton", "BattlePanel", true}};
  const char* panels[] = {"WeaponPanel", "OutfitPanel", "BattlePanel", "SupportPanel",
                          "GiftsPanel"};
  CharacterInMenu* archer = Menu().m_MainCharacter.get();
  const engine::Vec2 stand = archer->transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " -> " + c.panel);
    ASSERT_TRUE(Click(c.tab));
    for (const char* p : panels) EXPECT_EQ(Shown(p) != nullptr, std::string(p) == c.panel) << p;
    EXPECT_EQ(archer->transform().position() == stand, c.archer);
    for (const char* plate : {"HpPlate", "DamagePlate", "ShieldPlate", "HatPlate"})
      EXPECT_EQ(Shown(plate) != nullptr, c.archer) << plate;
    // The open tab is the one tinted as selected.
    for (const PanelManager::UnitPanel& u : Menu().m_PanelManager.LIST_PANEL) {
      engine::Color tint = u.buButton->GetComponent<engine::Image>()->color();
      bool open = u.objPanel->activeSelf();
      EXPECT_EQ(tint == Menu().m_PanelManager.coActive, open) << u.buButton->gameObject().name();
    }
  }
}

TEST_F(MenuTest, TheStrengthLabelsAndTheFigureFollowWhatIsWorn) {
  TheDataManager& data = *TheDataManager::Instance();
  TheWeaponManager& catalogue = *TheWeaponManager::Instance();
  const HatData& hat = *catalogue.GetHat(TheEnumManager::HAT::hat_2);
  const ShieldData& shield = *catalogue.GetShield(TheEnumManager::SHIELD::shield_3);
  const ArmorData& armor = *catalogue.GetArmor(TheEnumManager::ARMOR::armor_2);
  const WeaponData& bow = *catalogue.GetWeapon(TheEnumManager::WEAPON::weapon_defaul);
  OpenMenu();
  auto wear = [&](const auto& item) {
    ASSERT_TRUE(data.SetItemActived(item, true));
    ASSERT_TRUE(data.SetItemCurrent(item, true));
  };
  wear(hat);
  wear(shield);
  wear(armor);
  TheEventManager::PostGameEvent_OnChangeOutfit();
  TheEventManager::PostGameEvent_OnUpdateInfo();
  Frames(1);
  const int base = 100;
  const int fromHat = static_cast<int>(hat.iConfig_HpExtral / 100.0f * base);
  const int fromArmor =
      armor.iConfig_HP + static_cast<int>(shield.iConfig_HpArmorExtral * armor.iConfig_HP / 100.0f);
  EXPECT_EQ(Label("HpText"), std::to_string(base + fromHat + fromArmor));
  EXPECT_EQ(Label("ShieldText"), std::to_string(shield.iConfig_BaseDefense));
  EXPECT_EQ(Label("HatText"), std::to_string(hat.iConfig_Headshot));
  EXPECT_EQ(Label("DamageText"),
            std::to_string(bow.iBaseDamage + static_cast<int>(armor.iConfig_DamageExtral *
                                                              bow.iBaseDamage / 100.0f)));
  CharacterInMenu* archer = Menu().m_MainCharacter.get();
  auto shows = [](engine::SpriteRenderer* slot, const std::string& picture) {
    return slot && slot->sprite() && slot->sprite() == engine::Sprites::Find(picture);
  };
  EXPECT_TRUE(shows(archer->_hat, hat.sprIcon));
  EXPECT_TRUE(shows(archer->_shield, shield.sprIcon));
  EXPECT_TRUE(shows(archer->_armor, armor.sprArmor));
  EXPECT_TRUE(shows(archer->_cloak, armor.sprCloak));
  EXPECT_TRUE(shows(archer->_weapon, bow.sprWeapon));
}

// The mode is the profile's in memory until the next save, which leaving the battle makes.
TEST_F(MenuTest, TheModeButtonsStartABattleInTheirModeAndTheBattleSavesIt) {
  Profile().iNightmare_CurrentLevel = 3;
  OpenMenu();
  for (auto [button, mode, level] : {std::tuple{"MenuNightmareButton", MODE::nightmare, 3},
                                     std::tuple{"MenuCampaignButton", MODE::campain, 1}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Click(button));
    EXPECT_EQ(Profile().eGAME_MODE, mode);
    ASSERT_TRUE(UntilScene("Gameplay"));
    EXPECT_EQ(Profile().CURRENT_LEVEL(), level);
    Seconds(0.5f);
    CloseTheTutorial();
    ASSERT_TRUE(Click("PauseButton"));
    ASSERT_TRUE(Click("PauseMenuButton"));
    ASSERT_TRUE(UntilScene("Menu"));
    std::optional<ThePlayerData> saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->eGAME_MODE, mode);
  }
}

// Every popup's menu button takes the player to the menu, behind the curtain.
TEST_F(MenuTest, EveryMenuButtonOfThePopupsGoesToTheMenu) {
  struct Case {
    const char* what;
    std::vector<std::string> taps;
    std::optional<POP_UP> shown;  // a popup the battle would show, shown at once
  };
  const Case cases[] = {
      {"pause", {"PauseButton", "PauseMenuButton"}, std::nullopt},
      {"settings of the pause",
       {"PauseButton", "PauseSettingsButton", "SettingMenuButton"},
       std::nullopt},
      {"victory", {"VictoryMenuButton"}, POP_UP::victory},
      {"game over", {"GameoverMenuButton"}, POP_UP::gameover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenBattle(1, MODE::campain);
    Seconds(0.5f);
    CloseTheTutorial();
    if (c.shown) {
      TheUiManager::Instance()->ShowPopup(*c.shown);
      // The victory counts its coins up before its buttons take a tap.
      if (*c.shown == POP_UP::victory) {
        ASSERT_TRUE(UntilTheVictoryCounted());
      }
    }
    for (const std::string& tap : c.taps) ASSERT_TRUE(Click(tap)) << tap;
    EXPECT_TRUE(UntilScene("Menu"));
  }
  // And the menu's own settings lead back to it.
  ASSERT_TRUE(Click("MenuSettingButton"));
  EXPECT_TRUE(Showing(POP_UP::setting));
  ASSERT_TRUE(Click("SettingMenuButton"));
  EXPECT_TRUE(UntilScene("Menu"));
  EXPECT_FALSE(Showing(POP_UP::setting));
}

// On the channel NONE a requested video counts as watched at once: the notice says what it
// pays and pays it when confirmed; dismissed, it pays nothing.
TEST_F(MenuTest, TheFreeCoinButtonPaysThePackOnTheNoticesConfirmation) {
  const int pack = TheDataManager::Instance()
                       ->m_IapMananger.GetIapPack(TheEnumManager::IAP_PACKAGE::pack_FreeCoin)
                       ->iCoinToAdd;
  OpenMenu();
  ASSERT_TRUE(Click("MenuFreeCoinButton"));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 60));
  ASSERT_TRUE(Click("NoteBackButton"));
  EXPECT_EQ(Profile().iCoin, 200);
  EXPECT_EQ(Label("CoinText"), "200");
  ASSERT_TRUE(Click("MenuFreeCoinButton"));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 60));
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_EQ(Profile().iCoin, 200 + pack);
  EXPECT_EQ(Label("CoinText"), std::to_string(200 + pack));
  std::optional<ThePlayerData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->iCoin, 200 + pack);
}

// The reset in the settings asks first: dismissed, nothing changes; confirmed, the profile and
// the settings start afresh, on disk too, and the menu opens again.
TEST_F(MenuTest, TheResetInTheSettingsAsksFirstThenStartsAfresh) {
  OpenMenu();
  Profile().iCoin = 4321;
  TheDataManager::Instance()->SaveDataPlayer();
  ASSERT_TRUE(Click("MenuSettingButton"));
  ASSERT_TRUE(Click("SettingSoundButton"));  // sound off: a setting the reset forgets
  ASSERT_TRUE(TheSoundManager::Instance()->Mute());
  ASSERT_TRUE(Click("SettingResetButton"));
  ASSERT_TRUE(Showing(POP_UP::note));
  ASSERT_NE(Note::Instance(), nullptr);
  EXPECT_EQ(Note::Instance()->txtContent->text(), "清除所有进度和金币，重新开始？");
  ASSERT_TRUE(Click("NoteBackButton"));
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_TRUE(Showing(POP_UP::setting));
  EXPECT_EQ(Profile().iCoin, 4321);
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->iCoin, 4321);

  ASSERT_TRUE(Click("SettingResetButton"));
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_TRUE(UntilScene("Menu"));
  EXPECT_FALSE(Showing(POP_UP::setting));
  EXPECT_EQ(Profile().iCoin, 200);
  EXPECT_EQ(Label("CoinText"), "200");
  EXPECT_EQ(Label("CampaignLevelText"), "关卡 0");
  EXPECT_FALSE(TheSoundManager::Instance()->Mute());
  std::optional<ThePlayerData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->iCoin, 200);
}

// Without a channel's native side, the back key closes the popup on top, and with none up it
// asks whether to quit.
TEST_F(MenuTest, TheBackKeyClosesThePopupOnTopOrAsksWhetherToQuit) {
  OpenMenu();
  ASSERT_TRUE(Click("MenuSettingButton"));
  ASSERT_TRUE(Showing(POP_UP::setting));
  PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(Showing(POP_UP::setting));
  EXPECT_EQ(Shown("MenuQuit"), nullptr);
  PressKey(engine::KeyCode::Escape);
  EXPECT_NE(Shown("MenuQuit"), nullptr);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(Shown("MenuQuit"), nullptr);
  PressKey(engine::KeyCode::Escape);
  ASSERT_TRUE(Click("MenuQuitNoButton"));
  EXPECT_EQ(Shown("MenuQuit"), nullptr);
  EXPECT_FALSE(engine::World::Get().quitRequested());
  PressKey(engine::KeyCode::Escape);
  ASSERT_TRUE(Click("MenuQuitYesButton"));
  EXPECT_TRUE(engine::World::Get().quitRequested());
}

// The gifts' tab shows the offer's order: the next gift framed, those taken ticked. Taking the
// first through the offer and its notice pays its supports and moves the mark on.
TEST_F(MenuTest, TheGiftsTabMarksTheNextGiftAndTheOfferPaysItInOrder) {
  VideoReward::iIndex = 1;
  OpenMenu();
  ASSERT_TRUE(Click("MenuTabGiftsButton"));
  auto marks = [&] {
    std::string m;
    for (int g = 1; g <= 4; ++g) {
      engine::GameObject* card = Shown("Gift" + std::to_string(g));
      auto on = [&](const char* mark) {
        engine::Transform* t = card ? card->transform().Find(mark) : nullptr;
        return t && t->gameObject().activeInHierarchy();
      };
      m += on("Next") ? 'N' : on("Taken") ? 'T' : '-';
    }
    return m;
  };
  EXPECT_EQ(marks(), "N---");
  const int arrows = Profile().GetSupport(TheEnumManager::SUPPORT::supper_arrow)->iValue;
  ASSERT_TRUE(Click("MenuGiftsButton"));
  ASSERT_TRUE(Showing(POP_UP::video_reward));
  ASSERT_TRUE(Click("VideoRewardGift1Button"));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 60));
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_EQ(Profile().GetSupport(TheEnumManager::SUPPORT::supper_arrow)->iValue, arrows + 1);
  EXPECT_EQ(marks(), "TN--");
  std::optional<ThePlayerData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetSupport(TheEnumManager::SUPPORT::supper_arrow)->iValue, arrows + 1);
}

TEST_F(MenuTest, ATabAlreadyOpenStillClicksWhenTapped) {
  OpenMenu();
  TheSoundManager* sound = TheSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  auto clicking = [&] {
    for (const auto& clip : sound->m_audioSource->soundingShots())
      if (clip->name().ends_with("ui_click_next")) return true;
    return false;
  };
  Seconds(2.0f);  // the opening's clicks are over
  ASSERT_FALSE(clicking());
  ASSERT_TRUE(Click("MenuTabBattleButton"));
  EXPECT_NE(Shown("BattlePanel"), nullptr);
  EXPECT_TRUE(clicking());
}

// The lists hold a row for each item the player's archer may carry, in its order, each under
// its own name; the bows' list opens first and the switches change lists.
TEST_F(MenuTest, TheListsHoldTheArchersItemsAndTheSwitchesChangeThem) {
  OpenMenu();
  ASSERT_TRUE(Click("MenuTabWeaponButton"));
  CharacterData* archer =
      TheWeaponManager::Instance()->GetCharacterData(TheEnumManager::KIND_OF_CHARACTER::character);
  ASSERT_NE(archer, nullptr);
  auto rows = [](const char* list) {
    std::vector<std::string> names;
    engine::GameObject* grid = engine::World::Get().FindIncludingInactive(list);
    if (grid)
      for (engine::Transform* row : grid->transform().children())
        names.push_back(row->gameObject().name());
    return names;
  };
  auto expected = [](const char* prefix, const auto& items) {
    std::vector<std::string> names;
    for (auto item : items) names.push_back(prefix + std::string(TheEnumManager::ToString(item)));
    return names;
  };
  EXPECT_EQ(rows("BowListRows"), expected("ShopWeapon_", archer->_LIST_CONFIG_WEAPON));
  EXPECT_EQ(rows("ShieldListRows"), expected("ShopShield_", archer->LIST_CONFIG_SHIELD));
  EXPECT_EQ(rows("HatListRows"), expected("ShopHat_", archer->LIST_CONFIG_HAT));
  EXPECT_EQ(rows("ArmorListRows"), expected("ShopArmor_", archer->LIST_CONFIG_ARMOR));
  EXPECT_FALSE(archer->_LIST_CONFIG_WEAPON.empty());

  const ItemPanelManager& lists = Menu().m_ItemPanelManager;
  auto at = [](const engine::Ref<engine::Button>& b) {
    return b->GetComponent<engine::RectTransform>()->anchoredPosition();
  };
  const engine::Vec2 shieldsAt = at(lists.buCallPanel_Shield);
  const engine::Vec2 bowsLowered = at(lists.buCallPanel_Weapon);
  EXPECT_NE(Shown("BowList"), nullptr);
  EXPECT_EQ(Shown("ShieldList"), nullptr);
  ASSERT_TRUE(Click("MenuShieldsButton"));
  EXPECT_EQ(Shown("BowList"), nullptr);
  EXPECT_NE(Shown("ShieldList"), nullptr);
  EXPECT_EQ(Shown("HatList"), nullptr);
  // The open list's switch sits lower and bright; the others go back, a little dimmed.
  EXPECT_LT(at(lists.buCallPanel_Shield).y, shieldsAt.y);
  EXPECT_GT(at(lists.buCallPanel_Weapon).y, bowsLowered.y);
  EXPECT_EQ(lists.buCallPanel_Shield->GetComponent<engine::Image>()->color(),
            (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(lists.buCallPanel_Weapon->GetComponent<engine::Image>()->color(),
            (engine::Color{0.9f, 0.9f, 0.9f, 0.9f}));
}

// A list longer than a page shows a page at a time; the arrows turn it and stop at its ends.
TEST_F(MenuTest, TheBowsListTurnsAPageAtATime) {
  OpenMenu();
  ASSERT_TRUE(Click("MenuTabWeaponButton"));
  engine::GameObject* grid = Shown("BowListRows");
  ASSERT_NE(grid, nullptr);
  auto* paged = grid->GetComponent<PagedGrid>();
  const int rows = static_cast<int>(grid->transform().childCount());
  const int per = paged->CELLS_PER_PAGE();
  ASSERT_GT(rows, per) << "the bows fill more than a page";
  auto shownRows = [&] {
    std::vector<int> shown;
    for (int i = 0; i < rows; ++i)
      if (grid->transform().GetChild(static_cast<size_t>(i))->gameObject().activeSelf())
        shown.push_back(i);
    return shown;
  };
  auto page = [&](int p) {
    std::vector<int> want;
    for (int i = p * per; i < std::min(rows, (p + 1) * per); ++i) want.push_back(i);
    return want;
  };
  EXPECT_EQ(shownRows(), page(0));
  EXPECT_FALSE(paged->buPrevious->interactable());
  EXPECT_EQ(Label("Page"), "1 / " + std::to_string(paged->PAGE_COUNT()));
  for (int p = 1; p < paged->PAGE_COUNT(); ++p) {
    ASSERT_TRUE(Click("BowListNext"));
    EXPECT_EQ(shownRows(), page(p));
  }
  EXPECT_FALSE(paged->buNext->interactable());
  ASSERT_TRUE(Click("BowListNext"));  // at the end: stays
  EXPECT_EQ(paged->PAGE(), paged->PAGE_COUNT() - 1);
  ASSERT_TRUE(Click("BowListPrevious"));
  EXPECT_EQ(shownRows(), page(paged->PAGE_COUNT() - 2));
}

// The supports' tab sells one more of each support, as the shop does, saved at once.
TEST_F(MenuTest, TheSupportsTabSellsOneMoreOfASupport) {
  using SUPPORT = TheEnumManager::SUPPORT;
  const TheWeaponManager::Support* freeze =
      TheWeaponManager::Instance()->GetSupport(SUPPORT::freeze);
  ASSERT_NE(freeze, nullptr);
  Profile().iCoin = freeze->_supportData.iPrice;
  OpenMenu();
  ASSERT_TRUE(Click("MenuTabSupportButton"));
  const int stock = Profile().GetSupport(SUPPORT::freeze)->iValue;
  engine::GameObject* row = Shown("MenuSupport_freeze");
  ASSERT_NE(row, nullptr);
  engine::Transform* buy = row->transform().Find("Buy");
  ASSERT_NE(buy, nullptr);
  Tap(engine::ui::ScreenRectOf(buy->gameObject())->center());
  EXPECT_EQ(Profile().iCoin, 0);
  EXPECT_EQ(Profile().GetSupport(SUPPORT::freeze)->iValue, stock + 1);
  std::optional<ThePlayerData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetSupport(SUPPORT::freeze)->iValue, stock + 1);
  EXPECT_EQ(saved->iCoin, 0);
}
