#pragma once
// The battle's pause menu: resume, replay, settings, tutorial, menu. The music stops while it
// is up; resuming starts a new track.
#include "engine/core/object.h"

namespace engine {
class Button;
}

class Pause : public engine::Component {
 public:
  engine::Ref<engine::Button> buBack, buMenu, buSetting, buReplay, buTutorial;

  void SetButton(engine::Button* button);

  void Awake() override;
  void OnEnable() override;
};
