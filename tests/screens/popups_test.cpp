// The battle's popups, driven by taps on their buttons by object name: what each button does,
// the curtain's fade and the popups' own movement in real time.
#include <limits>
#include <optional>
#include <string>

#include "ads/sdk_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"
#include "popups_fixture.h"
#include "screens/music_manager.h"
#include "screens/popups/loading.h"
#include "screens/popups/note.h"

using POP_UP = TheUiManager::POP_UP;

TEST_F(PopupsTest, EveryPopupTakesTheWholeScreenAndTheCurtainTakesNoPress) {
  for (POP_UP p : {POP_UP::pause, POP_UP::victory, POP_UP::gameover, POP_UP::tutorial,
                   POP_UP::setting, POP_UP::note, POP_UP::loading}) {
    SCOPED_TRACE(std::string(engine::MemberName(p)));
    Ui().ShowPopup(p);
    engine::GameObject* obj = Ui().LIST_POP_UP[static_cast<size_t>(p)].objPopup.get();
    ASSERT_NE(obj, nullptr);
    auto rect = engine::ui::ScreenRectOf(*obj);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->w, 1280, 1);
    EXPECT_NEAR(rect->h, 720, 1);
    // A press anywhere lands on the popup, so none reaches the battlefield; not on the curtain.
    engine::Graphic* hit = engine::ui::Raycast({40, 680});
    if (p == POP_UP::loading)
      EXPECT_EQ(hit, nullptr);
    else
      EXPECT_TRUE(hit && hit->transform().IsChildOf(&obj->transform()));
    Ui().HidePopup(p);
  }
}

TEST_F(PopupsTest, PauseStopsTheMusicAndItsButtonsResumeReplayAndOpenTheirPopups) {
  MusicManager* music = MusicManager::Instance();
  Ui().ShowPopup(POP_UP::pause);
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  ASSERT_TRUE(Click("PauseTutorialButton"));
  EXPECT_TRUE(Ui().isShowing(POP_UP::tutorial));
  ASSERT_TRUE(Click("TutorialCloseButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::tutorial));
  EXPECT_TRUE(Ui().isShowing(POP_UP::pause));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the pause still holds the battle

  ASSERT_TRUE(Click("PauseSettingsButton"));
  EXPECT_TRUE(Ui().isShowing(POP_UP::setting));
  ASSERT_TRUE(Click("SettingBackButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::setting));

  int hidden = announcements->hidden;
  ASSERT_TRUE(Click("PauseResumeButton"));
  EXPECT_FALSE(Ui().isShowing(POP_UP::pause));
  EXPECT_EQ(announcements->hidden, hidden + 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(music->isPlaying());  // a new track

  Ui().ShowPopup(POP_UP::pause);
  ASSERT_TRUE(Click("PauseReplayButton"));
  Seconds(0.5f);
  EXPECT_EQ(builds["Gameplay"], 2);
  EXPECT_EQ(world().activeScene(), "Gameplay");

  TheUiManager::Instance()->ShowPopup(POP_UP::pause);
  ASSERT_TRUE(Click("PauseMenuButton"));
  Seconds(0.5f);
  EXPECT_EQ(world().activeScene(), "Menu");
}

namespace {
// How coloured a button looks in the frame: the mean saturation of the middle of its face.
float Colourfulness(const char* name) {
  std::optional<engine::Bitmap> shot = engine::CaptureFrame();
  if (!shot) return -1.0f;
  const engine::Bitmap& frame = *shot;
  engine::GameObject* obj = engine::World::Get().Find(name);
  std::optional<engine::ScreenRect> r = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
  if (!r) return -1.0f;
  float sum = 0;
  int n = 0;
  for (int y = int(r->y + r->h * 0.2f); y < int(r->y + r->h * 0.35f); ++y)
    for (int x = int(r->x + r->w * 0.1f); x < int(r->x + r->w * 0.3f); ++x) {
      uint32_t p = frame.At(x, y);
      int c[3] = {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
      int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
      sum += hi > 0 ? float(hi - lo) / float(hi) : 0.0f;
      ++n;
    }
  return n ? sum / float(n) : -1.0f;
}
}  // namespace

TEST_F(PopupsTest, SettingsSwitchTheMusicAndTheSoundAndShowWhichIsOff) {
  Ui().ShowPopup(POP_UP::setting);
  Seconds(1.0f);  // opened all the way
  EXPECT_EQ(TextOf("SettingMusicButton"), "音乐 开");
  EXPECT_GT(Colourfulness("SettingMusicButton"), 0.2f) << "on: its own green";
  ASSERT_TRUE(Click("SettingMusicButton"));
  EXPECT_TRUE(MusicManager::Instance()->Mute());
  EXPECT_EQ(engine::Settings::GetString("Music"), "off");
  EXPECT_EQ(TextOf("SettingMusicButton"), "音乐 关");
  Frames(1);
  EXPECT_LT(Colourfulness("SettingMusicButton"), 0.08f) << "off: grey, not dark green";
  ASSERT_TRUE(Click("SettingSoundButton"));
  EXPECT_TRUE(TheSoundManager::Instance()->Mute());
  EXPECT_EQ(TextOf("SettingSoundButton"), "音效 关");
  ASSERT_TRUE(Click("SettingMusicButton"));
  EXPECT_FALSE(MusicManager::Instance()->Mute());
  EXPECT_EQ(TextOf("SettingMusicButton"), "音乐 开");
  EXPECT_EQ(engine::Settings::GetString("Music"), "on");
  std::vector<std::string> opened;
  engine::Application::opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ASSERT_TRUE(Click("SettingReportButton"));
  engine::Application::opener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with("mailto:")) << opened[0];
}

// Reopened with the music off, the settings still know how "on" looks: switched back on, the
// button reads as it did the first time.
namespace {
bool Same(const engine::Bitmap& a, const engine::Bitmap& b) {
  return a.width() == b.width() && a.height() == b.height() && a.width() > 0 &&
         std::equal(a.data(), a.data() + size_t(a.width()) * a.height(), b.data());
}
}  // namespace

TEST_F(PopupsTest, APopupOpenedOverAnotherIsTheOnlyOneSeenUntilItCloses) {
  auto frame = [this] {
    Seconds(1.0f);  // each opened or closed all the way
    std::optional<engine::Bitmap> shot = engine::CaptureFrame();
    return shot ? *shot : engine::Bitmap();
  };
  Ui().ShowPopup(POP_UP::setting);
  engine::Bitmap settingsAlone = frame();
  Ui().HidePopup(POP_UP::setting);
  Ui().ShowPopup(POP_UP::pause);
  engine::Bitmap pauseAlone = frame();
  ASSERT_TRUE(Click("PauseSettingsButton"));
  EXPECT_TRUE(Same(frame(), settingsAlone)) << "nothing of the pause shows round the settings";
  ASSERT_TRUE(Click("SettingBackButton"));
  EXPECT_TRUE(Same(frame(), pauseAlone)) << "the pause is back as it was";
  EXPECT_TRUE(Ui().isShowing(POP_UP::pause));
}

TEST_F(PopupsTest, TheSettingsReopenedWithTheMusicOffShowItOnAgainAsBefore) {
  auto label = [this](const char* button) {
    return world().Find(button)->GetComponentInChildren<engine::Text>(true)->color();
  };
  Ui().ShowPopup(POP_UP::setting);
  Frames(1);
  const engine::Color on = label("SettingMusicButton");
  ASSERT_TRUE(Click("SettingMusicButton"));
  ASSERT_TRUE(Click("SettingSoundButton"));
  EXPECT_NE(label("SettingMusicButton"), on);
  ASSERT_TRUE(Click("SettingBackButton"));
  Ui().ShowPopup(POP_UP::setting);
  Frames(1);
  ASSERT_TRUE(Click("SettingMusicButton"));
  ASSERT_TRUE(Click("SettingSoundButton"));
  EXPECT_EQ(TextOf("SettingMusicButton"), "音乐 开");
  EXPECT_EQ(label("SettingMusicButton"), on);
  EXPECT_EQ(label("SettingSoundButton"), on);
}

TEST_F(PopupsTest, AWinAdvancesTheLevelPaysItsCoinsAndCountsThemUpInRealTime) {
  Profile().CURRENT_LEVEL(1);
  int coins = Profile().iCoin;
  Ui().ShowPopup(POP_UP::victory);
  Frames(1);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 2);
  EXPECT_EQ(Profile().iCoin, coins + 10);
  EXPECT_EQ(TextOf("LevelText"), "关卡 1");
  EXPECT_EQ(TextOf("ScoreText"), "分数: 0");
  EXPECT_FALSE(Shown("VictoryDoubleButton"));
  ASSERT_TRUE(Click("VictoryNextButton"));  // during the count: nothing happens
  Seconds(0.5f);
  EXPECT_EQ(builds["Gameplay"], 1);
  Seconds(0.4f);
  EXPECT_NE(TextOf("CoinText"), "");
  Seconds(1.6f);
  EXPECT_EQ(TextOf("CoinText"), "+10");
  ASSERT_TRUE(Shown("VictoryDoubleButton"));
  ASSERT_TRUE(Click("VictoryDoubleButton"));  // this channel completes every video at once
  EXPECT_EQ(Profile().iCoin, coins + 20);
  EXPECT_EQ(TextOf("CoinText"), "+20");
  EXPECT_FALSE(Shown("VictoryDoubleButton"));
  int wins = SDKManager::GetInstance()->winCount;
  ASSERT_TRUE(Click("VictoryNextButton"));
  EXPECT_EQ(SDKManager::GetInstance()->winCount, wins + 1);
  Seconds(0.5f);
  EXPECT_EQ(builds["Gameplay"], 2);
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 2);  // the next level is the one that opens
}

// A profile at the top of what it can hold keeps it: coins, stocks and the level stop at the
// largest 32-bit number instead of wrapping round to a negative one (and being saved so).
TEST_F(PopupsTest, PaymentsToAProfileAtTheTopOfItsNumbersStopThere) {
  constexpr int kMost = std::numeric_limits<int>::max();
  Profile().iCoin = kMost - 5;
  Profile().CURRENT_LEVEL(kMost);
  Ui().ShowPopup(POP_UP::victory);
  Frames(1);
  EXPECT_EQ(Profile().iCoin, kMost) << "the win's 10 coins";
  EXPECT_EQ(Profile().CURRENT_LEVEL(), kMost);
  std::string error;
  std::optional<std::string> saved =
      TheDataManager::ReadSaveFileXml(TheDataManager::Instance()->PATH_OF_PLAYER_DATA_XML, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_NE(saved->find("<iCoin>2147483647</iCoin>"), std::string::npos) << *saved;
  Seconds(3.0f);
  ASSERT_TRUE(Click("VictoryDoubleButton"));
  EXPECT_EQ(Profile().iCoin, kMost) << "the doubled coins";
  Ui().HidePopup(POP_UP::victory);

  // The rewards of the notes: a gift of supports and the free coin pack.
  Profile().SetSupport(TheEnumManager::SUPPORT::freeze, kMost);
  for (const char* reward : {"gift_1", "free_gem"}) {
    SCOPED_TRACE(reward);
    Ui().ShowPopup(POP_UP::note);
    Note::SetNote(reward);
    Frames(1);
    ASSERT_TRUE(Click("NoteOkButton"));
  }
  EXPECT_EQ(Profile().GetSupport(TheEnumManager::SUPPORT::freeze)->iValue, kMost);
  EXPECT_GT(Profile().GetSupport(TheEnumManager::SUPPORT::supper_arrow)->iValue, 0);
  EXPECT_EQ(Profile().iCoin, kMost);
}

TEST_F(PopupsTest, TheGameOverContinueOpensTheRewardNoteAndReplayKeepsTheLevel) {
  Profile().CURRENT_LEVEL(4);
  Ui().ShowPopup(POP_UP::gameover);
  Frames(1);
  EXPECT_FALSE(MusicManager::Instance()->isPlaying());
  ASSERT_TRUE(Shown("GameoverContinueButton"));
  ASSERT_TRUE(Click("GameoverContinueButton"));
  Seconds(0.4f);
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  Seconds(0.2f);  // half a second of real time, though the battle stands frozen
  ASSERT_TRUE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(Note::NOTE_CONTENT, "continue_game");
  EXPECT_EQ(TextOf("Content"), "点击确定继续游戏");
  ASSERT_TRUE(Click("NoteBackButton"));  // dismissed: nothing is paid, the loss stands
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  EXPECT_TRUE(Ui().isShowing(POP_UP::gameover));
  ASSERT_TRUE(Click("GameoverReplayButton"));
  Seconds(0.5f);
  EXPECT_EQ(builds["Gameplay"], 2);
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 4);
  EXPECT_TRUE(MusicManager::Instance()->isPlaying());
}

// Each result screen's menu button takes the player to the menu behind the curtain, with the
// music on again; the victory's only once its count is done.
TEST_F(PopupsTest, TheResultScreensMenuButtonsGoToTheMenuWithTheMusic) {
  struct Case {
    POP_UP popup;
    const char* button;
    float countSeconds;  // before the button answers
  };
  for (Case c : {Case{POP_UP::gameover, "GameoverMenuButton", 0.0f},
                 Case{POP_UP::victory, "VictoryMenuButton", 3.0f}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(world().LoadSceneNow("Gameplay"));
    Frames(2);
    int menus = builds["Menu"];
    Ui().ShowPopup(c.popup);
    Frames(1);
    if (c.countSeconds > 0) {
      ASSERT_TRUE(Click(c.button));  // still counting: nothing happens
      Seconds(0.5f);
      EXPECT_EQ(builds["Menu"], menus);
      Seconds(c.countSeconds);
    }
    ASSERT_TRUE(Click(c.button));
    Seconds(0.5f);
    EXPECT_EQ(builds["Menu"], menus + 1);
    EXPECT_EQ(world().activeScene(), "Menu");
    EXPECT_TRUE(MusicManager::Instance()->isPlaying());
  }
}

TEST_F(PopupsTest, TheCurtainFadesInHidesTheOthersFadesOutAndHidesItself) {
  Ui().ShowPopup(POP_UP::pause);
  engine::GameObject* curtain =
      Ui().LIST_POP_UP[static_cast<size_t>(POP_UP::loading)].objPopup.get();
  auto* group = curtain->GetComponent<engine::CanvasGroup>();
  int hidden = announcements->hidden;
  Ui().ShowPopup(POP_UP::loading);
  float last = group->alpha();
  int frames = 0;
  while (Ui().isShowing(POP_UP::pause) && frames < 120) {
    Frames(1);
    ++frames;
    EXPECT_GE(group->alpha(), last);
    last = group->alpha();
  }
  EXPECT_EQ(group->alpha(), 1.0f);  // opaque when the others go
  EXPECT_EQ(announcements->hidden, hidden);
  EXPECT_FALSE(Loading::bDone);
  while (Ui().isShowing(POP_UP::loading) && frames < 240) {
    Frames(1);
    ++frames;
    EXPECT_LE(group->alpha(), last);
    last = group->alpha();
  }
  EXPECT_FALSE(Ui().isShowing(POP_UP::loading));
  EXPECT_TRUE(Loading::bDone);
  EXPECT_LT(frames, 120);  // well under a second and a half at 60 frames a second
}

TEST_F(PopupsTest, ASceneChangeFadesInOverTheOldSceneAndOutOverTheNew) {
  Ui().LoadScene(TheUiManager::SCENE::Menu);
  for (int i = 0; i < 60 && world().activeScene() != "Menu"; ++i) Frames(1);
  ASSERT_EQ(world().activeScene(), "Menu");
  Frames(1);  // the new scene's first frame
  TheUiManager& menu = Ui();
  ASSERT_TRUE(menu.isShowing(POP_UP::loading));
  auto* group = menu.LIST_POP_UP[static_cast<size_t>(POP_UP::loading)]
                    .objPopup->GetComponent<engine::CanvasGroup>();
  EXPECT_GT(group->alpha(), 0.95f);
  EXPECT_FALSE(menu.isShowing());
  Seconds(1.0f);
  EXPECT_FALSE(menu.isShowing(POP_UP::loading));
  EXPECT_FALSE(menu.bLoadingScene);
}

TEST_F(PopupsTest, PopupsMoveInRealTimeWhileTheBattleIsFrozen) {
  Ui().ShowPopup(POP_UP::tutorial);
  engine::Transform* body = world().Find("Tutorial")->transform().Find("Panel");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  Frames(1);
  EXPECT_LT(body->localScale().x, 0.95f);
  Seconds(0.5f);
  EXPECT_NEAR(body->localScale().x, 1.0f, 1e-3f);
}

// The settings' links come from the game's content: each reaches the desktop's opener as the
// one argument of a fixed program, never through a shell, and what is not a web page or a mail
// address (an option, a file) starts nothing.
TEST_F(PopupsTest, TheSettingsLinksStartOnlyTheOpenerWithTheLinkAsItsOneArgument) {
  struct Spawned {
    std::string program;
    std::vector<std::string> args;
  };
  std::vector<Spawned> spawned;
  engine::Application::spawner(
      [&](const std::string& program, const std::vector<std::string>& args) {
        spawned.push_back({program, args});
        return true;
      });
  struct Case {
    const char* link;
    bool opens;
  };
  const Case cases[] = {
      {"https://arrowduel.example/games?id=1", true},
      {"https://x.example/a b';rm -rf ~;`id`$(id)", true},
      {"-h", false},
      {"--help https://x.example", false},
      {"file:///etc/passwd", false},
      {"https://x.example/\nsecond", false},
  };
  Ui().ShowPopup(POP_UP::setting);
  Frames(1);
  InfoGame& info = TheDataManager::Instance()->GAME_INFO;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::string link = c.link;
    info.strLinkMoreGame = link;
    spawned.clear();
    ASSERT_TRUE(Click("SettingMoreButton"));
    if (!c.opens) {
      EXPECT_TRUE(spawned.empty());
      continue;
    }
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].program, "xdg-open");
    EXPECT_EQ(spawned[0].args, std::vector<std::string>{link});
  }
  engine::Application::spawner(nullptr);
}
