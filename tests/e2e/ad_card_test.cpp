// On a channel, a full-screen ad card can come up over a battle in play: after the pause popup
// is closed, and after a continue. The battle stands still behind it, on every channel, until
// it is closed, then goes on: the enemies, who shoot back now, cannot kill the player unseen.
#include <gtest/gtest.h>

#include <string>

#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "e2e/battle_driver.h"
#include "engine/ui/ui.h"
#include "support/ceasefire.h"

using namespace engine;
using GAME_STATUS = GameManager::GAME_STATUS;

namespace {

struct ChannelCase {
  ZEQType::Channel channel;
  friend void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << ZEQType::ToString(c.channel);
  }
};

class AdCardTest : public BattleDriver, public ::testing::WithParamInterface<ChannelCase> {
 protected:
  void SetUp() override {
    BattleDriver::SetUp();
    StartAdLayer(GetParam().channel);
  }
  void TearDown() override {
    BattleDriver::TearDown();
    StopAdLayer();
  }
  // A tap on the middle of the object of that name, as a finger does.
  bool TapNamed(const char* name) {
    GameObject* obj = World::Get().Find(name);
    auto rect = obj ? ui::ScreenRectOf(*obj) : std::nullopt;
    if (!rect) return false;
    Tap(rect->center());
    return true;
  }
  static bool CardUp() {
    GameObject* card = World::Get().Find("ZEQTestCard");
    return card && card->activeInHierarchy();
  }
  // The card's own close button, once it can be closed (a second, a video's end).
  Button* CardCloseButton() {
    GameObject* card = World::Get().Find("ZEQTestCard");
    if (!card || !card->activeInHierarchy()) return nullptr;
    for (Button* b : card->GetComponentsInChildren<Button>())
      if (b->gameObject().name() == "CloseButton") return b;
    return nullptr;
  }
  void CloseTheCard() {
    ASSERT_TRUE(FramesUntil(
        [this] {
          Button* b = CardCloseButton();
          return b && b->interactable();
        },
        60 * 10));
    auto rect = ui::ScreenRectOf(CardCloseButton()->gameObject());
    ASSERT_TRUE(rect);
    Tap(rect->center());  // another card may take its place at once
  }
  // The card stays up for a few seconds of real frames: the battle's time stands still.
  void StandsStillBehindTheCard() {
    ASSERT_TRUE(FramesUntil(CardUp, 60)) << "no card came up";
    const double at = Time::time();
    Seconds(3.0f);
    ASSERT_TRUE(CardUp());
    EXPECT_EQ(Time::time(), at) << "the battle ran behind the card";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(CloseTheCard());
    ASSERT_FALSE(CardUp());
    Seconds(1.0f);
    EXPECT_GT(Time::time(), at + 0.9) << "the battle did not go on once the card was closed";
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
};

TEST_P(AdCardTest, TheBattleStandsStillBehindACardAfterThePauseAndAfterAContinue) {
  OpenBattle(3, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Seconds(3.0f);  // an enemy has come
  // The pause and back: its interstitial comes up over the battle in play.
  ASSERT_TRUE(TapNamed("PauseButton"));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::pause); }, 60));
  // The pause's own native card comes over it first.
  Frames(30);
  if (CardUp()) {
    ASSERT_NO_FATAL_FAILURE(CloseTheCard());
  }
  Frames(30);
  ASSERT_TRUE(Showing(POP_UP::pause));
  ASSERT_TRUE(TapNamed("PauseResumeButton"));
  Frames(2);
  ASSERT_FALSE(Showing(POP_UP::pause));
  ASSERT_NO_FATAL_FAILURE(StandsStillBehindTheCard());
  ASSERT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::playing));

  // Lost, then continued after the video: whatever card comes with the video is closed, the
  // note confirmed, and the battle goes on, not left standing still.
  Character::Instance()->TakeDamage(100000);
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::gameover); }, 60 * 4));
  Frames(30);
  ASSERT_TRUE(TapNamed("GameoverContinueButton"));
  ASSERT_TRUE(FramesUntil(CardUp, 120));
  for (int cards = 0; cards < 3 && CardUp(); ++cards) ASSERT_NO_FATAL_FAILURE(CloseTheCard());
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note) && !CardUp(); }, 120));
  Frames(30);
  ASSERT_TRUE(TapNamed("NoteOkButton"));
  ASSERT_TRUE(FramesUntil(
      [] { return Game().GAME_MANAGER.IsCurrent(GAME_STATUS::playing) && !Showing(POP_UP::note); },
      60));
  if (CardUp()) {
    ASSERT_NO_FATAL_FAILURE(StandsStillBehindTheCard());
  } else {
    const double at = Time::time();
    Seconds(1.0f);
    EXPECT_GT(Time::time(), at + 0.9) << "the battle stands still after the continue";
  }
  EXPECT_FALSE(Character::Instance()->isDie());
}

// A replay from the pause or from the game over loads a fresh battle and then asks for the
// interstitials, which come up over it as it starts: it stands still behind each of them. (The
// cards' cool-downs pass between the two replays; the enemies hold their fire meanwhile.)
TEST_P(AdCardTest, AFreshBattleStandsStillBehindTheCardsOfAReplay) {
  OpenBattle(3, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  int held = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "replay from the pause" : "replay from the game over");
    Ceasefire::Call();
    Seconds(round == 0 ? 1.0f : 46.0f);
    if (round == 1) {
      Character::Instance()->TakeDamage(100000);
      ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::gameover); }, 60 * 4));
      Frames(30);
      if (CardUp()) {
        ASSERT_NO_FATAL_FAILURE(CloseTheCard());  // the popup's own native card
      }
      Frames(30);
      ASSERT_TRUE(TapNamed("GameoverReplayButton"));
    } else {
      ASSERT_TRUE(TapNamed("PauseButton"));
      ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::pause); }, 60));
      Frames(30);
      if (CardUp()) {
        ASSERT_NO_FATAL_FAILURE(CloseTheCard());
      }
      Frames(30);
      ASSERT_TRUE(TapNamed("PauseReplayButton"));
    }
    // The fresh battle is in (the loading curtain gone), starting or held by a card.
    ASSERT_TRUE(FramesUntil(
        [] {
          MainCode_Gameplay* game = MainCode_Gameplay::Instance();
          return game && !Showing(POP_UP::loading) &&
                 (CardUp() || game->GAME_MANAGER.IsCurrent(GAME_STATUS::playing));
        },
        60 * 5));
    for (int cards = 0; cards < 3 && FramesUntil(CardUp, 30); ++cards, ++held)
      ASSERT_NO_FATAL_FAILURE(StandsStillBehindTheCard());
  }
  EXPECT_GE(held, 2) << "the replays brought fewer cards than asked for";
}

INSTANTIATE_TEST_SUITE_P(
    EveryChannel, AdCardTest,
    ::testing::Values(ChannelCase{ZEQType::Channel::OPPO}, ChannelCase{ZEQType::Channel::VIVO},
                      ChannelCase{ZEQType::Channel::XIAOMI}, ChannelCase{ZEQType::Channel::HUAWEI},
                      ChannelCase{ZEQType::Channel::TOPON}, ChannelCase{ZEQType::Channel::P_233},
                      ChannelCase{ZEQType::Channel::P_4399}),
    [](const auto& info) { return std::string(ZEQType::ToString(info.param.channel)); });

}  // namespace
