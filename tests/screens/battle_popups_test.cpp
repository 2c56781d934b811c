// The popups over a real battle, driven as a player drives them: the curtain neither freezes the
// battle nor takes the aim, any other popup does both; a victory asked for under the pause waits
// for it; a lost battle goes on through the continue video and its note.
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "e2e/battle_driver.h"
#include "flow/the_event_manager.h"
#include "progression/the_weapon_manager.h"
#include "screens/popups/note.h"
#include "test_channel.h"

using GAME_STATUS = GameManager::GAME_STATUS;
using GAME_MODE = TheEnumManager::GAME_MODE;

namespace {

// Counts the player's shots while enabled.
class ShotCounter : public engine::Component {
 public:
  int shots = 0;
  void Handle() { ++shots; }
  void OnEnable() override {
    TheEventManager::OnPlayerShot += GameEvent(this, &ShotCounter::Handle);
  }
  void OnDisable() override {
    TheEventManager::OnPlayerShot -= GameEvent(this, &ShotCounter::Handle);
  }
};

class BattlePopupsTest : public BattleDriver {
 protected:
  void SetUp() override {
    BattleDriver::SetUp();
    testchannel::Start(Channel());
  }
  void TearDown() override {
    BattleDriver::TearDown();
    testchannel::Stop();
  }
  virtual ZEQType::Channel Channel() const { return ZEQType::Channel::NONE; }
  void Open(int level) {
    OpenBattle(level, GAME_MODE::campain);
    ASSERT_TRUE(FramesUntil(
        [] { return Character::Instance() && Character::Instance()->bIntroMovingCompleted; }, 300));
    ASSERT_TRUE(
        FramesUntil([] { return Game().GAME_MANAGER.IsCurrent(GAME_STATUS::playing); }, 600));
    counter = world().CreateObject("ShotCounter")->AddComponent<ShotCounter>();
  }
  TheUiManager& Ui() { return *TheUiManager::Instance(); }
  bool Click(const char* name) {
    engine::GameObject* obj = world().Find(name);
    auto rect = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
    if (!rect) {
      ADD_FAILURE() << "no " << name << " to tap";
      return false;
    }
    Tap(rect->center());
    return true;
  }
  ShotCounter* counter = nullptr;
};

TEST_F(BattlePopupsTest, TheCurtainNeitherFreezesNorStopsTheAimAndAnyOtherPopupDoesBoth) {
  Open(2);
  const engine::Vec2 target{6.0f, -1.0f};
  Ui().ShowPopup(POP_UP::loading);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ShootAt(target);
  EXPECT_EQ(counter->shots, 1);
  EXPECT_TRUE(Showing(POP_UP::loading));  // the shot was taken under the curtain
  Seconds(1.5f);
  EXPECT_FALSE(Showing(POP_UP::loading));

  for (POP_UP p : {POP_UP::pause, POP_UP::setting, POP_UP::tutorial}) {
    SCOPED_TRACE(std::string(engine::MemberName(p)));
    Ui().ShowPopup(p);
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    int before = counter->shots;
    ShootAt(target);
    EXPECT_EQ(counter->shots, before);
    Ui().HidePopup(p);
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(0.5f);
  }
  ShootAt(target);  // and the aim is back
  EXPECT_EQ(counter->shots, 2);
}

TEST_F(BattlePopupsTest, AVictoryAskedForUnderThePauseComesOneSecondAfterThePauseCloses) {
  Open(2);
  ASSERT_TRUE(Click("PauseButton"));
  ASSERT_TRUE(Showing(POP_UP::pause));
  Ui().ShowPopup(POP_UP::victory, 1.0f);  // as the battle asks for it
  Seconds(3.0f);
  EXPECT_FALSE(Showing(POP_UP::victory));
  ASSERT_TRUE(Click("PauseResumeButton"));
  EXPECT_FALSE(Showing(POP_UP::pause));
  Seconds(0.9f);
  EXPECT_FALSE(Showing(POP_UP::victory));
  Seconds(0.2f);
  EXPECT_TRUE(Showing(POP_UP::victory));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

class ContinueTest : public BattlePopupsTest,
                     public ::testing::WithParamInterface<ZEQType::Channel> {
 protected:
  ZEQType::Channel Channel() const override { return GetParam(); }
};

TEST_P(ContinueTest, ALostBattleGoesOnAfterTheContinueVideoAndItsNote) {
  Open(3);
  CharacterBase* enemy = ArrivedEnemy();
  ASSERT_NE(enemy, nullptr);
  Character* archer = Character::Instance();
  for (int shot = 0; shot < 6 && !archer->isDie(); ++shot) EnemyShotAtTheArcher(*enemy);
  ASSERT_TRUE(archer->isDie());
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::gameover); }, 300));
  Seconds(0.5f);
  // Without a native side the video completes at once; a stand-in plays it first.
  ASSERT_TRUE(Click("GameoverContinueButton"));
  if (GetParam() != ZEQType::Channel::NONE) {
    Frames(1);
    auto* channel = ZEQAdManager::DesktopChannel::Current();
    ASSERT_TRUE(channel && channel->card() && channel->card()->kind == "video");
    Seconds(0.3f);
    EXPECT_FALSE(Showing(POP_UP::note)) << "the video is still on";
  }
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::note); }, 90));
  EXPECT_EQ(Note::NOTE_CONTENT, "continue_game");
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
  ASSERT_TRUE(Click("NoteOkButton"));
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_FALSE(Showing(POP_UP::gameover));
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::playing));
  ASSERT_NE(Character::Instance(), nullptr);
  EXPECT_FALSE(Character::Instance()->isDie());
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Channels, ContinueTest,
                         ::testing::Values(ZEQType::Channel::NONE, ZEQType::Channel::OPPO),
                         [](const auto& info) {
                           return std::string(ZEQType::ToString(info.param));
                         });

}  // namespace
