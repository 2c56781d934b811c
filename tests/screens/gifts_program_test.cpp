// The gifts of the real program, played from its menu by a script on a channel without native
// ads and on a stand-in channel: each run offers the four gifts from the first again, they are
// paid in turn through the note, and the save file holds every payment.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ads/zeq/zeq_type.h"
#include "progression/player_data_xml.h"
#include "progression/the_data_manager.h"
#include "support/program.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using SUPPORT = TheEnumManager::SUPPORT;
using Stocks4 = std::array<int, 4>;  // supper_arrow, freeze, more_hp, shield

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

// The gift whose card carries the mark in a dump, or 0.
int MarkedGift(const json& dump) {
  int marked = 0;
  if (!dump.is_object()) return -1;
  for (const json& e : dump["elements"])
    for (int k = 1; k <= 4; ++k)
      if (e.value("path", "") == "PopupCanvas/VideoReward/Panel/VideoRewardGift" +
                                     std::to_string(k) + "Button/Note/Tag/Next")
        marked = marked ? -1 : k;
  return marked;
}

class GiftsProgramTest : public ::testing::TestWithParam<ZEQType::Channel> {
 protected:
  void SetUp() override {
    dir_ = testsupport::FreshTempDir("gifts-" + Channel());
    // A short video, and the start-up card out of the way as soon as it is up.
    std::ofstream(dir_ / "ad.json")
        << R"({"loadTime":0.1,"videoLength":0.5,"closeDelay":0,"autoClose":true})";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Channel() const { return std::string(ZEQType::ToString(GetParam())); }

  // One start of the game on the test's data folder, playing the script's lines; answers the
  // trace's note contents in order.
  std::vector<std::string> Run(const std::string& lines, int frames) {
    std::ofstream(dir_ / "script.txt") << lines;
    testsupport::Outcome r = testsupport::RunProgram(
        "--headless --channel " + Channel() + " --data-dir " + (dir_ / "data").string() +
        " --ad-settings " + (dir_ / "ad.json").string() + " --frames " + std::to_string(frames) +
        " --script " + (dir_ / "script.txt").string() + " --trace " +
        (dir_ / "trace.jsonl").string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> notes;
    videos_ = 0;
    for (const json& j : testsupport::ReadTrace(dir_ / "trace.jsonl")) {
      if (j.is_discarded()) continue;
      if (j.value("event", "") == "popup" && j.contains("content"))
        notes.push_back(j.value("content", ""));
      if (j.value("event", "") == "java" && j.value("method", "") == "showRewardVideo") ++videos_;
    }
    return notes;
  }
  // The stocks the save file holds.
  Stocks4 OnDisk() {
    std::string error;
    auto xml = TheDataManager::ReadSaveFileXml((dir_ / "data" / "PlayerData.xml").string(), error);
    EXPECT_TRUE(xml) << error;
    auto parsed = progression::PlayerDataFromXml(xml ? *xml : "");
    EXPECT_TRUE(parsed.data) << parsed.error;
    Stocks4 out{};
    if (!parsed.data) return out;
    int i = 0;
    for (SUPPORT s : {SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp, SUPPORT::shield}) {
      const Support* have = parsed.data->GetSupport(s);
      out[static_cast<size_t>(i++)] = have ? have->iValue : -1;
    }
    return out;
  }
  fs::path Dump(const char* name) { return dir_ / name; }

  fs::path dir_;
  int videos_ = 0;  // rewarded videos the last run asked the native side for
};

TEST_P(GiftsProgramTest, TheMenusGiftsArePaidInTurnAndEveryStartOffersTheFirstAgain) {
  // A channel's first start asks for the player's consent; NONE has no such screen.
  const std::string consent = "15 click TiaoKuanAgree\n";
  Run(consent, 30);
  const Stocks4 start = OnDisk();
  std::vector<std::string> notes =
      Run("40 click MenuTabGiftsButton\n"
          "60 click MenuGiftsButton\n"
          "90 click VideoRewardGift2Button\n"  // not its turn: a video and nothing more
          "140 click VideoRewardGift1Button\n"
          "230 dump " +
              Dump("note.json").string() +
              "\n"
              "240 click NoteOkButton\n"
              "260 click MenuGiftsButton\n"
              "290 click VideoRewardGift2Button\n"
              "380 click NoteOkButton\n"
              "400 click MenuGiftsButton\n"
              "430 dump " +
              Dump("offer.json").string() + "\n",
          440);
  EXPECT_EQ(notes, (std::vector<std::string>{"gift_1", "gift_2"}));
  EXPECT_EQ(videos_, GetParam() == ZEQType::Channel::NONE ? 0 : 3);
  const json note = ReadJson(Dump("note.json"));
  bool thanks = false;
  for (const json& e : note["elements"])
    thanks = thanks || (e.value("path", "") == "PopupCanvas/Note/Panel/Content" &&
                        e.value("text", "") == "恭喜，你获得了奖励！");
  EXPECT_TRUE(thanks) << note.dump();
  EXPECT_EQ(MarkedGift(ReadJson(Dump("offer.json"))), 3);
  EXPECT_EQ(OnDisk(), (Stocks4{start[0] + 2, start[1] + 2, start[2] + 1, start[3]}));

  // The next start offers the first gift again, and pays it again.
  notes =
      Run("20 click MenuTabGiftsButton\n"
          "40 click MenuGiftsButton\n"
          "70 dump " +
              Dump("again.json").string() +
              "\n"
              "80 click VideoRewardGift1Button\n"
              "170 click NoteOkButton\n",
          180);
  EXPECT_EQ(MarkedGift(ReadJson(Dump("again.json"))), 1);
  EXPECT_EQ(notes, std::vector<std::string>{"gift_1"});
  EXPECT_EQ(OnDisk(), (Stocks4{start[0] + 3, start[1] + 3, start[2] + 1, start[3]}));
}

INSTANTIATE_TEST_SUITE_P(Channels, GiftsProgramTest,
                         ::testing::Values(ZEQType::Channel::NONE, ZEQType::Channel::OPPO),
                         [](const auto& info) {
                           return std::string(ZEQType::ToString(info.param));
                         });

}  // namespace
