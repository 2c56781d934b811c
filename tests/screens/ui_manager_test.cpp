// The popup manager: popups by value, their announcements, delays in game time, the loading
// curtain and scene changes behind it, links and the bug report.
#include <algorithm>
#include <string>

#include "ads/ads_fixture.h"
#include "progression/the_data_manager.h"
#include "screens_fixture.h"

using engine::AllMembers;
using engine::MemberName;

namespace {
std::string DecodePercent(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}
}  // namespace

TEST_F(ScreensTest, EveryPopupButTheCurtainIsAnnouncedWhenShownAndHidden) {
  TheUiManager* ui = BareManager();
  ASSERT_EQ(TheUiManager::Instance(), ui);
  EXPECT_EQ(ui->iTotalPopup, engine::MemberCount<POP_UP>());
  for (POP_UP p : AllMembers<POP_UP>()) {
    SCOPED_TRACE(std::string(MemberName(p)));
    int shown = announcements->shown, hidden = announcements->hidden;
    bool announced = p != POP_UP::loading;
    ui->ShowPopup(p);
    EXPECT_TRUE(PopupObject(ui, p)->activeInHierarchy());
    EXPECT_TRUE(ui->isShowing(p));
    EXPECT_EQ(announcements->shown, shown + (announced ? 1 : 0));
    ui->HidePopup(p);
    EXPECT_FALSE(PopupObject(ui, p)->activeSelf());
    EXPECT_FALSE(ui->isShowing(p));
    EXPECT_EQ(announcements->hidden, hidden + (announced ? 1 : 0));
  }
}

// A second manager in a scene removes its own object (its popup layer with it); the first stays.
TEST_F(ScreensTest, ASecondManagerRemovesItsOwnLayerAndTheFirstServes) {
  TheUiManager* first = BareManager();
  TheUiManager* second = BareManager();
  engine::Ref<engine::GameObject> secondLayer(&second->gameObject());
  Frames(1);
  EXPECT_FALSE(secondLayer);
  EXPECT_EQ(TheUiManager::Instance(), first);
  first->ShowPopup(POP_UP::pause);
  EXPECT_EQ(announcements->shown, 1);
  // Numbering the list by its places puts each entry's popup value right.
  first->LIST_POP_UP[3].ePopup = POP_UP::loading;
  first->AutoUpdateListEnum();
  for (size_t i = 0; i < first->LIST_POP_UP.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(first->LIST_POP_UP[i].ePopup), i);
}

TEST_F(ScreensTest, TheCurtainAloneDoesNotCountAsAPopupShowing) {
  TheUiManager* ui = BareManager();
  EXPECT_FALSE(ui->isShowing());
  ui->ShowPopup(POP_UP::loading);
  EXPECT_TRUE(ui->isShowing(POP_UP::loading));
  EXPECT_FALSE(ui->isShowing());
  ui->ShowPopup(POP_UP::pause);
  EXPECT_TRUE(ui->isShowing());
  ui->HidePopup(POP_UP::pause);
  EXPECT_FALSE(ui->isShowing());
}

TEST_F(ScreensTest, HidingAHiddenPopupStillAnnouncesIt) {
  TheUiManager* ui = BareManager();
  ui->HidePopup(POP_UP::victory);
  ui->HidePopup(POP_UP::victory);
  EXPECT_EQ(announcements->hidden, 2);
  EXPECT_EQ(announcements->shown, 0);
}

TEST_F(ScreensTest, HideAllLeavesTheCurtainUpAndAnnouncesNothing) {
  TheUiManager* ui = BareManager();
  for (POP_UP p : {POP_UP::pause, POP_UP::setting, POP_UP::tutorial, POP_UP::loading})
    ui->ShowPopup(p);
  int hidden = announcements->hidden;
  ui->HideAll();
  EXPECT_EQ(announcements->hidden, hidden);
  EXPECT_FALSE(ui->isShowing());
  for (POP_UP p : AllMembers<POP_UP>())
    EXPECT_EQ(ui->isShowing(p), p == POP_UP::loading) << MemberName(p);
}

TEST_F(ScreensTest, AShownPopupComesToTheFrontAndOverTheCurtainWhenItIsUp) {
  TheUiManager* ui = BareManager();
  engine::Transform& layer = ui->transform();
  ui->ShowPopup(POP_UP::setting);  // value 0: first among its siblings until shown
  EXPECT_EQ(PopupObject(ui, POP_UP::setting)->transform().GetSiblingIndex(),
            static_cast<size_t>(ui->iTotalPopup - 1));
  // Something else on the layer after the popups: with the curtain up a popup goes past it.
  world().CreateObject("Decoration", &layer);
  ui->ShowPopup(POP_UP::pause);
  EXPECT_EQ(PopupObject(ui, POP_UP::pause)->transform().GetSiblingIndex(),
            static_cast<size_t>(ui->iTotalPopup - 1));
  ui->ShowPopup(POP_UP::loading);
  ui->ShowPopup(POP_UP::note);
  EXPECT_EQ(PopupObject(ui, POP_UP::note)->transform().GetSiblingIndex(), layer.childCount() - 1);
}

TEST_F(ScreensTest, ADelayedVictoryUnderThePauseWaitsForThePauseToCloseAndThenItsDelay) {
  TheUiManager* ui = BareManager();
  world().CreateObject("Freeze")->AddComponent<FreezeWhilePopups>();
  engine::Log::Capture log;
  ui->ShowPopup(POP_UP::pause);
  ui->ShowPopup(POP_UP::victory, 1.0f);
  EXPECT_TRUE(log.Contains("poup 1"));
  Seconds(3.0f);  // the pause has stopped game time
  EXPECT_FALSE(ui->isShowing(POP_UP::victory));
  ui->HidePopup(POP_UP::pause);
  Seconds(0.9f);
  EXPECT_FALSE(ui->isShowing(POP_UP::victory));
  Seconds(0.2f);
  EXPECT_TRUE(ui->isShowing(POP_UP::victory));
  EXPECT_TRUE(log.Contains("poup 2"));
  EXPECT_TRUE(log.Contains("原生贴片"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the victory popup froze the battle in turn
}

TEST_F(ScreensTest, ADelayedPopupOfAManagerThatIsGoneNeverShows) {
  TheUiManager* ui = BareManager();
  ui->ShowPopup(POP_UP::gameover, 0.5f);
  world().Destroy(&ui->gameObject());
  Seconds(1.0f);
  EXPECT_EQ(announcements->shown, 0);
}

class ScreensAdsTest : public AdsTest {};

TEST_F(ScreensAdsTest, ADelayedPopupAsksForTheNativePatchPlacementOnceShown) {
  Asset("pat", R"({"adType":"initNativeInterstitialAd","showKey":"pat","adId":"p1"})");
  Start();
  engine::GameObject* root = world().CreateObject("PopupLayer");
  root->SetActive(false);
  auto* ui = root->AddComponent<TheUiManager>();
  for (auto p : AllMembers<TheUiManager::POP_UP>()) {
    engine::GameObject* obj = world().CreateObject(std::string(MemberName(p)), &root->transform());
    obj->SetActive(false);
    ui->LIST_POP_UP.push_back({p, obj});
  }
  root->SetActive(true);
  ui->ShowPopup(TheUiManager::POP_UP::gameover, 2.0f);
  Seconds(1.9f);
  EXPECT_EQ(CallCount("showNativeInterstitialAd"), 0);
  Seconds(0.2f);
  Frames(2);
  EXPECT_TRUE(ui->isShowing(TheUiManager::POP_UP::gameover));
  EXPECT_EQ(CallCount("showNativeInterstitialAd"), 1);
}

// Scenes whose builds are counted, each with a manager of its own.
class SceneChangeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    world().RegisterScene("Menu", [this] {
      ++menuBuilds;
      BareManager();
    });
    world().RegisterScene("Gameplay", [this] {
      ++gameplayBuilds;
      BareManager();
    });
    world().LoadSceneNow("Gameplay");
  }
  int menuBuilds = 0, gameplayBuilds = 0;
};

TEST_F(SceneChangeTest, LoadingASceneShowsTheCurtainUnannouncedAndReleasesAFrozenBattle) {
  TheUiManager* ui = TheUiManager::Instance();
  ASSERT_NE(ui, nullptr);
  ui->ShowPopup(POP_UP::pause);
  engine::Time::timeScale(0.0f);
  int shown = announcements->shown;
  ui->LoadScene(SCENE::Menu);
  EXPECT_TRUE(ui->bLoadingScene);
  EXPECT_EQ(ui->CURRENT_SCENE, SCENE::Menu);
  Frames(1);
  EXPECT_TRUE(ui->isShowing(POP_UP::loading));
  EXPECT_EQ(announcements->shown, shown);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(menuBuilds, 0);
  Seconds(0.3f);  // a quarter of a second of real time, then the menu
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(world().activeScene(), "Menu");
  ASSERT_NE(TheUiManager::Instance(), nullptr);
  EXPECT_FALSE(TheUiManager::Instance()->bLoadingScene);  // the menu's own, fresh manager
}

TEST_F(SceneChangeTest, ASecondLoadRequestToTheSameManagerIsIgnored) {
  TheUiManager* ui = TheUiManager::Instance();
  ui->LoadScene(SCENE::Menu);
  ui->LoadScene(SCENE::Menu);
  Frames(5);
  ui->LoadScene(SCENE::Gameplay);  // a second tap during the curtain
  Seconds(1.0f);
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(gameplayBuilds, 1);  // only the first one of the fixture
  EXPECT_EQ(world().activeScene(), "Menu");
  // The menu's own manager serves the next change.
  TheUiManager::Instance()->LoadScene(SCENE::Gameplay);
  Seconds(1.0f);
  EXPECT_EQ(gameplayBuilds, 2);
}

TEST_F(ScreensTest, AChangeToASceneWithoutContentLeavesTheManagerFreeForTheNextOne) {
  TheUiManager* ui = BareManager();
  world().RegisterScene("Gameplay", [this] { BareManager(); });
  engine::Log::Capture log;
  ui->LoadScene(SCENE::Menu);  // no menu in this build
  Seconds(0.5f);
  EXPECT_TRUE(log.ContainsSubstring("Menu"));
  EXPECT_FALSE(ui->bLoadingScene);
  ui->LoadScene(SCENE::Gameplay);
  Seconds(0.5f);
  EXPECT_EQ(world().activeScene(), "Gameplay");
}

TEST_F(SceneChangeTest, TheSceneChangeRunsInRealTimeWhileTheBattleIsFrozen) {
  TheUiManager* ui = TheUiManager::Instance();
  world().CreateObject("Freeze")->AddComponent<FreezeWhilePopups>();
  ui->ShowPopup(POP_UP::gameover);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  ui->LoadScene(SCENE::Gameplay);
  Seconds(0.5f);
  EXPECT_EQ(gameplayBuilds, 2);  // a replay builds the battle afresh
}

TEST_F(ScreensTest, LinksAndTheBugReportGoToThePlatform) {
  auto* data = world().CreateObject("TheDataManager")->AddComponent<TheDataManager>();
  data->GAME_INFO.strEmailReport = "bugs@example.com";
  TheUiManager* ui = BareManager();
  ui->LoadLink("https://example.com/more");
  ui->ReportEmail();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.com/more");
  const std::string product = engine::Application::productName();
  const std::string version = engine::Application::version();
  // The mail program gets the address with the subject and body percent-encoded, as a mailto
  // link is written; decoded, they are the report's own texts.
  const std::string& mail = opened[1];
  ASSERT_TRUE(mail.starts_with("mailto:bugs@example.com?subject=")) << mail;
  auto subjectAt = mail.find("?subject=") + 9, bodyAt = mail.find("&body=");
  ASSERT_NE(bodyAt, std::string::npos) << mail;
  EXPECT_EQ(DecodePercent(mail.substr(subjectAt, bodyAt - subjectAt)),
            product + "-v" + version + ": Bug Report");
  EXPECT_EQ(DecodePercent(mail.substr(bodyAt + 6)), "Hi Tovrel, \n ...");
}

// The report address is the game's content, and a mail link reads its fields from the address
// part on: whatever the address holds stays the one address, and the subject and body stay
// the report's own.
TEST_F(ScreensTest, TheBugReportAddressCannotAddFieldsToTheMail) {
  auto* data = world().CreateObject("TheDataManager")->AddComponent<TheDataManager>();
  TheUiManager* ui = BareManager();
  for (const char* address :
       {"report@arrowduel.example", "report@x.example?cc=all@x.example&attach=/etc/passwd",
        "report@x.example&body=spam", "a b@x.example#frag", "100%@x.example"}) {
    SCOPED_TRACE(address);
    data->GAME_INFO.strEmailReport = address;
    opened.clear();
    ui->ReportEmail();
    ASSERT_EQ(opened.size(), 1u);
    const std::string& mail = opened[0];
    ASSERT_TRUE(mail.starts_with("mailto:"));
    EXPECT_EQ(std::count(mail.begin(), mail.end(), '?'), 1) << mail;
    EXPECT_EQ(std::count(mail.begin(), mail.end(), '&'), 1) << mail;
    EXPECT_EQ(mail.find('#'), std::string::npos) << mail;
    auto subjectAt = mail.find("?subject=");
    EXPECT_EQ(DecodePercent(mail.substr(7, subjectAt - 7)), address);
    EXPECT_EQ(DecodePercent(mail.substr(subjectAt + 9, mail.find("&body=") - subjectAt - 9)),
              engine::Application::productName() + "-v" + engine::Application::version() +
                  ": Bug Report");
  }
}
