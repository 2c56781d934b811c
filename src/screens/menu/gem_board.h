#pragma once
// The coin counter of the menu: shows the profile's coins while it is on, and opens the shop.
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class GemBoard : public engine::Component {
 public:
  engine::Ref<engine::Button> buThis;
  engine::Ref<engine::Text> txtValue;

  void CallShop();
  void HandleUpdateInfo();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
