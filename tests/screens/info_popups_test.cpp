// The info popups driven by taps on their buttons: the rating dialogue, the about page and the
// settings' buttons that lead to it and to the links, the check-in and reward popups, the picture
// a hidden popup leaves as it fades, and the menu's drifting clouds and turning decorations.
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "popups_fixture.h"
#include "screens/popups/check_in.h"
#include "screens/popups/cloud.h"
#include "screens/popups/roration.h"

namespace {

using POP_UP = TheUiManager::POP_UP;

class InfoPopupsTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    engine::Application::opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine::Application::opener(nullptr);
    PopupsTest::TearDown();
  }
  const InfoGame& Info() { return TheDataManager::Instance()->GAME_INFO; }
  std::vector<std::string> opened;
};

TEST_F(InfoPopupsTest, TheRatingDialogueLeadsToTheStoreOrTheReportMailOrJustCloses) {
  struct Case {
    const char* first;   // button of the first question
    const char* second;  // button of the second
    const char* secondQuestion;
    bool store, mail;
  };
  const Case cases[] = {
      {"RateYesButton", "RateYesButton", "How about a rating on store, then?", true, false},
      {"RateYesButton", "RateNoButton", "How about a rating on store, then?", false, false},
      {"RateNoButton", "RateYesButton", "Would you mind giving us some feedback?", false, true},
      {"RateNoButton", "RateNoButton", "Would you mind giving us some feedback?", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    opened.clear();
    Ui().ShowPopup(POP_UP::rate);  // each showing starts from the first question
    Frames(1);
    EXPECT_EQ(TextOf("RateText"), "Enjoying this game?");
    EXPECT_EQ(TextOf("RateYesButton"), "YES");
    EXPECT_EQ(TextOf("RateNoButton"), "NO REALLY");
    ASSERT_TRUE(Click(c.first));
    EXPECT_TRUE(Ui().isShowing(POP_UP::rate));
    EXPECT_EQ(TextOf("RateText"), c.secondQuestion);
    EXPECT_EQ(TextOf("RateYesButton"), "OK, SURE");
    EXPECT_EQ(TextOf("RateNoButton"), "NO, THANKS");
    ASSERT_TRUE(Click(c.second));
    EXPECT_FALSE(Ui().isShowing(POP_UP::rate));
    std::vector<std::string> expected;
    if (c.store) expected.push_back(Info().strLinkLike);
    if (c.mail) expected.push_back(TheUiManager::ReportEmailLink());
    EXPECT_EQ(opened, expected);
  }
}

TEST_F(InfoPopupsTest, TheSettingsLeadToTheAboutPageAndItsLinks) {
  Ui().ShowPopup(POP_UP::setting);
  Frames(1);
  ASSERT_TRUE(Click("SettingFacebookButton"));
  EXPECT_EQ(opened, std::vector<std::string>{Info().strFacebook});
  ASSERT_TRUE(Click("SettingAboutButton"));
  ASSERT_TRUE(Ui().isShowing(POP_UP::about_us));
  EXPECT_TRUE(Ui().isShowing(POP_UP::setting)) << "the about page opens over the settings";
  Seconds(0.4f);
  EXPECT_EQ(TextOf("AboutText"),
            "Add: " + Info().strAddress + "\n Email: " + Info().strEmailContact);
  auto* logo = world().Find("Logo")->GetComponent<engine::Image>();
  EXPECT_EQ(logo->sprite(), engine::Sprites::Find(Info().sprLogoPNG));
  opened.clear();
  ASSERT_TRUE(Click("AboutLikeButton"));
  ASSERT_TRUE(Click("AboutMoreButton"));
  EXPECT_EQ(opened, (std::vector<std::string>{Info().strLinkLike, Info().strLinkMoreGame}));
  ASSERT_TRUE(Click("AboutBackButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::about_us));
  EXPECT_TRUE(Ui().isShowing(POP_UP::setting));
}

TEST_F(InfoPopupsTest, TheCheckInAndRewardPopupsCloseByTheirOwnButtons) {
  for (auto [popup, button] : {std::pair{POP_UP::check_in, "CheckInCloseButton"},
                               std::pair{POP_UP::reward, "RewardOkButton"}}) {
    SCOPED_TRACE(button);
    Ui().ShowPopup(popup);
    Seconds(0.4f);
    ASSERT_TRUE(Click(button));
    EXPECT_FALSE(Ui().isShowing(popup));
  }
  EXPECT_NE(CheckIn::Instance(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A hidden popup is off at once; its picture shrinks and fades for a moment in real time,
// takes no press, and goes.
TEST_F(InfoPopupsTest, AHiddenPopupsPictureFadesAwayInRealTimeAndTakesNoPress) {
  Ui().ShowPopup(POP_UP::pause);
  Seconds(0.4f);
  ASSERT_TRUE(Click("PauseSettingsButton"));
  Seconds(0.4f);
  ASSERT_TRUE(Click("SettingBackButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::setting));
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);  // the pause still holds the game
  engine::GameObject* picture = world().Find("ClosingPopup");
  ASSERT_NE(picture, nullptr);
  engine::Ref<engine::GameObject> leaving(picture);
  EXPECT_EQ(world().Find("SettingMenuButton"), nullptr) << "no button of it is left";
  auto* group = picture->GetComponent<engine::CanvasGroup>();
  float before = group->alpha();
  // The pause's own button under the picture takes the press.
  ASSERT_TRUE(Click("PauseResumeButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::pause));
  EXPECT_LT(group->alpha(), before);
  Seconds(0.3f);
  EXPECT_FALSE(leaving);
  EXPECT_EQ(world().Find("ClosingPopup"), nullptr);
}

TEST_F(InfoPopupsTest, CloudsDriftLeftAtTheirOwnSpeedAndSizeAndComeBackFromTheRight) {
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* obj = world().CreateObject("Cloud");
    obj->transform().position({11.9f - i, 3.0f});
    auto* cloud = obj->AddComponent<Cloud>();
    EXPECT_GE(cloud->fSpeed, 0.1f);
    EXPECT_LE(cloud->fSpeed, 0.5f);
    float s = obj->transform().localScale().x;
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 2.5f);
    EXPECT_EQ(obj->transform().localScale().y, s);
    EXPECT_EQ(cloud->vTarget, (engine::Vec2{-12.0f, 3.0f}));
    EXPECT_EQ(cloud->vReturn, (engine::Vec2{12.0f, 3.0f}));
  }
  engine::Time::timeScale(1.0f);
  engine::GameObject* obj = world().CreateObject("Drifter");
  obj->transform().position({-11.9f, 2.0f});
  auto* cloud = obj->AddComponent<Cloud>();
  cloud->fSpeed = 0.3f;
  Seconds(0.1f);
  EXPECT_NEAR(obj->transform().position().x, -11.93f, 1e-3f);
  Seconds(0.4f);  // past the left edge: round again from the right, at its height
  EXPECT_GT(obj->transform().position().x, 11.8f);
  EXPECT_EQ(obj->transform().position().y, 2.0f);
  engine::Time::timeScale(0.0f);  // game time: a frozen game holds it
  float x = obj->transform().position().x;
  Seconds(1.0f);
  EXPECT_EQ(obj->transform().position().x, x);
}

TEST_F(InfoPopupsTest, ADecorationTurnsClockwiseByItsStepEveryFrame) {
  engine::GameObject* obj = world().CreateObject("Wheel");
  auto* turn = obj->AddComponent<Roration>();
  EXPECT_EQ(turn->fSpeed, 0.1f);
  turn->fSpeed = 0.5f;
  Frames(10);
  EXPECT_NEAR(obj->transform().rotation(), -5.0f, 1e-4f);
  engine::GameObject* other = world().CreateObject("Turned");
  turn->m_tran = other;
  Frames(2);
  EXPECT_NEAR(other->transform().rotation(), -6.0f, 1e-4f);
}

}  // namespace
