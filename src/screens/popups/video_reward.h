#pragma once
// The rewarded-video offer: four gifts of battle supports, each paid for a watched video, in
// order. Any gift's button starts a video; only the next gift pays, through the reward note.
// The order lives for the run: every start offers the four again.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
}

class VideoReward : public engine::Component {
 public:
  static constexpr int kGifts = 4;
  // The next gift, 1 to 4; 5 once all four are taken.
  static inline int iIndex = 1;

  engine::Ref<engine::Button> buClose;
  // One button per gift, each with a child "Note" that marks the next gift.
  engine::Ref<engine::Button> buWacthAds1, buWacthAds2, buWacthAds3, buWacthAds4;

  void SetButton(engine::Button* button);
  // Grants gift `index` when it is the next one; the note opens half a second later.
  void ButtonWatchAds(int index);
  // Dims every gift but the next, which is lit and marked.
  void SetUp();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Button* Gift(int k) const;  // 1 to 4
  engine::Routine IeSetUp();
};
