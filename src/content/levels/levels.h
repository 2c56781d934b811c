#pragma once
// The level templates: "Levels/Level_Defaul", the generated level, and one "Levels/Level_N"
// for every designed campaign level, whose enemies are inactive children listed in
// LIST_ENEMY in order of arrival. A campaign level without a template of its own, and every
// nightmare level, is the generated one.
#include <string>
#include <vector>

#include "content/levels/level_design.h"

namespace content {

namespace levels {
inline constexpr const char* kDefaultLevel = "Levels/Level_Defaul";
}  // namespace levels

// "Levels/Level_" followed by the number.
std::string LevelPath(int level);
// Registers the generated level and the designed levels of the content folder's levels file.
// A refused file (see ParseLevelDesigns) answers false with the reason in refused; then only
// the generated level is registered.
bool RegisterLevels(std::string* refused = nullptr);
// Registers the generated level and the given designed levels.
void RegisterLevels(const std::vector<levels::LevelDesign>& designs);

}  // namespace content
