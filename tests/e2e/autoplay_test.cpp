// arrowduel --autoplay as a player starts it: the bot plays one battle headless and the run's
// exit code is the outcome; the best bot wins the first levels and the first two bosses, the
// same seed plays the same battle, and a script beside the bot is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"

using testsupport::Outcome;
using testsupport::RunProgram;

namespace {

struct Battle {
  int level = 1;
  int seed = 1;
  std::string args;  // besides the level, the seed, the folder and the trace
};

struct Played {
  Outcome outcome;
  std::vector<nlohmann::json> trace;
  nlohmann::json result;  // the battle_result line
  int resultLines = 0;
};

class AutoplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::FreshTempDir("autoplay"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Played Play(const Battle& b, const std::string& name) {
    const auto folder = dir_ / name;
    std::filesystem::create_directories(folder);
    Played p;
    p.outcome = RunProgram("--headless --autoplay --scene Gameplay --level " +
                               std::to_string(b.level) + " --seed " + std::to_string(b.seed) +
                               " --data-dir " + (folder / "data").string() + " --trace " +
                               (folder / "trace.jsonl").string() + " " + b.args,
                           folder / "stderr.txt");
    p.trace = testsupport::ReadTrace(folder / "trace.jsonl");
    for (const auto& j : p.trace)
      if (!j.is_discarded() && j.value("event", "") == "battle_result")
        p.result = j, ++p.resultLines;
    return p;
  }
  // Several battles side by side, a few at a time.
  std::vector<Played> PlayAll(const std::vector<Battle>& battles) {
    std::vector<Played> played(battles.size());
    const size_t width = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (size_t start = 0; start < battles.size(); start += width) {
      std::vector<std::future<Played>> running;
      for (size_t i = start; i < std::min(battles.size(), start + width); ++i)
        running.push_back(std::async(std::launch::async, [this, &battles, i] {
          return Play(battles[i], "battle" + std::to_string(i));
        }));
      for (size_t i = 0; i < running.size(); ++i) played[start + i] = running[i].get();
    }
    return played;
  }

  std::filesystem::path dir_;
};

TEST_F(AutoplayRunTest, TheBestBotWinsTheFirstLevelAndTheFirstTwoBosses) {
  std::vector<Battle> battles;
  for (int level : {1, 5, 10})
    for (int seed = 1; seed <= 10; ++seed) battles.push_back({level, seed, "--skill 1"});
  std::vector<Played> played = PlayAll(battles);
  for (size_t i = 0; i < battles.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(battles[i].level) + " seed " +
                 std::to_string(battles[i].seed));
    const Played& p = played[i];
    EXPECT_EQ(p.outcome.code, 0) << p.outcome.err;
    ASSERT_EQ(p.resultLines, 1);
    EXPECT_EQ(p.result["result"], "win");
    EXPECT_EQ(p.result["level"], battles[i].level);
    EXPECT_EQ(p.result["mode"], "campain");
    EXPECT_GT(p.result["hp"].get<int>(), 0);
    for (const char* field : {"time", "score", "hp_max", "shots", "arrows", "hits", "headshots",
                              "enemy_shots", "hits_taken", "supports_used", "supports"})
      EXPECT_TRUE(p.result.contains(field)) << field;
    int shots = 0;
    for (const auto& j : p.trace)
      if (!j.is_discarded() && j.value("event", "") == "bot_shot") ++shots;
    EXPECT_EQ(p.result["shots"], shots);
    EXPECT_GE(p.result["hits"].get<int>(), 2);
  }
}

TEST_F(AutoplayRunTest, TheSameSeedPlaysTheSameBattle) {
  std::vector<Played> played =
      PlayAll({{9, 3, "--skill 0.5"}, {9, 3, "--skill 0.5"}, {9, 4, "--skill 0.5"}});
  ASSERT_EQ(played[0].outcome.code, played[1].outcome.code);
  ASSERT_EQ(played[0].trace.size(), played[1].trace.size());
  for (size_t i = 0; i < played[0].trace.size(); ++i)
    ASSERT_EQ(played[0].trace[i].dump(), played[1].trace[i].dump()) << "line " << i;
  // Another seed, another battle.
  EXPECT_NE(played[0].result.dump(), played[2].result.dump());
}

TEST_F(AutoplayRunTest, TheBotTakesNoScriptAndASkillFromZeroToOne) {
  const auto script = dir_ / "script.txt";
  std::ofstream(script) << "10 press 500 400\n";
  struct Case {
    std::string args;
    const char* says;
  };
  for (const Case& c :
       {Case{"--autoplay --script " + script.string(), "--script"},
        Case{"--script " + script.string() + " --autoplay", "--script"},
        Case{"--autoplay --skill 1.5", "--skill"}, Case{"--autoplay --skill wild", "--skill"},
        Case{"--skill 0.5", "--autoplay"}}) {
    SCOPED_TRACE(c.args);
    Outcome r =
        RunProgram("--headless --frames 5 --data-dir " + (dir_ / "data").string() + " " + c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST_F(AutoplayRunTest, ARunCutShortBeforeTheOutcomeHasNoResult) {
  Played p = Play({5, 1, "--frames 300"}, "short");
  EXPECT_EQ(p.outcome.code, 4);
  EXPECT_EQ(p.resultLines, 0);
}

}  // namespace
