#pragma once
// The settings: music and sound on or off, the bug report, the links of the game, the menu.
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class Setting : public engine::Component {
 public:
  engine::Ref<engine::Button> buBack, buMenu, buMusic, buSound, buFacebook, buLikeUs, buReport,
      buAbout, buMoregame;
  // Starts the game afresh, once the notice it opens is confirmed.
  engine::Ref<engine::Button> buReset;
  engine::Color m_ColorOfAudioText{1, 1, 1, 1};
  engine::Sprite* _sprMusicOn = nullptr;  // the two audio buttons' pictures while on
  engine::Sprite* _sprSoundOn = nullptr;

  void SetButton(engine::Button* button);
  // Shows each of the two audio buttons as on or off.
  void Init();

  void Awake() override;
  void OnEnable() override;
};
