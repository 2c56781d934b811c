#include "progression/the_data_manager.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/storage.h"
#include "flow/game_math.h"
#include "progression/item_data.h"
#include "progression/player_data_xml.h"
#include "progression/the_encryption_manager.h"

using engine::Log;
using engine::Str;

namespace {
constexpr const char* kFirstTimeKey = "firsttime";

// What the balance rules read while a data manager lives.
GameMath::Progress LiveProgress() {
  TheDataManager* data = TheDataManager::Instance();
  if (!data) return {};
  return {data->THE_DATA_PLAYER.CURRENT_LEVEL(), data->THE_DATA_PLAYER.eGAME_MODE};
}
}  // namespace

void TheDataManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  GameMath::ReadProgressFrom(&LiveProgress);
  Init();
}

void TheDataManager::OnDestroy() {
  if (!IsInstance(this)) return;
  SaveDataPlayer();
  GameMath::ReadProgressFrom(nullptr);
  ReleaseInstance(this);
}

void TheDataManager::Init() {
  _storedProgress.reset();
  THE_DATA_PLAYER = ThePlayerData();
  PATH_OF_PLAYER_DATA_XML = engine::Paths::dataFolder().string() + "/" + kFileName;
  LoadDataPlayer();
}

bool TheDataManager::IsFirstStart() {
  using engine::Settings;
  // A "firsttime" that holds no whole number reads as whichever default it is asked with.
  bool wrongType = Settings::HasKey(kFirstTimeKey) && Settings::GetInt(kFirstTimeKey, 0) == 0 &&
                   Settings::GetInt(kFirstTimeKey, 1) == 1;
  // The store has kept a damaged file aside itself.
  bool damaged = Settings::fileState() == engine::SettingsFile::damaged;
  if (!damaged && !wrongType) {
    if (Settings::GetInt(kFirstTimeKey, 0) != 0) return false;
    Settings::SetInt(kFirstTimeKey, 1);
    Settings::Save();
    return true;
  }
  // The install has started before, so the save is the player's own and stays.
  std::string kept;
  if (wrongType) {
    std::optional<std::filesystem::path> copy = engine::KeepAside(Settings::filePath());
    kept = copy ? "; kept a copy as " + copy->string() : "; no copy was kept";
  }
  Settings::SetInt(kFirstTimeKey, 1);
  bool rebuilt = Settings::Save();
  if (rebuilt) Settings::Reload();  // read back whole
  Log::Warning(Str("SERIALZER: the settings file is damaged",
                   wrongType ? " (\"firsttime\" holds no whole number)" : "", kept,
                   "; not a first start, so the save file stays; the settings are ",
                   rebuilt ? "rebuilt" : "not rebuilt"));
  return false;
}

void TheDataManager::LoadDataPlayer() {
  // A fresh install never inherits a save file left by an earlier one.
  if (IsFirstStart()) {
    std::error_code ec;
    if (std::filesystem::exists(PATH_OF_PLAYER_DATA_XML, ec))
      std::filesystem::remove(PATH_OF_PLAYER_DATA_XML, ec);
  }
  Log::Debug(Str("SERIALZER: PATH ", PATH_OF_PLAYER_DATA_XML));
  THE_DATA_PLAYER = ThePlayerData();
  std::error_code ec;
  if (!std::filesystem::exists(PATH_OF_PLAYER_DATA_XML, ec)) {
    SaveDataPlayer();
  } else if (std::optional<ThePlayerData> loaded = DeserialzerPlayerData()) {
    THE_DATA_PLAYER = std::move(*loaded);
  } else {
    // The next save writes the new profile over it: keep what the player had.
    std::optional<std::filesystem::path> kept = engine::KeepAside(PATH_OF_PLAYER_DATA_XML);
    if (kept)
      Log::Warning(Str("SERIALZER: the save file could not be read; kept a copy as ",
                       kept->string(), "; playing a new profile"));
    else
      Log::Error(
          Str("SERIALZER: the save file could not be read nor kept aside; playing a new "
              "profile, whose next save replaces ",
              PATH_OF_PLAYER_DATA_XML));
  }
}

std::optional<std::string> TheDataManager::ReadSaveFileXml(const std::string& path,
                                                           std::string& error) {
  std::optional<std::string> text = engine::ReadFileText(path);
  if (!text) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // Read as text: a byte-order mark left by an editor is no part of the Base64.
  std::string_view base64 = *text;
  if (base64.starts_with("\xEF\xBB\xBF")) base64.remove_prefix(3);
  std::string why;
  std::optional<std::string> xml = TheEncryptionManager::DecryptData(base64, &why);
  if (!xml) error = path + ": " + why;
  return xml;
}

std::optional<ThePlayerData> TheDataManager::DeserialzerPlayerData() {
  std::error_code ec;
  if (!std::filesystem::exists(PATH_OF_PLAYER_DATA_XML, ec)) {
    Log::Debug("SERIALZER: NO FILE EXITS");
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> xml = ReadSaveFileXml(PATH_OF_PLAYER_DATA_XML, error);
  if (!xml) {
    Log::Error(Str("SERIALZER: cannot load the profile: ", error));
    return std::nullopt;
  }
  progression::PlayerDataParse parsed = progression::PlayerDataFromXml(*xml);
  if (!parsed.data) {
    Log::Error(
        Str("SERIALZER: cannot load the profile: ", PATH_OF_PLAYER_DATA_XML, ": ", parsed.error));
    return std::nullopt;
  }
  Log::Debug("SERIALZER: GET PLAYER DATA DONE!");
  return std::move(parsed.data);
}

void TheDataManager::OverrideForRun(std::optional<int> level,
                                    std::optional<TheEnumManager::GAME_MODE> mode) {
  if (!level && !mode) return;
  ThePlayerData& p = THE_DATA_PLAYER;
  if (!_storedProgress)
    _storedProgress =
        StoredProgress{p.eGAME_MODE, p.iCampaint_CurrentLevel, p.iNightmare_CurrentLevel};
  if (mode) p.eGAME_MODE = *mode;
  if (level) p.CURRENT_LEVEL(*level);
}

bool TheDataManager::SaveDataPlayer() {
  if (PATH_OF_PLAYER_DATA_XML.empty()) return false;
  std::string xml;
  if (_storedProgress) {
    ThePlayerData stored = THE_DATA_PLAYER;
    stored.eGAME_MODE = _storedProgress->mode;
    stored.iCampaint_CurrentLevel = _storedProgress->campaignLevel;
    stored.iNightmare_CurrentLevel = _storedProgress->nightmareLevel;
    xml = progression::PlayerDataToXml(stored);
  } else {
    xml = progression::PlayerDataToXml(THE_DATA_PLAYER);
  }
  Log::Debug("SERIALZER: SAVE DONE!!!!");
  std::string text = TheEncryptionManager::EncryptData(xml);
  if (text.empty()) {
    Log::Error("SERIALZER: the profile could not be encrypted; the old file stays");
    return false;
  }
  // A file that already holds this profile stays as it is: a save with nothing new (leaving a
  // battle just won, the stored defaults at start) neither writes nor waits for the disk.
  if (engine::ReadWholeFile(PATH_OF_PLAYER_DATA_XML).text == text) return true;
  // Written beside the old file and renamed over it, so a crash mid-save keeps the old one.
  if (!engine::WriteFileAtomically(PATH_OF_PLAYER_DATA_XML, text)) {
    Log::Error(Str("SERIALZER: the profile could not be written to ", PATH_OF_PLAYER_DATA_XML));
    return false;
  }
  return true;
}

bool TheDataManager::SetSupportValue(const SupportData& support, int value) {
  support.SetValue(THE_DATA_PLAYER, value);
  return SaveDataPlayer();
}

void TheDataManager::ResetGame() {
  engine::Settings::DeleteAll();
  engine::Settings::Save();
  std::error_code ec;
  std::filesystem::remove(PATH_OF_PLAYER_DATA_XML, ec);
  Init();
  engine::World& world = engine::World::Get();
  if (world.HasScene("Menu")) world.LoadScene("Menu");
}
