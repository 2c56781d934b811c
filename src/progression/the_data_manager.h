#pragma once
// Owns the live profile for the whole run: loads it when created, saves it on request and
// when destroyed at the end of the run.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "progression/iap_manager.h"
#include "progression/info_game.h"
#include "progression/the_player_data.h"

struct SupportData;

class TheDataManager : public engine::Component, public engine::SingleInstance<TheDataManager> {
 public:
  static constexpr const char* kFileName = "PlayerData.xml";

  TheEnumManager::MODE eMode = TheEnumManager::MODE::Release;
  InfoGame GAME_INFO;
  ThePlayerData THE_DATA_PLAYER;
  std::string PATH_OF_PLAYER_DATA_XML;
  IapManager m_IapMananger;

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void LoadDataPlayer();
  // A level and mode given for this run only (--level, --mode): the live profile plays them,
  // while every save writes the mode and levels the profile had before. Init ends it.
  void OverrideForRun(std::optional<int> level, std::optional<TheEnumManager::GAME_MODE> mode);
  // An install's first start: its settings file has no "firsttime", or one that reads 0. A
  // damaged settings file is none (it is kept aside and rebuilt), so the save stays.
  bool IsFirstStart();
  // The profile in the save file; none when there is no file or it cannot be read (the
  // reason is logged).
  std::optional<ThePlayerData> DeserialzerPlayerData();
  // Answers whether the file was written; a failed write leaves the old file as it was.
  bool SaveDataPlayer();
  // Erases all progress and settings and goes back to the menu.
  void ResetGame();

  // Changes to the live profile that are saved at once: an item bought or equipped, a
  // support's stock. Each answers whether the profile was saved; a weapon cannot be taken
  // off, so that changes and saves nothing.
  template <class Item>
  bool SetItemActived(const Item& item, bool value) {
    item.ACTIVED(THE_DATA_PLAYER, value);
    return SaveDataPlayer();
  }
  template <class Item>
  bool SetItemCurrent(const Item& item, bool value) {
    return item.IS_CURRENT(THE_DATA_PLAYER, value) && SaveDataPlayer();
  }
  bool SetSupportValue(const SupportData& support, int value);

  // Reads and decrypts a save file without touching anything: the document, or none with
  // the reason.
  static std::optional<std::string> ReadSaveFileXml(const std::string& path, std::string& error);

 private:
  struct StoredProgress {
    TheEnumManager::GAME_MODE mode;
    int campaignLevel, nightmareLevel;
  };
  std::optional<StoredProgress> _storedProgress;  // set while a run's override plays
};
