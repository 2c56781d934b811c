#pragma once
// The start-up resolution: on a phone, the display's widest mode (the lowest of that width)
// in full screen. On the desktop the game keeps its window and the player's full-screen
// choice (F11), and never switches the monitor's mode.
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/services.h"

class Screen_sp : public engine::Component {
 public:
  // The greatest width, and of that width the smallest height; the first listed of equals.
  static std::optional<engine::Resolution> Pick(const std::vector<engine::Resolution>& modes);

  void Awake() override;
};
