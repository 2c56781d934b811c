#pragma once
// A clean world, a private data folder and no event subscribers for each test; helpers that
// make a data manager and read its save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"
#include "flow/the_event_manager.h"
#include "progression/player_data_xml.h"
#include "progression/the_data_manager.h"
#include "progression/the_encryption_manager.h"

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Clear();
    TheEventManager::ClearAllForTests();
    dir_ = std::filesystem::temp_directory_path() /
           ("arrowduel-progression-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Paths::dataDir(dir_);
    engine::Random::Seed(7);
  }
  void TearDown() override {
    engine::World::Get().Clear();
    TheEventManager::ClearAllForTests();
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(dir_);
  }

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

  std::filesystem::path dir_;
};

// Counts OnHighScore posts while it lives.
class HighScoreCounter {
 public:
  HighScoreCounter() { TheEventManager::OnHighScore += GameEvent(this, &HighScoreCounter::On); }
  ~HighScoreCounter() { TheEventManager::OnHighScore -= GameEvent(this, &HighScoreCounter::On); }
  void On() { ++count; }
  int count = 0;
};
