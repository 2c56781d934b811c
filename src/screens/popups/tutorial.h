#pragma once
// How to aim and shoot, shown on the first level and from the pause menu.
#include "engine/core/object.h"

namespace engine {
class Button;
}

class Tutorial : public engine::Component {
 public:
  engine::Ref<engine::Button> buClose;

  void SetButton(engine::Button* button);
  void Awake() override;
};
