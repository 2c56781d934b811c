#pragma once
// The victory popup: advances the level, pays the level's coins, records a new best score and
// counts it all up in real time while the battle stands frozen; then offers the next level,
// the menu, and a rewarded video that pays the coins a second time.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/render.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Victory : public engine::Component {
 public:
  engine::Ref<engine::Button> buContinue, buWatchAds, buMenu;
  engine::Ref<engine::Text> txtLevel, txtScore, txtBest, txtCoinGift;
  engine::Ref<engine::GameObject> m_animatorPopup;  // the panel, popped in again at the end
  engine::Ref<engine::GameObject> objRay;           // the glow shown when the count is done
  engine::Ref<engine::GameObject> objHighscoreIcon;
  int iCoinGift = 0;
  bool bNewHighscore = false;
  int iOldHighscore = 0, iNewHighscore = 0;
  bool bCanClickButton = false;
  engine::Color m_ColorButtonText{1, 1, 1, 1};

  void SetButton(engine::Button* button);
  void HandleX2Giftcoin();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine IeAnimation();
  // Counts a label up in steps, a tick each, while the shown value is below the total.
  engine::Routine IeCount(engine::Ref<engine::Text> text, std::string prefix, int total, int steps,
                          int increment);
  void ButtonLook(bool enabled);
};
