// The game's links on a machine with no desktop to open them on (a headless run): the
// trace names each address, and the player reads a short notice instead of nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
}  // namespace

TEST(LinksTest, ALinkWithNothingToOpenItShowsANoticeAndTracesTheAddress) {
  struct Case {
    const char* button;
    const char* url;
    const char* notice;  // what the notice says, besides where
  };
  fs::path dir = testsupport::FreshTempDir("links");
  for (const Case& c :
       {Case{"SettingMoreButton", "https://arrowduel.example/games", "无法打开浏览器"},
        Case{"SettingLikeButton", "https://arrowduel.example/rate", "无法打开浏览器"},
        Case{"SettingReportButton",
             "mailto:report@arrowduel.example?subject=", "无法打开邮件程序"}}) {
    SCOPED_TRACE(c.button);
    fs::path script = dir / "script.txt", trace = dir / "trace.jsonl", dump = dir / "dump.json";
    std::ofstream(script) << "5 click TutorialCloseButton\n"
                             "30 click PauseButton\n"
                             "60 click PauseSettingsButton\n"
                             "90 click "
                          << c.button << "\n100 dump " << dump.string() << "\n";
    testsupport::Outcome r =
        testsupport::RunProgram("--headless --data-dir " + (dir / "data").string() +
                                " --scene Gameplay --level 1 --frames 110 --script " +
                                script.string() + " --trace " + trace.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> opened;
    for (const json& j : testsupport::ReadTrace(trace))
      if (!j.is_discarded() && j.value("event", "") == "open_url") opened.push_back(j["url"]);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind(c.url, 0), 0u) << opened[0];

    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    json shown = json::parse(text.str(), nullptr, false);
    std::string notice;
    for (const json& e : shown["elements"])
      if (e["text"].get<std::string>().find(c.notice) != std::string::npos) notice = e["text"];
    EXPECT_NE(notice, "") << shown.dump(1);
    // It says where the link goes: the page, or the address to write to.
    std::string where = std::string(c.url).rfind("mailto:", 0) == 0 ? "report@arrowduel.example"
                                                                    : std::string(c.url);
    EXPECT_NE(notice.find(where), std::string::npos) << notice;
    EXPECT_EQ(notice.find("subject"), std::string::npos) << notice;
  }
  fs::remove_all(dir);
}
