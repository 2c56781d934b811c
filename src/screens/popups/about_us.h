#pragma once
// The about page: the game's logo, address and contact mail, its store-rating and more-games
// links.
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class AboutUs : public engine::Component {
 public:
  engine::Ref<engine::Button> buBack, buLikeUs, buMoregame;
  engine::Ref<engine::Text> txtContent;
  engine::Ref<engine::Image> imaLogo;

  void SetButton(engine::Button* button);
  void Awake() override;
};
