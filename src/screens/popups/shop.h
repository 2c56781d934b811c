#pragma once
// The shop popup: the battle supports and the coin packs, with the player's coins.
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Shop : public engine::Component {
 public:
  engine::Ref<engine::Button> buClose;
  engine::Ref<engine::Text> txtCoin;  // the coins the player has

  void HandleUpdateInfo();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
