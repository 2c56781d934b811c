// Reading a screen as a player does: the script's `dump FILE`, `--dump-ui FILE` at the end,
// and `click` by an object's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "support/program.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::Outcome;

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

// The element of a dump with that path, or none.
std::optional<json> Element(const json& dump, const std::string& path) {
  if (!dump.is_object() || !dump.contains("elements")) return std::nullopt;
  for (const json& e : dump["elements"])
    if (e.value("path", "") == path) return e;
  return std::nullopt;
}

std::vector<std::string> Popups(const fs::path& trace) {
  std::vector<std::string> seen;
  for (const json& j : testsupport::ReadTrace(trace))
    if (!j.is_discarded() && j.value("event", "") == "popup") seen.push_back(j.value("name", ""));
  return seen;
}

// Level 1 on a fresh profile, which opens with the tutorial over the battle.
Outcome PlayLevelOne(const fs::path& dir, const std::string& script,
                     const std::string& extra = "") {
  std::ofstream(dir / "script.txt") << script;
  return testsupport::RunProgram("--headless --data-dir " + (dir / "data").string() +
                                 " --scene Gameplay --level 1 --frames 80 --script " +
                                 (dir / "script.txt").string() + " --trace " +
                                 (dir / "trace.jsonl").string() + extra);
}

const char* kPause = "HUD/PauseButton";
const char* kTutorialClose = "PopupCanvas/Tutorial/Panel/TutorialCloseButton";
const char* kResume = "PopupCanvas/Pause/Panel/PauseResumeButton";
}  // namespace

// What each dump says follows what the screen shows: the tutorial's button takes presses and
// the pause button under it does not; once it is closed, the pause button does.
TEST(DumpTest, DumpsShowWhatTakesPressesAsPopupsComeAndGo) {
  fs::path dir = testsupport::FreshTempDir("dump-popups");
  Outcome r = PlayLevelOne(dir,
                           "5 dump " + (dir / "tutorial.json").string() +
                               "\n"
                               "10 click Tutorial/Panel/TutorialCloseButton\n"
                               "40 dump " +
                               (dir / "battle.json").string() +
                               "\n"
                               "50 click PauseButton\n",
                           " --dump-ui " + (dir / "end.json").string());
  ASSERT_EQ(r.code, 0) << r.out;

  json tutorial = ReadJson(dir / "tutorial.json");
  ASSERT_FALSE(tutorial.is_discarded());
  EXPECT_EQ(tutorial["scene"], "Gameplay");
  EXPECT_EQ(tutorial["screen"], json::array({1280, 720}));
  auto close = Element(tutorial, kTutorialClose);
  ASSERT_TRUE(close) << tutorial.dump(1);
  EXPECT_EQ((*close)["kind"], "button");
  EXPECT_EQ((*close)["text"], "知道了");
  EXPECT_TRUE((*close)["interactable"]);
  auto pause = Element(tutorial, kPause);
  ASSERT_TRUE(pause);
  EXPECT_FALSE((*pause)["interactable"]) << "the tutorial lies over it";
  auto level = Element(tutorial, "HUD/LevelLabel");
  ASSERT_TRUE(level);
  EXPECT_EQ((*level)["kind"], "text");
  EXPECT_EQ((*level)["text"], "关卡 1");
  EXPECT_FALSE((*level)["interactable"]);

  json battle = ReadJson(dir / "battle.json");
  EXPECT_FALSE(Element(battle, kTutorialClose)) << "a hidden popup is not shown";
  ASSERT_TRUE(Element(battle, kPause));
  EXPECT_TRUE((*Element(battle, kPause))["interactable"]);

  // The last frame: the pause popup, its buttons with their labels, the pause button covered.
  json end = ReadJson(dir / "end.json");
  auto resume = Element(end, kResume);
  ASSERT_TRUE(resume) << end.dump(1);
  EXPECT_EQ((*resume)["text"], "继续");
  EXPECT_TRUE((*resume)["interactable"]);
  auto label = Element(end, std::string(kResume) + "/Label");
  ASSERT_TRUE(label);
  EXPECT_TRUE((*label)["interactable"]) << "a press on the label clicks its button";
  EXPECT_FALSE((*Element(end, kPause))["interactable"]);
  EXPECT_EQ(Popups(dir / "trace.jsonl"), (std::vector<std::string>{"tutorial", "pause"}));
  fs::remove_all(dir);
}

// A dump's rectangle is where the player presses: a press and release on its middle, in
// window pixels, clicks the button as the click verb does.
TEST(DumpTest, APressOnTheMiddleOfADumpedRectangleClicksThatButton) {
  fs::path dir = testsupport::FreshTempDir("dump-rect");
  ASSERT_EQ(PlayLevelOne(dir, "10 click TutorialCloseButton\n",
                         " --dump-ui " + (dir / "battle.json").string())
                .code,
            0);
  auto pause = Element(ReadJson(dir / "battle.json"), kPause);
  ASSERT_TRUE(pause);
  const json& rect = (*pause)["rect"];
  ASSERT_EQ(rect.size(), 4u);
  double x = rect[0].get<double>() + rect[2].get<double>() / 2;
  double y = rect[1].get<double>() + rect[3].get<double>() / 2;
  EXPECT_GT(x, 640) << "the pause button stands at the top right";
  EXPECT_LT(y, 360);
  std::ostringstream press;
  press << "10 click TutorialCloseButton\n40 press " << x << " " << y << "\n42 release " << x << " "
        << y << "\n";
  ASSERT_EQ(PlayLevelOne(dir, press.str()).code, 0);
  EXPECT_EQ(Popups(dir / "trace.jsonl"), (std::vector<std::string>{"tutorial", "pause"}));
  fs::remove_all(dir);
}

// `click` takes a name or the end of a path, whole names at a time, or a whole path from the
// top with a leading slash; a path that names nothing shown clicks nothing.
TEST(DumpTest, ClickTakesANameOrAPath) {
  struct Case {
    const char* target;
    bool closes;
  };
  fs::path dir = testsupport::FreshTempDir("dump-click");
  for (const Case& c :
       {Case{"TutorialCloseButton", true}, Case{"Panel/TutorialCloseButton", true},
        Case{"/PopupCanvas/Tutorial/Panel/TutorialCloseButton", true},
        Case{"/Tutorial/Panel/TutorialCloseButton", false},
        Case{"Pause/Panel/TutorialCloseButton", false},
        Case{"utorial/Panel/TutorialCloseButton", false}, Case{"Tutorial/Panel/", false}}) {
    SCOPED_TRACE(c.target);
    Outcome r = PlayLevelOne(dir, std::string("10 click ") + c.target + "\n");
    ASSERT_EQ(r.code, 0) << r.out;
    bool clicked = false;
    for (const json& j : testsupport::ReadTrace(dir / "trace.jsonl"))
      clicked |= j.value("event", "") == "button_click";
    EXPECT_EQ(clicked, c.closes);
    if (!c.closes) {
      EXPECT_NE(r.out.find("to click"), std::string::npos) << r.out;
    }
  }
  fs::remove_all(dir);
}

// A dump that cannot be written is told in one line at the end and fails the run; one that
// would overwrite a file of the run is refused before it starts, as the trace is.
TEST(DumpTest, ADumpThatCannotBeWrittenFailsTheRunAndOneOverAFileOfTheRunIsRefused) {
  fs::path dir = testsupport::FreshTempDir("dump-errors");
  Outcome r = PlayLevelOne(dir, "5 dump " + (dir / "missing" / "d.json").string() + "\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the dump"), std::string::npos) << r.out;

  struct Case {
    std::string script, extra, says;
  };
  std::string trace = (dir / "trace.jsonl").string();
  for (const Case& c :
       {Case{"5 dump " + trace + "\n", "", "is the --trace file"},
        Case{"5 dump " + (dir / "script.txt").string() + "\n", "", "is the --script file"},
        Case{"", " --dump-ui " + trace, "is the --trace file"},
        Case{"", " --dump-ui " + (dir / "missing" / "end.json").string(),
             "cannot write the interface dump"},
        Case{"5 dump\n", "", "dump needs one file name"}}) {
    SCOPED_TRACE(c.says);
    Outcome refused = PlayLevelOne(dir, c.script, c.extra);
    EXPECT_EQ(refused.code, 2) << refused.out;
    EXPECT_NE(refused.out.find(c.says), std::string::npos) << refused.out;
    EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
  }
  // Two dumps of the script into one file: the later one stays.
  fs::path twice = dir / "twice.json";
  ASSERT_EQ(PlayLevelOne(dir, "5 dump " + twice.string() + "\n40 dump " + twice.string() +
                                  "\n10 click TutorialCloseButton\n")
                .code,
            0);
  EXPECT_EQ(ReadJson(twice)["frame"], 41);
  fs::remove_all(dir);
}
