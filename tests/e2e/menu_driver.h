#pragma once
// Plays the menu as a player does, headless: taps its buttons by name, waits for the popups and
// scene changes in frames, and reads the profile the game saved. The ad layer runs on the
// channel NONE, where a requested video counts as watched at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_driver.h"
#include "screens/menu/main_code_menu.h"
#include "screens/popups/victory.h"

class MenuDriver : public BattleDriver {
 protected:
  void SetUp() override {
    BattleDriver::SetUp();
    StartAdLayer(ZEQType::Channel::NONE);
  }
  void TearDown() override {
    BattleDriver::TearDown();
    StopAdLayer();
  }

  // The menu as a plain start opens it, after its first frames.
  void OpenMenu() {
    ASSERT_TRUE(world().LoadSceneNow("Menu"));
    Frames(10);
    ASSERT_NE(MainCode_Menu::Instance(), nullptr);
  }
  static MainCode_Menu& Menu() { return *MainCode_Menu::Instance(); }
  static ThePlayerData& Profile() { return TheDataManager::Instance()->THE_DATA_PLAYER; }
  void PressKey(engine::KeyCode key) {
    engine::Input::PushKey(key, true);
    Frames(1);
    engine::Input::PushKey(key, false);
    Frames(1);
  }
  // The profile as the save file has it now.
  static std::optional<ThePlayerData> Saved() {
    return TheDataManager::Instance()->DeserialzerPlayerData();
  }
  // The same, as a test failure when there is none.
  static ThePlayerData Disk() {
    std::optional<ThePlayerData> saved = Saved();
    EXPECT_TRUE(saved) << "no profile on disk";
    return saved.value_or(ThePlayerData());
  }
  // Frames until the victory popup has counted up its coins and takes taps (ten seconds).
  bool UntilTheVictoryCounted() {
    return FramesUntil(
        [] {
          engine::GameObject* win = engine::World::Get().Find("Win");
          auto* v = win ? win->GetComponent<Victory>() : nullptr;
          return v && v->bCanClickButton;
        },
        10 * 60);
  }

  static engine::GameObject* Shown(const std::string& name) {
    return engine::World::Get().Find(name);
  }
  // A tap on the middle of the named object, as a finger; false when none is on the screen.
  bool Click(const std::string& name) {
    engine::GameObject* obj = Shown(name);
    std::optional<engine::ScreenRect> rect = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
    if (!rect) {
      ADD_FAILURE() << "no " << name << " on the screen to tap";
      return false;
    }
    Tap(rect->center());
    return true;
  }
  // The text of a label shown on the screen, or a note that there is none.
  static std::string Label(const std::string& name) {
    engine::GameObject* obj = Shown(name);
    auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no " + name + " shown>";
  }
  // Frames until that scene is in and its curtain has lifted (three seconds at most).
  bool UntilScene(const std::string& scene) {
    return FramesUntil(
        [&] {
          return engine::World::Get().activeScene() == scene &&
                 (scene == "Menu" ? MainCode_Menu::Instance() != nullptr
                                  : MainCode_Gameplay::Instance() != nullptr) &&
                 !Showing(POP_UP::loading);
        },
        180);
  }
};
