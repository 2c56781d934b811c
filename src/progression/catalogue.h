#pragma once
// The item catalogue as read from the content files at start-up.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "progression/iap_manager.h"
#include "progression/info_game.h"
#include "progression/item_data.h"

struct Catalogue {
  std::vector<WeaponData> weapons;
  std::vector<ShieldData> shields;
  std::vector<HatData> hats;
  std::vector<ArmorData> armors;
  std::vector<SupportData> supports;
  std::vector<CharacterData> characters;
  IapManager coinPacks;
  InfoGame info;
  TheEnumManager::MODE mode = TheEnumManager::MODE::Release;
};

struct CatalogueLoad {
  std::optional<Catalogue> catalogue;  // none when a file is refused
  std::string error;                   // one line naming the file and the entry
};

// Reads the catalogue files of a folder (weapons.json, shields.json, hats.json, armors.json,
// supports.json, characters.json, coin_packs.json, game.json). Every member of the item
// enumerations needs exactly one record, and every fighter kind one record whose lists name
// items of the catalogue.
CatalogueLoad LoadCatalogue(const std::filesystem::path& folder);

// The folder of the game's own catalogue, under the content folder.
std::filesystem::path CatalogueFolder();
