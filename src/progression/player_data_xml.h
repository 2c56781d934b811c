#pragma once
// The profile as the XML document of the save file, and back.
#include <optional>
#include <string>
#include <string_view>

#include "progression/the_player_data.h"

namespace progression {

// The document: declaration, root ThePlayerData, the fields in order, then HIGH_SCORE and
// CURRENT_LEVEL.
std::string PlayerDataToXml(const ThePlayerData& data);

struct PlayerDataParse {
  std::optional<ThePlayerData> data;  // none when the document is refused
  std::string error;                  // why, when refused
};

// Reads a document: elements by name in any order, unknown ones ignored. Starts from a new
// profile; HIGH_SCORE and CURRENT_LEVEL go through their setters after the plain fields.
PlayerDataParse PlayerDataFromXml(std::string_view xml);

}  // namespace progression
