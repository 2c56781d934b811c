#pragma once
// A mode's way to its next boss on the menu's mode card: a pip for each of the five levels of
// the current stretch, lit for those passed; the fifth, the boss's, glows once it is next.
#include <vector>

#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Image;
}

class ModeProgress : public engine::Component {
 public:
  static constexpr int kLevelsToBoss = 5;  // every fifth level ends with a boss

  TheEnumManager::GAME_MODE eMode = TheEnumManager::GAME_MODE::campain;
  std::vector<engine::Ref<engine::Image>> LIST_PIP;  // kLevelsToBoss of them, the boss's last

  // Levels of the current stretch already passed (0 to 4), with the mode's next level.
  static int PassedInStretch(int nextLevel);
  void HandleUpdateInfo();

  void OnEnable() override;
  void OnDisable() override;
};
