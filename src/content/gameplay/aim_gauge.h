#pragma once
// The aim's strength and the hold's charge, shown beside the archer while the player aims: an
// upright gauge behind its back that fills with the pull (yellow for a soft shot, red for the
// strongest) and a ring above it that fills over the one-second hold and turns gold once the
// double shot is charged ("×2"; "×5" while the super arrows run). Hidden between aims.
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content::gameplay {

class AimGauge : public engine::Component {
 public:
  engine::Ref<engine::Image> imaPower;   // filled upwards with the pull
  engine::Ref<engine::Image> imaCharge;  // filled round with the hold
  engine::Ref<engine::Text> txtVolley;   // "×2" charged, "×5" with the super arrows
  engine::Ref<engine::GameObject> objShown;

  // Where it stands against the archer's root, in world units.
  static constexpr float kBehind = 1.15f;
  static constexpr float kUp = 1.0f;

  void LateUpdate() override;

 private:
  void Show(bool on);
  int volley_ = -1;  // the arrows the label says now
};

}  // namespace content::gameplay
