// A support spent in battle is gone from the save file at once: the program killed right after
// the tap (SIGKILL, no saving on the way out) starts again with one fewer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/program.h"

namespace {

// The stock of a support in the save file of a data folder, as the program prints it.
int SavedStock(const std::filesystem::path& data, const std::string& support) {
  testsupport::Outcome r = testsupport::RunProgram("--print-profile --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.out;
  size_t at = r.out.find("<_support>" + support + "</_support>");
  if (at == std::string::npos) return -1;
  size_t value = r.out.find("<iValue>", at);
  return value == std::string::npos ? -1 : std::stoi(r.out.substr(value + 8));
}

TEST(SupportsCliTest, ASupportSpentStaysSpentWhenTheGameIsKilledRightAfter) {
  auto dir = testsupport::FreshTempDir("support-kill");
  auto data = dir / "data", trace = dir / "trace.jsonl", script = dir / "script.txt";
  // Level 2 opens without the tutorial; the supports cool down for the first 5 s.
  std::ofstream(script) << "330 click SupportFreezeButton\n";
  testsupport::BackgroundProgram game(
      "--headless --data-dir " + data.string() + " --scene Gameplay --level 2 --frames 10000000" +
          " --script " + script.string() + " --trace " + trace.string(),
      dir / "log.txt");
  ASSERT_TRUE(game.started());
  // Killed the moment the trace tells of the support (each line is flushed as it is written).
  bool spent = false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!spent && std::chrono::steady_clock::now() < until) {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"OnActivedSupport\"") != std::string::npos) spent = true;
    if (spent)
      game.Signal(SIGKILL);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(spent) << "the support was never spent";
  EXPECT_EQ(game.WaitExit(std::chrono::seconds(10)), -1);
  for (const nlohmann::json& j : testsupport::ReadTrace(trace))
    ASSERT_NE(j.value("event", ""), "exit") << "the run ended before the kill";
  EXPECT_EQ(SavedStock(data, "freeze"), 1);
  EXPECT_EQ(SavedStock(data, "shield"), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
