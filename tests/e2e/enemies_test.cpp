// The enemies fighting back, seen from outside the program: an idle player loses, a continue
// brings the battle back, a soldier's blow lands, and the trace tells what each enemy did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program.h"

using json = nlohmann::json;

namespace {

struct Played {
  testsupport::Outcome outcome;
  std::vector<json> trace;
};

// A headless battle of a level, seeded, optionally played by a script.
Played Battle(const std::filesystem::path& dir, const std::string& name, int level, int frames,
              const std::string& script = "") {
  const auto trace = dir / (name + ".jsonl");
  std::string args = "--headless --seed 7 --data-dir " + (dir / name).string() +
                     " --scene Gameplay --level " + std::to_string(level) + " --frames " +
                     std::to_string(frames) + " --trace " + trace.string();
  if (!script.empty()) {
    const auto file = dir / (name + ".txt");
    std::ofstream(file) << script;
    args += " --script " + file.string();
  }
  Played r;
  r.outcome = testsupport::RunProgram(args);
  r.trace = testsupport::ReadTrace(trace);
  return r;
}

bool Is(const json& j, const char* event, const char* name = nullptr) {
  if (j.is_discarded() || j.value("event", "") != event) return false;
  return !name || j.value("name", "") == name || j.value("status", "") == name;
}

// The first line of an event (a bus post, a status, a popup by name), or none.
const json* First(const std::vector<json>& trace, const char* event, const char* name = nullptr,
                  long after = -1) {
  for (const json& j : trace)
    if (Is(j, event, name) && j.value("frame", 0L) > after) return &j;
  return nullptr;
}

class EnemiesFightTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::FreshTempDir("enemies-fight"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(EnemiesFightTest, AnIdlePlayerLosesLevelThreeAndAContinueBringsTheBattleBack) {
  Played idle = Battle(dir_, "idle", 3, 60 * 300);
  ASSERT_EQ(idle.outcome.code, 0) << idle.outcome.out;
  // The three archers come in and shoot; the player's health falls to 0 and the battle is lost.
  int inits = 0, shots = 0;
  int hp = -1;
  for (const json& j : idle.trace) {
    if (Is(j, "enemy_init")) {
      ++inits;
      EXPECT_EQ(j.value("kind", ""), "enemy_archer") << j;
      for (const char* field : {"id", "x", "y", "boss", "super", "hp", "attack_speed"})
        EXPECT_TRUE(j.contains(field)) << field << " in " << j;
    }
    if (Is(j, "enemy_shot")) {
      ++shots;
      for (const char* field : {"owner_id", "x", "y", "aimed", "high"})
        EXPECT_TRUE(j.contains(field)) << field << " in " << j;
      EXPECT_EQ(j.value("high", 0.0), 1.5) << j;
    }
    if (Is(j, "bus", "OnUpdatePlayerHealth")) {
      const int now = j.value("hp", -1);
      EXPECT_EQ(j.value("max_hp", -1), 100) << j;
      if (hp >= 0) {
        EXPECT_LE(now, hp) << j;
      }
      hp = now;
    }
  }
  EXPECT_EQ(inits, 3);
  EXPECT_GT(shots, 10);
  EXPECT_EQ(hp, 0);
  const json* over = First(idle.trace, "bus", "OnGameOver");
  ASSERT_NE(over, nullptr) << "the idle player was not beaten";
  ASSERT_NE(First(idle.trace, "status", "gameover"), nullptr);
  const json* popup = First(idle.trace, "popup", "gameover");
  ASSERT_NE(popup, nullptr);
  const long shown = popup->value("frame", 0L);

  // The same battle, a continue taken on the game-over popup (the video pays at once without a
  // channel) and its note confirmed.
  const std::string script = std::to_string(shown + 30) + " click GameoverContinueButton\n" +
                             std::to_string(shown + 120) + " click NoteOkButton\n";
  Played again = Battle(dir_, "continued", 3, static_cast<int>(shown) + 60 * 20, script);
  ASSERT_EQ(again.outcome.code, 0) << again.outcome.out;
  ASSERT_NE(First(again.trace, "popup", "gameover"), nullptr);
  EXPECT_EQ(First(again.trace, "popup", "gameover")->value("frame", 0L), shown) << "the same run";
  const json* back = First(again.trace, "status", "playing", shown);
  ASSERT_NE(back, nullptr) << "the battle did not come back";
  // A fresh archer at full health, and the enemies shoot at it again.
  const long at = back->value("frame", 0L);
  const json* health = First(again.trace, "bus", "OnUpdatePlayerHealth", at - 1);
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->value("hp", 0), 100);
  EXPECT_NE(First(again.trace, "enemy_shot", nullptr, at), nullptr);
}

TEST_F(EnemiesFightTest, ASoldiersBlowIsTracedAndLands) {
  // Level 8: a soldier first, then an archer; the idle player takes the soldier's blows.
  Played r = Battle(dir_, "soldier", 8, 60 * 30);
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  const json* came = nullptr;
  for (const json& j : r.trace)
    if (Is(j, "enemy_init") && j.value("kind", "") == "enemy_soldier") {
      came = &j;
      break;
    }
  ASSERT_NE(came, nullptr);
  const int id = came->value("id", 0);
  const json* arrived = First(r.trace, "soldier_arrived");
  ASSERT_NE(arrived, nullptr);
  EXPECT_EQ(arrived->value("id", 0), id);
  // It stops 2 to 3 units in front of the player's stand.
  EXPECT_GE(arrived->value("x", 0.0), -6.57 + 2.0 - 1e-3);
  EXPECT_LE(arrived->value("x", 0.0), -6.57 + 3.0 + 1e-3);
  int blows = 0;
  for (const json& j : r.trace)
    if (Is(j, "bus", "OnWeaponHitBody") && j.value("owner_id", 0) == id) {
      ++blows;
      EXPECT_EQ(j.value("kind", ""), "character") << j;
      EXPECT_EQ(j.value("owner", ""), "enemy_soldier") << j;
      EXPECT_EQ(j.value("weapon", ""), "soldier_weapon_1") << j;
      EXPECT_TRUE(j.contains("part")) << j;
      EXPECT_GT(j.value("frame", 0L), arrived->value("frame", 0L)) << j;
    }
  EXPECT_GE(blows, 2);
}

TEST_F(EnemiesFightTest, AMagesBurstsAndJumpsAreTraced) {
  // Level 7: a mage first, its place designed; it jumps after each burst.
  Played r = Battle(dir_, "mage", 7, 60 * 25);
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  int mage = 0;
  for (const json& j : r.trace)
    if (Is(j, "enemy_init") && j.value("kind", "") == "enemy_magic") {
      mage = j.value("id", 0);
      EXPECT_EQ(j.value("x", 0.0), 5.0) << j;
      EXPECT_EQ(j.value("y", 0.0), 0.2) << j;
    }
  ASSERT_NE(mage, 0);
  int fireballs = 0, jumps = 0;
  std::vector<double> last{5.0, 0.2};
  for (const json& j : r.trace) {
    if (Is(j, "enemy_shot") && j.value("owner_id", 0) == mage) {
      ++fireballs;
      EXPECT_EQ(j.value("owner", ""), "enemy_magic") << j;
      EXPECT_FALSE(j.value("aimed", true)) << j;
      EXPECT_LE(std::abs(j.value("x", 0.0) + 6.57), 3.0 + 1e-3) << j;
    }
    if (Is(j, "teleport") && j.value("id", 0) == mage) {
      ++jumps;
      EXPECT_EQ(j["from"].get<std::vector<double>>(), last) << j;
      last = j["to"].get<std::vector<double>>();
    }
  }
  EXPECT_GE(fireballs, 2);
  EXPECT_GE(jumps, 2);
}

}  // namespace
