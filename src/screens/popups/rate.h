#pragma once
// The rating request: asks whether the player enjoys the game, then either for a store rating
// or for feedback by mail. Starts from the first question each time it is shown.
#include "engine/core/named_enum.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace rate_names {
#define ARROWDUEL_RATE_TYLE_MEMBERS(X) \
  X(EnjoyingThisGame) X(WouldYouMindGivingUsSomeFeedback) X(HowAboutARating)
NAMED_ENUM(TYLE, ARROWDUEL_RATE_TYLE_MEMBERS)
}  // namespace rate_names

class Rate : public engine::Component {
 public:
  using TYLE = rate_names::TYLE;

  TYLE eTyle = TYLE::EnjoyingThisGame;
  engine::Ref<engine::Button> buYes, buNot;
  engine::Ref<engine::Text> txtContent;

  void ButtonYes();
  void ButtonNot();
  // The question of the current state and the labels of its two answers.
  void ShowText();

  void Awake() override;
  void OnEnable() override;

 private:
  void Close();
};
