// The consent screen of a channel build, as a player meets it: asked on the first start over
// whatever opens, answered with a click; an agreement is kept for good, a refusal ends the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::Outcome;

const char* kAgree = "Consent/TiaoKuan/Panel/TiaoKuanAgree";
const char* kSandboxAd = "SandboxUI/AdButtons/AdButtonAd";

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

std::optional<json> Element(const json& dump, const std::string& path) {
  if (!dump.is_object()) return std::nullopt;
  for (const json& e : dump["elements"])
    if (e.value("path", "") == path) return e;
  return std::nullopt;
}

bool ShowsConsent(const json& dump) {
  for (const json& e : dump["elements"])
    if (e.value("path", "").rfind("Consent/", 0) == 0) return true;
  return false;
}

// One start of the game on a data folder: the script's lines, then what it left.
struct GameRun {
  Outcome outcome;
  std::vector<json> trace;
  json start, end;   // the interface at frame 10 and at the end
  long frames = -1;  // run before it ended
};

class ConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::FreshTempDir(
        std::string("consent-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  GameRun Start(const std::string& channel, const std::string& lines, int frames = 60) {
    std::ofstream(dir_ / "script.txt") << "10 dump " << (dir_ / "start.json").string() << "\n"
                                       << lines;
    // The start-up ad that follows the agreement closes as soon as it is up.
    std::ofstream(dir_ / "ad.json") << R"({"closeDelay":0,"autoClose":true})";
    GameRun r;
    r.outcome = testsupport::RunProgram(
        "--headless --scene Sandbox --channel " + channel + " --data-dir " +
        (dir_ / "data").string() + " --ad-settings " + (dir_ / "ad.json").string() + " --frames " +
        std::to_string(frames) + " --script " + (dir_ / "script.txt").string() + " --trace " +
        (dir_ / "trace.jsonl").string() + " --dump-ui " + (dir_ / "end.json").string());
    r.trace = testsupport::ReadTrace(dir_ / "trace.jsonl");
    for (const json& j : r.trace)
      if (!j.is_discarded() && j.value("event", "") == "exit") r.frames = j.value("frames", -1L);
    r.start = ReadJson(dir_ / "start.json");
    r.end = ReadJson(dir_ / "end.json");
    return r;
  }
  // The consent lines of a run: "shown", "hidden", "agreed", "declined".
  static std::vector<std::string> Consent(const GameRun& r) {
    std::vector<std::string> seen;
    for (const json& j : r.trace) {
      if (j.is_discarded() || j.value("event", "") != "consent") continue;
      if (j.contains("shown")) seen.push_back(j["shown"].get<bool>() ? "shown" : "hidden");
      if (j.contains("answer")) seen.push_back(j["answer"]);
    }
    return seen;
  }
  // What the settings file holds under "tongyi" (0 when nothing).
  int Stored() {
    json settings = ReadJson(dir_ / "data" / "settings.json");
    return settings.is_object() ? settings.value("tongyi", 0) : 0;
  }

  fs::path dir_;
};
}  // namespace

TEST_F(ConsentTest, AFirstStartAsksOverEverythingAndAnAgreementIsNeverAskedForAgain) {
  GameRun first = Start("OPPO", "20 click TiaoKuanAgree\n");
  ASSERT_EQ(first.outcome.code, 0) << first.outcome.out;
  auto agree = Element(first.start, kAgree);
  ASSERT_TRUE(agree) << first.start.dump(1);
  EXPECT_TRUE((*agree)["interactable"]);
  EXPECT_EQ((*agree)["text"], "同意");
  auto behind = Element(first.start, kSandboxAd);
  ASSERT_TRUE(behind);
  EXPECT_FALSE((*behind)["interactable"]) << "the consent screen lies over the game";
  EXPECT_EQ(Consent(first), (std::vector<std::string>{"shown", "agreed", "hidden"}));
  EXPECT_FALSE(ShowsConsent(first.end));
  EXPECT_TRUE((*Element(first.end, kSandboxAd))["interactable"]);
  EXPECT_EQ(Stored(), 1);

  // Later starts, on any channel, go straight to the game.
  for (const char* channel : {"OPPO", "VIVO"}) {
    SCOPED_TRACE(channel);
    GameRun later = Start(channel, "");
    ASSERT_EQ(later.outcome.code, 0) << later.outcome.out;
    EXPECT_TRUE(Consent(later).empty());
    EXPECT_FALSE(ShowsConsent(later.start));
    EXPECT_TRUE((*Element(later.start, kSandboxAd))["interactable"]);
  }
}

TEST_F(ConsentTest, DecliningEndsTheGameAtOnceWithExitZeroAndAsksAgainNextTime) {
  GameRun declined = Start("HUAWEI", "20 click TiaoKuanDisagree\n", 600);
  EXPECT_EQ(declined.outcome.code, 0) << declined.outcome.out;
  EXPECT_GE(declined.frames, 21);
  EXPECT_LE(declined.frames, 24) << "the game ends on the click, not at --frames";
  EXPECT_EQ(Consent(declined), (std::vector<std::string>{"shown", "declined"}));
  EXPECT_EQ(Stored(), 0);

  GameRun again = Start("HUAWEI", "");
  EXPECT_EQ(Consent(again), (std::vector<std::string>{"shown"}));
  EXPECT_TRUE(Element(again.end, kAgree));
}

// Without a channel (the desktop build) there is no consent to ask for.
TEST_F(ConsentTest, ABuildWithoutAChannelDoesNotAsk) {
  GameRun r = Start("NONE", "");
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  EXPECT_TRUE(Consent(r).empty());
  EXPECT_FALSE(ShowsConsent(r.start));
  EXPECT_EQ(Stored(), 0);
}

// The two links open the pages of the privacy server; with nothing to open them (a headless
// run) the player reads where they go, and the question stays.
TEST_F(ConsentTest, TheLinksOpenTheTermsPagesAndTheQuestionStays) {
  GameRun r = Start("XIAOMI",
                    "20 click TiaoKuanUserAgreement\n"
                    "30 click TiaoKuanPrivacy\n"
                    "40 dump " +
                        (dir_ / "notice.json").string() + "\n");
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  std::vector<std::string> opened;
  for (const json& j : r.trace)
    if (!j.is_discarded() && j.value("event", "") == "open_url") opened.push_back(j["url"]);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://arrowduel.example/privacy/user_agreement_tbrqwz.html",
                        "https://arrowduel.example/privacy/privacy_tbrqwz.html"}));
  bool notice = false;
  json shown = ReadJson(dir_ / "notice.json");
  for (const json& e : shown["elements"])
    notice |= e["text"].get<std::string>().find("privacy_tbrqwz.html") != std::string::npos;
  EXPECT_TRUE(notice) << shown.dump(1);
  EXPECT_EQ(Consent(r), (std::vector<std::string>{"shown"}));
  EXPECT_TRUE((*Element(r.end, kAgree))["interactable"]) << "the notice takes no press";
  EXPECT_EQ(Stored(), 0);
}
