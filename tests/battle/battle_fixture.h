#pragma once
// The battle scene as the program opens it: the game's content and persistent managers, a
// profile at a given level and mode, and the "Gameplay" scene, run headless frame by frame.
#include <string>

#include "battle/main_code_gameplay.h"
#include "battle/the_level.h"
#include "content/registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform_fixture.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "screens/the_ui_manager.h"

class BattleTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterAll();
    ASSERT_TRUE(progression::StartPersistentManagers());
  }
  ThePlayerData& Profile() { return TheDataManager::Instance()->THE_DATA_PLAYER; }
  // Opens the battle at a level of a mode and runs its first frame.
  void OpenBattle(int level, TheEnumManager::GAME_MODE mode = TheEnumManager::GAME_MODE::campain) {
    Profile().eGAME_MODE = mode;
    Profile().CURRENT_LEVEL(level);
    ASSERT_TRUE(world().LoadSceneNow("Gameplay"));
    Frames(1);
    ASSERT_NE(MainCode_Gameplay::Instance(), nullptr);
  }
  MainCode_Gameplay& Game() { return *MainCode_Gameplay::Instance(); }
  // The scene's popups as bare objects, one per popup value, each switched off.
  static void BarePopups() {
    engine::World::Get().RegisterTemplate("Popups/Gameplay", [](engine::GameObject& root) {
      auto* ui = root.AddComponent<TheUiManager>();
      for (TheUiManager::POP_UP p : engine::AllMembers<TheUiManager::POP_UP>()) {
        engine::GameObject* obj = engine::World::Get().CreateObject(
            std::string(engine::MemberName(p)), &root.transform());
        obj->SetActive(false);
        ui->LIST_POP_UP.push_back({p, obj});
      }
    });
  }
  static bool Showing(TheUiManager::POP_UP p) {
    return TheUiManager::Instance() && TheUiManager::Instance()->isShowing(p);
  }
  std::string Label(const char* object) {
    engine::GameObject* obj = world().FindIncludingInactive(object);
    auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string("<no ") + object + ">";
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};
