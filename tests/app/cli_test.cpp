// The program as a player or a tool starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program.h"

namespace {
using testsupport::Outcome;

Outcome Start(const std::string& args) { return testsupport::RunProgram(args); }

std::filesystem::path TempDir(const char* name) {
  return testsupport::FreshTempDir(std::string("cli-") + name);
}
}  // namespace

TEST(CliTest, HeadlessRunOfAFixedNumberOfFramesExitsCleanly) {
  auto dir = TempDir("frames");
  auto trace = dir / "trace.jsonl";
  Outcome r =
      Start("--headless --frames 120 --data-dir " + dir.string() + " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  auto lines = testsupport::ReadTrace(trace);
  ASSERT_FALSE(lines.empty());
  const nlohmann::json& json = lines.back();
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["event"], "exit");
  EXPECT_EQ(json["frames"], 120);
  std::filesystem::remove_all(dir);
}

TEST(CliTest, HelpListsTheOptions) {
  Outcome r = Start("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* opt : {"--data-dir", "--seed", "--headless", "--frames", "--scene", "--trace"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(CliTest, BadOptionsPrintOneLineAndExitTwo) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c :
       {Case{"--bogus", "unknown option '--bogus'"},
        Case{"--frames ten", "--frames needs a whole number"},
        Case{"--frames -3", "--frames needs a whole number"},
        Case{"--seed", "--seed needs a value"}, Case{"--scene Shop", "--scene must be"},
        Case{"--headless=1", "--headless takes no value"}}) {
    Outcome r = Start(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
  }
}

TEST(CliTest, UnknownChannelIsRefusedWithOneClearLine) {
  Outcome r = Start("--headless --frames 1 --channel NOKIA");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("--channel must be OPPO, VIVO"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(CliTest, ChannelRunTracesItsUnitRegistrations) {
  auto dir = TempDir("channel");
  auto trace = dir / "trace.jsonl";
  Outcome r = Start("--headless --frames 120 --channel VIVO --data-dir " + dir.string() +
                    " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  bool initVideo = false, ready = false;
  for (const auto& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    if (j.value("event", "") == "java" && j.value("method", "") == "initRewardVideo") {
      initVideo = true;
      EXPECT_TRUE(j["args"][2].is_number_integer()) << j.dump();
    }
    if (j.value("event", "") == "report" && j.value("method", "") == "onAdReady") ready = true;
  }
  EXPECT_TRUE(initVideo);
  EXPECT_TRUE(ready);
  std::filesystem::remove_all(dir);
}

TEST(CliTest, BadAdSettingsFileIsRefused) {
  auto dir = TempDir("adsettings");
  std::ofstream(dir / "s.json") << R"({"fillRate":"lots"})";
  Outcome r =
      Start("--headless --frames 1 --channel OPPO --ad-settings " + (dir / "s.json").string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("fillRate"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(CliTest, SandboxAdButtonPlaysARewardedVideoToItsEnd) {
  auto dir = TempDir("video");
  auto trace = dir / "trace.jsonl";
  std::ofstream(dir / "ad.json") << R"({"loadTime":0.2,"videoLength":1,"autoClose":true})";
  std::ofstream(dir / "script.txt") << "40 click AdButtonAd\n";
  Outcome r = Start("--headless --frames 240 --scene Sandbox --channel VIVO --data-dir " +
                    dir.string() + " --ad-settings " + (dir / "ad.json").string() + " --script " +
                    (dir / "script.txt").string() + " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> seen;
  for (const auto& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    std::string m = j.value("method", "");
    if (m == "showRewardVideo" || m == "onAdComplete" || m == "onAdClose") seen.push_back(m);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"showRewardVideo", "onAdComplete", "onAdClose"}));
  std::filesystem::remove_all(dir);
}

TEST(CliTest, APlainStartOpensTheSandboxWhileThereIsNoMenu) {
  auto dir = TempDir("first-scene");
  auto trace = dir / "trace.jsonl";
  auto scenes = [&](const std::string& extra) {
    Outcome r = Start("--headless --frames 5 --data-dir " + dir.string() + " --trace " +
                      trace.string() + extra);
    EXPECT_EQ(r.code, 0) << r.out;
    std::string found;
    for (const auto& json : testsupport::ReadTrace(trace))
      if (!json.is_discarded() && json["event"] == "scene_started") found = json["scene"];
    return found;
  };
  EXPECT_EQ(scenes(""), "Sandbox");
  EXPECT_EQ(scenes(" --scene Menu"), "");  // asked for by name: no stand-in
  std::filesystem::remove_all(dir);
}
