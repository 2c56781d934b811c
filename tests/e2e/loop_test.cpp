// The game's loop as a player goes round it, headless, through taps on named buttons: from the
// menu into a campaign battle, won by the best bot; the victory counts up the coins its score
// pays and a video doubles them; the next level; a battle lost standing idle, continued after a
// video, lost again and replayed; back to the menu. The profile on disk is checked at each step.
// Played on the channel NONE, whose videos count as watched at once, and on a channel's stand-in,
// whose videos and cards run their time and close by themselves.
#include "ads/zeq/desktop_channel.h"
#include "bot/autoplay.h"
#include "flow/game_math.h"
#include "menu_driver.h"
#include "screens/popups/victory.h"
#include "screens/test_channel.h"

namespace {

using Channel = ZEQType::Channel;
using STATUS = GameManager::GAME_STATUS;

class LoopTest : public MenuDriver, public ::testing::WithParamInterface<Channel> {
 protected:
  void SetUp() override {
    BattleDriver::SetUp();  // not the menu driver's: its ad layer is NONE's
    testchannel::Start(GetParam());
  }

  // The best bot plays the battle on screen to its outcome and leaves.
  std::optional<int> PlayWithTheBot(int seed) {
    bot::AutoplayConfig config;
    config.seed = static_cast<unsigned long long>(seed);
    config.quitAtTheEnd = false;
    bot::Autoplay* bot = bot::Autoplay::Start(config);
    engine::Ref<engine::GameObject> obj(&bot->gameObject());
    FramesUntil([&] { return !obj || bot->exitCode().has_value(); }, 300 * 60);
    std::optional<int> code = obj ? bot->exitCode() : std::nullopt;
    if (obj) engine::Destroy(obj.get());
    Frames(1);
    return code;
  }
  // A tap once no card of the channel covers the screen (the popups' own cards close by
  // themselves).
  bool Press(const std::string& name) {
    UntilTheVideosAreOver();
    return Click(name);
  }
  // On a stand-in, a video card comes up.
  void AVideoPlays() {
    auto* channel = ZEQAdManager::DesktopChannel::Current();
    if (!channel) return;
    ASSERT_TRUE(FramesUntil([&] { return channel->card().has_value(); }, 60));
    EXPECT_EQ(channel->card()->kind, "video");
  }
  // The video played to its end: at once on NONE, in its own time on a stand-in.
  void UntilTheVideosAreOver() {
    auto* channel = ZEQAdManager::DesktopChannel::Current();
    ASSERT_TRUE(FramesUntil([&] { return !channel || !channel->card(); }, 10 * 60));
    Frames(2);
  }
  bool Status(STATUS s) {
    return MainCode_Gameplay::Instance() && Game().GAME_MANAGER.IsCurrent(s);
  }
};

TEST_P(LoopTest, MenuWinDoubleNextLoseContinueReplayAndBackToTheMenu) {
  OpenMenu();
  EXPECT_EQ(Disk().iCampaint_CurrentLevel, 1);
  const int start = Disk().iCoin;

  // Into the first campaign battle from its card.
  ASSERT_TRUE(Click("MenuCampaignButton"));
  ASSERT_TRUE(UntilScene("Gameplay"));
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 1);

  // Won: the victory counts up what the score pays, paid and saved before the count is done.
  ASSERT_EQ(PlayWithTheBot(1), bot::kExitWon);
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 10 * 60));
  const LevelResult* result = LevelResult::Current();
  ASSERT_NE(result, nullptr);
  const int pay = GameMath::CalcGiftcoin(result->PlayerScore());
  ASSERT_GT(pay, 0);
  EXPECT_EQ(Disk().iCoin, start + pay);
  EXPECT_EQ(Disk().iCampaint_CurrentLevel, 2);
  ASSERT_TRUE(UntilTheVictoryCounted());
  EXPECT_EQ(Label("CoinText"), "+" + std::to_string(pay));

  // Doubled by a video, saved at once.
  ASSERT_TRUE(Press("VictoryDoubleButton"));
  AVideoPlays();
  UntilTheVideosAreOver();
  EXPECT_EQ(Label("CoinText"), "+" + std::to_string(2 * pay));
  EXPECT_EQ(Disk().iCoin, start + 2 * pay);

  // The next level.
  ASSERT_TRUE(Press("VictoryNextButton"));
  UntilTheVideosAreOver();
  ASSERT_TRUE(UntilScene("Gameplay"));
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 2);

  // Lost standing idle; a video continues the battle with a fresh archer.
  ASSERT_TRUE(FramesUntil([&] { return Showing(POP_UP::gameover); }, 180 * 60))
      << "the enemies never killed an idle archer";
  EXPECT_EQ(Disk().iCampaint_CurrentLevel, 2) << "a loss keeps the level";
  ASSERT_TRUE(FramesUntil([] { return engine::World::Get().Find("GameoverContinueButton"); }, 300));
  ASSERT_TRUE(Press("GameoverContinueButton"));
  AVideoPlays();
  UntilTheVideosAreOver();
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 5 * 60));
  ASSERT_TRUE(Press("NoteOkButton"));
  ASSERT_TRUE(FramesUntil([&] { return Status(STATUS::playing); }, 5 * 60));
  EXPECT_FALSE(Showing(POP_UP::gameover));
  EXPECT_GT(Character::Instance()->CURRENT_HP(), 0);

  // Lost again; replayed: the same level from its start.
  ASSERT_TRUE(FramesUntil([&] { return Showing(POP_UP::gameover); }, 180 * 60));
  ASSERT_TRUE(Press("GameoverReplayButton"));
  UntilTheVideosAreOver();
  ASSERT_TRUE(UntilScene("Gameplay"));
  EXPECT_EQ(Profile().CURRENT_LEVEL(), 2);
  EXPECT_FALSE(Showing(POP_UP::gameover));

  // Back to the menu through the pause, which shows the level passed and the coins.
  Seconds(1.0f);
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("PauseMenuButton"));
  UntilTheVideosAreOver();
  ASSERT_TRUE(UntilScene("Menu"));
  Frames(1);  // its labels are written as it starts
  EXPECT_EQ(Label("CampaignLevelText"), "关卡 1");
  EXPECT_EQ(Label("CoinText"), std::to_string(start + 2 * pay));
  ThePlayerData disk = Disk();
  EXPECT_EQ(disk.iCoin, start + 2 * pay);
  EXPECT_EQ(disk.iCampaint_CurrentLevel, 2);

  // The trace tells the same story: two losses, to the enemies' shots.
  int lost = 0, shots = 0;
  for (const auto& j : Trace()) {
    if (Key(j) == "popup:gameover") ++lost;
    if (j.value("event", "") == "enemy_shot") ++shots;
  }
  EXPECT_EQ(lost, 2);
  EXPECT_GT(shots, 0);
}

INSTANTIATE_TEST_SUITE_P(Channels, LoopTest, ::testing::Values(Channel::NONE, Channel::OPPO),
                         [](const auto& info) { return testchannel::Name(info.param); });

}  // namespace
