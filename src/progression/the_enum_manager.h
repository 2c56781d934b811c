#pragma once
// The game's shared enumerations. Their text form (save file, logs) is the member name.
#include <optional>
#include <string_view>

namespace TheEnumManager {

enum class SUPPORT : int { supper_arrow = 0, freeze = 1, more_hp = 2, shield = 3 };

std::string_view ToString(SUPPORT v);
std::optional<SUPPORT> SupportFromString(std::string_view name);

}  // namespace TheEnumManager
