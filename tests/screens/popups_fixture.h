#pragma once
// The battle's popups on a headless screen: a channel without native ads (every completion
// action runs at once), a profile, the sound players and the ad facade, and two scenes that
// each place the battle's popups and count their builds. Buttons are tapped by object name.
#include <filesystem>
#include <map>
#include <string>

#include "ads/ads_fixture.h"
#include "ads/the_ads_manager.h"
#include "content/popups/popups.h"
#include "content/registry.h"
#include "engine/platform/platform.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "progression/catalogue.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "screens/sound_players.h"
#include "screens/the_sound_manager.h"
#include "screens_fixture.h"
#include "test_channel.h"

class PopupsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Editor(R"({"channel":"NONE"})");
    engine::PlatformConfig config;
    config.headless = true;
    platform_ = engine::Platform::Open(config);
    ASSERT_NE(platform_, nullptr);
    platform_->Resize(1280, 720);
    engine::Input::Reset();
    content::RegisterAll();
    // The game's own catalogue: the ad layer's content folder here is the test's.
    CatalogueLoad catalogue =
        LoadCatalogue(std::filesystem::path(ARROWDUEL_CONTENT_DIR) / "catalogue");
    ASSERT_TRUE(catalogue.catalogue) << catalogue.error;
    ASSERT_TRUE(progression::StartPersistentManagers(*catalogue.catalogue));
    StartSoundPlayers();
    StartAdsFacade();
    Start(false);
    listener_ = world().CreateObject("Announcements");
    world().DontDestroyOnLoad(listener_);
    announcements = listener_->AddComponent<PopupAnnouncements>();
    for (const char* scene : {"Menu", "Gameplay"}) {
      std::string name = scene;
      world().RegisterScene(name, [this, name] {
        ++builds[name];
        engine::GameObject* canvas = world().CreateObject("PopupCanvas");
        content::popups::BuildPopupCanvas(*canvas);
        world().CreateObject("Freeze")->AddComponent<FreezeWhilePopups>();
      });
    }
    ASSERT_TRUE(world().LoadSceneNow("Gameplay"));
    Frames(1);
  }
  void TearDown() override {
    engine::Input::Reset();
    AdsTest::TearDown();
  }
  TheUiManager& Ui() { return *TheUiManager::Instance(); }
  ThePlayerData& Profile() { return TheDataManager::Instance()->THE_DATA_PLAYER; }
  // A tap on the middle of the named object, as a player's finger.
  bool Click(const char* name) {
    return TapNamed(name, [this] { Frames(1); });
  }
  std::string TextOf(const char* name) {
    engine::GameObject* obj = world().FindIncludingInactive(name);
    auto* t = obj ? obj->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text() : "<none>";
  }
  bool Shown(const char* name) {
    engine::GameObject* obj = world().Find(name);
    return obj && obj->activeInHierarchy();
  }

  engine::Platform* platform_ = nullptr;
  engine::GameObject* listener_ = nullptr;
  PopupAnnouncements* announcements = nullptr;
  std::map<std::string, int> builds;
};
