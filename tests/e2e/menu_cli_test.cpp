// The menu of the real program, as a tester or a tool sees it: a plain start and a script of
// clicks by name, read through the interface dump, the trace and the saved profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/program.h"

namespace {
using nlohmann::json;

// The dumped elements by the last name of their path: their words and whether they click.
struct Shown {
  std::string text;
  bool interactable = false;
};
std::map<std::string, Shown> Elements(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  json d = json::parse(in, nullptr, false);
  std::map<std::string, Shown> out;
  if (d.is_discarded()) return out;
  for (const json& e : d["elements"]) {
    std::string path = e.value("path", "");
    out[path.substr(path.rfind('/') + 1)] = {e.value("text", ""), e.value("interactable", false)};
  }
  return out;
}

TEST(MenuCliTest, APlainStartShowsTheMenuAndItsTabsTurnByClicks) {
  auto dir = testsupport::FreshTempDir("menu-cli");
  auto script = dir / "script.txt", trace = dir / "trace.jsonl";
  std::ofstream(script) << "20 dump " << (dir / "battle.json").string() << "\n"
                        << "30 click MenuTabWeaponButton\n"
                        << "50 dump " << (dir / "weapons.json").string() << "\n"
                        << "60 click MenuTabSupportButton\n"
                        << "80 dump " << (dir / "supports.json").string() << "\n"
                        << "90 click MenuNightmareButton\n"  // not shown here: nothing
                        << "100 click MenuTabBattleButton\n"
                        << "110 click MenuNightmareButton\n";
  testsupport::Outcome r = testsupport::RunProgram(
      "--headless --data-dir " + (dir / "data").string() + " --frames 160 --script " +
      script.string() + " --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;

  auto battle = Elements(dir / "battle.json");
  EXPECT_EQ(battle["CampaignLevelText"].text, "关卡 0");
  EXPECT_EQ(battle["NightmareBestText"].text, "最高 0");
  EXPECT_EQ(battle["CoinText"].text, "200");
  EXPECT_EQ(battle["HpText"].text, "100");
  EXPECT_TRUE(battle["MenuCampaignButton"].interactable);
  EXPECT_TRUE(battle["MenuTabWeaponButton"].interactable);
  EXPECT_FALSE(battle.count("MenuBowsButton"));

  auto weapons = Elements(dir / "weapons.json");
  EXPECT_FALSE(weapons.count("MenuCampaignButton"));
  EXPECT_TRUE(weapons["MenuShieldsButton"].interactable);
  EXPECT_TRUE(weapons.count("HpText"));

  // The archer steps aside, and its strength with it.
  auto supports = Elements(dir / "supports.json");
  EXPECT_FALSE(supports.count("HpText"));
  EXPECT_FALSE(supports.count("MenuShieldsButton"));

  // The nightmare's start button leaves for the battle.
  int menus = 0, battles = 0;
  for (const json& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded() || j.value("event", "") != "scene_started") continue;
    menus += j["scene"] == "Menu";
    battles += j["scene"] == "Gameplay";
  }
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(battles, 1);
  // The mode the player chose is saved once the battle is left (here by the run's end).
  testsupport::Outcome saved =
      testsupport::RunProgram("--print-profile --data-dir " + (dir / "data").string());
  EXPECT_NE(saved.out.find("<eGAME_MODE>nightmare</eGAME_MODE>"), std::string::npos) << saved.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
