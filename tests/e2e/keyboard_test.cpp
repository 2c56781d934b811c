// The battle without a pointer: the keys aim (arrow keys turn it and change its pull), Space
// shoots, the number keys spend supports, Escape closes the tutorial. A battle played so is
// written down as an input script of keys alone, and the program plays that script to a win.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "battle_driver.h"
#include "combat/supports/the_support_manager.h"

using namespace engine;

namespace {

class KeyboardBattleTest : public BattleDriver {
 protected:
  // The ad layer as the program starts it without a channel: the back key is the game's.
  void SetUp() override {
    BattleDriver::SetUp();
    StartAdLayer(ZEQType::Channel::NONE);
  }
  void TearDown() override {
    BattleDriver::TearDown();
    StopAdLayer();
  }
  // A key down or up now, played and written into the script at the frame it is seen.
  void Press(KeyCode k, bool down) {
    Input::PushKey(k, down);
    script_ << platform_->frameIndex() - start_ << (down ? " keydown " : " keyup ") << ToString(k)
            << "\n";
  }
  void Hold(KeyCode k, int frames) {
    Press(k, true);
    Frames(frames);
    Press(k, false);
    Frames(1);
  }
  PlayerInput& Aim() { return Game().m_PlayerInput; }
  // The keys' aim to an angle, in whole frames of Up or Down.
  void TurnTo(float angle) {
    const float perFrame = PlayerInput::kPadTurnSpeed / 60.0f;
    int frames = static_cast<int>(std::lround((angle - Aim().fPadAngle) / perFrame));
    if (frames != 0) Hold(frames > 0 ? KeyCode::Up : KeyCode::Down, std::abs(frames));
  }
  // Aims at the enemy's head at the strongest pull, again as the bow turns with the aim.
  void AimAtTheHead(CharacterBase& enemy) {
    auto head = aim::HeadOf(enemy);
    ASSERT_TRUE(head);
    const float speed = 5.0f + 4.4f * Aim()._maxDistance;
    for (int round = 0; round < 3; ++round) {
      TurnTo(aim::AimAngle(Character::Instance()->LaunchFrom(), *head, speed));
      Frames(2);
    }
  }
  CharacterBase* Standing() {
    for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
      if (CharacterBase* e = ref.get(); e && e->gameObject().activeInHierarchy() && !e->isDie())
        return e;
    return nullptr;
  }

  long start_ = 0;
  std::ostringstream script_;
};

TEST_F(KeyboardBattleTest, AKeysOnlyScriptWinsTheFirstLevel) {
  OpenBattle(1, TheEnumManager::GAME_MODE::campain);
  start_ = platform_->frameIndex() - 1;  // the program's frame 0 is the scene's first
  Frames(4);
  ASSERT_TRUE(Showing(POP_UP::tutorial));
  Hold(KeyCode::Escape, 1);  // closes it, as its button does
  ASSERT_FALSE(Showing(POP_UP::tutorial));
  Hold(KeyCode::Right, 80);  // the strongest pull, the flattest arc
  ASSERT_EQ(Aim().fPadPull, Aim()._maxDistance);
  ASSERT_TRUE(UntilTheArcherStands());
  int shots = 0;
  bool frozen = false;
  while (shots < 6 && !Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::victory)) {
    CharacterBase* enemy = nullptr;
    FramesUntil([&] { return (enemy = Standing()) != nullptr; }, 600);
    if (!enemy) break;
    // Once the supports have cooled down, a freeze holds the one that has come.
    if (!frozen &&
        TheSupportManager::Instance()->GetSupport(TheEnumManager::SUPPORT::freeze)->IsReady()) {
      Hold(KeyCode::Alpha2, 1);
      frozen = true;
    }
    AimAtTheHead(*enemy);
    Hold(KeyCode::Space, 2);
    ++shots;
    UntilTheShotIsDone();
  }
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 300)) << shots << " shots";
  const long end = platform_->frameIndex() - start_;

  // The same keys, from a script, played by the program.
  auto dir = testsupport::FreshTempDir("keyboard-battle");
  std::ofstream(dir / "keys.txt") << script_.str();
  const std::string script = script_.str();
  for (const char* pointer : {" press ", " move ", " release ", " click "})
    EXPECT_EQ(script.find(pointer), std::string::npos) << script;
  auto trace = dir / "trace.jsonl";
  testsupport::Outcome r = testsupport::RunProgram(
      "--headless --seed 20261224 --data-dir " + (dir / "data").string() +
      " --scene Gameplay --level 1 --frames " + std::to_string(end + 120) + " --script " +
      (dir / "keys.txt").string() + " --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> seen;
  for (const nlohmann::json& j : testsupport::ReadTrace(trace)) {
    std::string k = Key(j);
    if (k == "popup:victory" || k == "popup:gameover" || k == "popup:tutorial" ||
        k == "bus:OnActivedSupport" || k == "bus:OnGameWin")
      seen.push_back(k);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"popup:tutorial", "bus:OnActivedSupport",
                                            "bus:OnGameWin", "popup:victory"}))
      << script;
  std::filesystem::remove_all(dir);
}

}  // namespace
