#pragma once
// The popups on a headless screen as a run starts them: the game's content, the persistent
// managers, the ad layer on a channel (NONE completes every video at once; a stand-in channel
// plays each one and reports it), the channel adapter on the reports' object and the start-up
// request. "Menu" and "Gameplay" each place the popup canvas. Buttons are tapped by name, and
// the profile is read back from the file on disk.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/the_ads_manager.h"
#include "content/popups/popups.h"
#include "content/registry.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "progression/player_data_xml.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "screens/sound_players.h"
#include "screens_fixture.h"
#include "test_channel.h"

class RewardsTest : public ScreensTest, public ::testing::WithParamInterface<ZEQType::Channel> {
 protected:
  using Channel = ZEQType::Channel;
  using SUPPORT = TheEnumManager::SUPPORT;

  void SetUp() override {
    ScreensTest::SetUp();
    engine::PlatformConfig config;
    config.headless = true;
    ASSERT_NE(engine::Platform::Open(config), nullptr);
    engine::Platform::Get()->Resize(1280, 720);
    engine::Input::Reset();
    content::RegisterAll();
    ASSERT_TRUE(progression::StartPersistentManagers());
    StartSoundPlayers();
    StartAdsFacade();
    testchannel::Start(GetParam());
    for (const char* scene : {"Menu", "Gameplay"})
      world().RegisterScene(scene, [this] {
        content::popups::BuildPopupCanvas(*world().CreateObject("PopupCanvas"));
        world().CreateObject("Freeze")->AddComponent<FreezeWhilePopups>();
      });
    ASSERT_TRUE(world().LoadSceneNow("Menu"));
    Seconds(0.5f);  // the channel's units have loaded
  }
  void TearDown() override {
    engine::Input::Reset();
    ScreensTest::TearDown();
    testchannel::Stop();
  }

  TheUiManager& Ui() { return *TheUiManager::Instance(); }
  ThePlayerData& Profile() { return TheDataManager::Instance()->THE_DATA_PLAYER; }
  bool Showing(POP_UP p) { return TheUiManager::Instance() && Ui().isShowing(p); }
  bool Click(const std::string& name) {
    return TapNamed(name, [this] { Frames(1); });
  }
  template <class F>
  bool SecondsUntil(F done, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f) && !done(); ++i) Frames(1);
    return done();
  }
  // A rewarded video started by a button: on NONE it completes at once; a stand-in plays it
  // for its length first.
  void UntilTheVideoIsOver() {
    if (GetParam() == Channel::NONE) return Frames(2);
    auto* channel = ZEQAdManager::DesktopChannel::Current();
    ASSERT_NE(channel, nullptr);
    Frames(1);
    ASSERT_TRUE(channel->card() && channel->card()->kind == "video") << "no video plays";
    EXPECT_FALSE(channel->card()->completed);
    Seconds(0.7f);
    EXPECT_FALSE(channel->card()) << "the video closed";
  }

  // The profile as the save file holds it.
  ThePlayerData OnDisk() {
    std::string error;
    auto xml =
        TheDataManager::ReadSaveFileXml(TheDataManager::Instance()->PATH_OF_PLAYER_DATA_XML, error);
    EXPECT_TRUE(xml) << error;
    if (!xml) return {};
    auto parsed = progression::PlayerDataFromXml(*xml);
    EXPECT_TRUE(parsed.data) << parsed.error;
    return parsed.data ? *parsed.data : ThePlayerData{};
  }
  static int Stock(const ThePlayerData& p, SUPPORT s) {
    const Support* have = p.GetSupport(s);
    return have ? have->iValue : -1;
  }
  // The four stocks, in the order supper_arrow, freeze, more_hp, shield.
  static std::array<int, 4> Stocks(const ThePlayerData& p) {
    return {Stock(p, SUPPORT::supper_arrow), Stock(p, SUPPORT::freeze), Stock(p, SUPPORT::more_hp),
            Stock(p, SUPPORT::shield)};
  }
};

inline std::string ChannelName(const ::testing::TestParamInfo<ZEQType::Channel>& info) {
  return testchannel::Name(info.param);
}
