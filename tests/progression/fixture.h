#pragma once
// A clean world, a private data folder and no event subscribers for each test; helpers that
// make a data manager and read its save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"
#include "flow/the_event_manager.h"
#include "progression/player_data_xml.h"
#include "progression/the_data_manager.h"
#include "progression/the_encryption_manager.h"
#include "support/fresh_state.h"

class ProgressionTest : public FreshStateTest {
 protected:
  // A data manager on its own persistent object, as start-up makes it.
  TheDataManager* MakeDataManager() {
    engine::GameObject* obj = engine::World::Get().CreateObject("TheDataManager");
    return obj->AddComponent<TheDataManager>();
  }
  // The profile as played: a data manager with the given levels and mode.
  ThePlayerData& Profile(int level, TheEnumManager::GAME_MODE mode) {
    TheDataManager* data = TheDataManager::Instance();
    if (!data) data = MakeDataManager();
    data->THE_DATA_PLAYER.eGAME_MODE = mode;
    data->THE_DATA_PLAYER.CURRENT_LEVEL(level);
    return data->THE_DATA_PLAYER;
  }
  std::filesystem::path SaveFile() const { return dir_ / TheDataManager::kFileName; }
  std::string SavedXml() const {
    auto text = engine::ReadFileText(SaveFile());
    if (!text) return {};
    auto xml = TheEncryptionManager::DecryptData(*text);
    return xml ? *xml : std::string();
  }
  void WriteSaveFile(const std::string& bytes) const {
    ASSERT_TRUE(engine::WriteFileAtomically(SaveFile(), bytes));
  }
  // Marks the install as already started, so a save file present is the player's own.
  void NotFirstRun() const {
    engine::Settings::SetInt("firsttime", 1);
    engine::Settings::Save();
  }
};

// Counts OnHighScore posts while it lives.
class HighScoreCounter {
 public:
  HighScoreCounter() { TheEventManager::OnHighScore += GameEvent(this, &HighScoreCounter::On); }
  ~HighScoreCounter() { TheEventManager::OnHighScore -= GameEvent(this, &HighScoreCounter::On); }
  void On() { ++count; }
  int count = 0;
};
