// The battle opened straight from the command line, as a tester or a tool does:
// --scene Gameplay with a level and a mode for that run only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program.h"

namespace {
using nlohmann::json;
using testsupport::Outcome;

std::vector<json> Events(const std::filesystem::path& trace, const std::string& kind) {
  std::vector<json> out;
  for (const json& j : testsupport::ReadTrace(trace))
    if (!j.is_discarded() && j.value("event", "") == kind) out.push_back(j);
  return out;
}

std::string SavedValue(const std::string& xml, const std::string& element) {
  auto at = xml.find("<" + element + ">");
  if (at == std::string::npos) return "";
  at += element.size() + 2;
  return xml.substr(at, xml.find('<', at) - at);
}

TEST(BattleCliTest, ABadLevelOrModeIsRefusedWithOneLine) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c : {Case{"--scene Gameplay --level 0", "--level needs a whole number of 1"},
                        Case{"--scene Gameplay --level -4", "--level needs a whole number of 1"},
                        Case{"--scene Gameplay --level two", "--level needs a whole number"},
                        // Past any level a player reaches, where the level's sums overflow.
                        Case{"--scene Gameplay --level 2147483647", "at most 1000000"},
                        Case{"--scene Gameplay --level 1000001", "at most 1000000"},
                        Case{"--scene Gameplay --mode hard", "--mode must be campain or nightmare"},
                        Case{"--scene Gameplay --mode", "--mode needs a value"}}) {
    Outcome r = testsupport::RunProgram(std::string("--headless --frames 1 ") + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
  }
}

TEST(BattleCliTest, TheLevelAndModeHoldForTheRunAndAreNeverSaved) {
  auto dir = testsupport::FreshTempDir("battle-cli");
  auto trace = dir / "trace.jsonl";
  std::string common = "--headless --data-dir " + (dir / "data").string();
  Outcome r = testsupport::RunProgram(common + " --scene Gameplay --level 12 --mode nightmare " +
                                      "--frames 30 --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;

  auto started = Events(trace, "scene_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["scene"], "Gameplay");
  std::vector<std::string> statuses;
  for (const json& s : Events(trace, "status")) statuses.push_back(s["status"]);
  EXPECT_EQ(statuses, (std::vector<std::string>{"loading", "playing"}));
  std::vector<std::string> posts;
  for (const json& b : Events(trace, "bus")) {
    posts.push_back(b["name"]);
    EXPECT_TRUE(b.contains("time")) << b;
  }
  for (const char* name : {"OnUpdateInfo", "OnStartLevel", "OnLoadLevelDone"})
    EXPECT_NE(std::find(posts.begin(), posts.end(), name), posts.end()) << name;

  Outcome saved = testsupport::RunProgram(common + " --print-profile");
  ASSERT_EQ(saved.code, 0) << saved.out;
  EXPECT_EQ(SavedValue(saved.out, "eGAME_MODE"), "campain");
  EXPECT_EQ(SavedValue(saved.out, "iNightmare_CurrentLevel"), "1");
  EXPECT_EQ(SavedValue(saved.out, "iCampaint_CurrentLevel"), "1");
  std::filesystem::remove_all(dir);
}

TEST(BattleCliTest, AScriptClosesTheTutorialShootsAndPausesTheBattle) {
  auto dir = testsupport::FreshTempDir("battle-script");
  auto trace = dir / "trace.jsonl", script = dir / "script.txt", shot = dir / "shot.png";
  // In the 1280 x 720 picture the archer stands near (300, 545): press in front of it, pull
  // up and to the right, release; then the pause button.
  std::ofstream(script) << "30 click TutorialCloseButton\n"
                           "120 press 420 470\n"
                           "124 move 470 430\n"
                           "128 move 520 390\n"
                           "132 move 560 360\n"
                           "136 release 560 360\n"
                           "170 click PauseButton\n";
  testsupport::Outcome r = testsupport::RunProgram(
      "--headless --data-dir " + (dir / "data").string() + " --scene Gameplay --level 1" +
      " --frames 200 --script " + script.string() + " --trace " + trace.string() +
      " --screenshot " + shot.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> seen;
  for (const json& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    std::string e = j.value("event", "");
    if (e == "popup") seen.push_back("popup:" + j.value("name", ""));
    if (e == "bus" && (j["name"] == "OnHidePopup" || j["name"] == "OnPlayerShot"))
      seen.push_back(j["name"]);
    if (e == "bus" && j["name"] == "OnNewArrow" && j.value("owner", "") == "character")
      seen.push_back("player's arrow");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"popup:tutorial", "OnHidePopup", "OnPlayerShot",
                                            "player's arrow", "popup:pause"}));
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove_all(dir);
}

// The trace names the part the arrow went into. Level 1's first archer holds its bow arm up by
// its face: these shots go into the head past that forearm, and the head is what they name.
TEST(BattleCliTest, AHeadshotNamesTheHeadEvenPastTheBowArm) {
  auto dir = testsupport::FreshTempDir("battle-part");
  int headshots = 0;
  for (int y : {348, 352, 360, 366}) {
    auto trace = dir / ("trace" + std::to_string(y) + ".jsonl");
    auto script = dir / ("script" + std::to_string(y) + ".txt");
    std::ofstream(script) << "5 click TutorialCloseButton\n"
                             "200 press 700 300\n"
                          << "206 move 620 " << (300 + y) / 2 << "\n"
                          << "212 move 540 " << y << "\n"
                          << "230 release 540 " << y << "\n";
    testsupport::Outcome r = testsupport::RunProgram(
        "--headless --data-dir " + (dir / "data").string() + " --scene Gameplay --level 1" +
        " --frames 300 --script " + script.string() + " --trace " + trace.string());
    ASSERT_EQ(r.code, 0) << r.out;
    for (const json& b : Events(trace, "bus")) {
      if (b["name"] != "OnWeaponHitHeadshot") continue;
      ++headshots;
      EXPECT_EQ(b.value("part", ""), "head") << "released at (540, " << y << "): " << b;
    }
  }
  EXPECT_GT(headshots, 0) << "none of the shots went into a head";
  std::filesystem::remove_all(dir);
}

// Level 1 played by a script after the tutorial closes, ending with a shot at frame 200: the
// buttons clicked, the popups shown, the popups hidden and the shots, in the order they came.
std::vector<std::string> PlayLevelOne(
    const char* name, const std::string& between, const std::string& settings = "",
    const std::string& closeTutorial = "5 click TutorialCloseButton\n") {
  auto dir = testsupport::FreshTempDir(name);
  auto trace = dir / "trace.jsonl", script = dir / "script.txt";
  if (!settings.empty()) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << settings;
  }
  std::ofstream(script) << closeTutorial << between
                        << "200 press 700 300\n"
                           "206 move 620 330\n"
                           "212 move 540 360\n"
                           "230 release 540 360\n";
  Outcome r = testsupport::RunProgram("--headless --data-dir " + (dir / "data").string() +
                                      " --scene Gameplay --level 1" + " --frames 260 --script " +
                                      script.string() + " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> seen;
  for (const json& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    std::string e = j.value("event", "");
    if (e == "button_click") seen.push_back(j.value("name", ""));
    if (e == "popup") seen.push_back("popup:" + j.value("name", ""));
    if (e == "bus" && (j["name"] == "OnHidePopup" || j["name"] == "OnPlayerShot"))
      seen.push_back(j["name"]);
  }
  std::filesystem::remove_all(dir);
  return seen;
}

// On the desktop, with no channel to ask whether to quit, Escape pauses the battle and, on the
// pause alone, resumes it.
TEST(BattleCliTest, EscapePausesTheBattleAndResumesIt) {
  EXPECT_EQ(PlayLevelOne("battle-escape", "60 key Escape\n100 key Escape\n"),
            (std::vector<std::string>{"popup:tutorial", "TutorialCloseButton", "OnHidePopup",
                                      "popup:pause", "OnHidePopup", "OnPlayerShot"}));
}

// Escape, or a gamepad's Start, closes the tutorial as its button does; Start pauses the battle
// and resumes it as Escape does.
TEST(BattleCliTest, EscapeOrTheGamepadsStartClosesTheTutorialAndStartPauses) {
  EXPECT_EQ(PlayLevelOne("battle-escape-tutorial", "", "", "5 key Escape\n"),
            (std::vector<std::string>{"popup:tutorial", "OnHidePopup", "OnPlayerShot"}));
  EXPECT_EQ(PlayLevelOne("battle-start", "60 pad Start\n100 pad Start\n", "", "5 pad Start\n"),
            (std::vector<std::string>{"popup:tutorial", "OnHidePopup", "popup:pause", "OnHidePopup",
                                      "OnPlayerShot"}));
}

// A window that loses the focus mid-battle shows the pause, as Escape does, and keeps it up
// when the focus comes back, until the player resumes. Over another popup it adds none.
TEST(BattleCliTest, LosingTheFocusPausesABattleInPlayUntilThePlayerResumes) {
  struct Case {
    const char* what;
    const char* between;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"in play",
       "60 focus out\n90 focus in\n150 click PauseResumeButton\n",
       {"popup:tutorial", "TutorialCloseButton", "OnHidePopup", "popup:pause", "PauseResumeButton",
        "OnHidePopup", "OnPlayerShot"}},
      {"away twice",
       "60 focus out\n70 focus in\n80 focus out\n90 focus in\n"
       "150 click PauseResumeButton\n",
       {"popup:tutorial", "TutorialCloseButton", "OnHidePopup", "popup:pause", "PauseResumeButton",
        "OnHidePopup", "OnPlayerShot"}},
      {"over the tutorial",
       "2 focus out\n4 focus in\n",
       {"popup:tutorial", "TutorialCloseButton", "OnHidePopup", "OnPlayerShot"}},
      {"over the pause",
       "60 click PauseButton\n80 focus out\n90 focus in\n"
       "150 click PauseResumeButton\n",
       {"popup:tutorial", "TutorialCloseButton", "OnHidePopup", "PauseButton", "popup:pause",
        "PauseResumeButton", "OnHidePopup", "OnPlayerShot"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayLevelOne("battle-focus", c.between), c.seen) << c.what;
  // With the setting off the game goes on in the background, and so does the battle.
  EXPECT_EQ(PlayLevelOne("battle-focus-off", "60 focus out\n90 focus in\n",
                         R"({"PauseOnFocusLoss": 0, "firsttime": 1})"),
            (std::vector<std::string>{"popup:tutorial", "TutorialCloseButton", "OnHidePopup",
                                      "OnPlayerShot"}));
}

TEST(BattleCliTest, TheBattleAsksForItsBannerOnOpeningAndForThePauseAdOnPause) {
  auto dir = testsupport::FreshTempDir("battle-ads");
  auto trace = dir / "trace.jsonl", script = dir / "script.txt";
  // A channel's first start asks for the player's consent first; the start-up card ("sf")
  // closes as soon as it is up, out of the way of the clicks.
  std::ofstream(script) << "30 click TiaoKuanAgree\n60 click PauseButton\n";
  std::ofstream(dir / "ad.json") << R"({"closeDelay":0,"autoClose":true})";
  Outcome r = testsupport::RunProgram(
      "--headless --data-dir " + (dir / "data").string() +
      " --channel OPPO --scene Gameplay --level 2 --frames 90 --script " + script.string() +
      " --ad-settings " + (dir / "ad.json").string() + " --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;
  // From the battle's first status on: the native calls and what the battle shows.
  std::vector<std::string> seen;
  bool battle = false;
  for (const json& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    std::string e = j.value("event", "");
    battle = battle || e == "status";
    if (!battle) continue;
    if (e == "java") seen.push_back(j.value("method", ""));
    if (e == "popup") seen.push_back("popup:" + j.value("name", ""));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"closeNativeBanner", "showNativeBanner", "showInterstitialAd",
                                      "popup:pause", "showNativeInterstitialAd"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
