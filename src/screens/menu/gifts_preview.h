#pragma once
// The gifts' tab of the menu: the four gifts of the rewarded-video offer as cards, the next one
// marked, those taken in this run ticked, as the offer itself counts them.
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Image;
}

class GiftsPreview : public engine::Component {
 public:
  struct Card {
    engine::Ref<engine::Image> imaCard;
    engine::Ref<engine::GameObject> objNext, objTaken;
  };
  std::vector<Card> LIST_CARD;  // gift 1 first

  void HandleUpdateInfo();

  void OnEnable() override;
  void OnDisable() override;
};
