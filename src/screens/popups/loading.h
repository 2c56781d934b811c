#pragma once
// The loading curtain: fades in over everything, hides every other popup once opaque, fades
// out and hides itself. Its steps are per frame, not per second.
#include <functional>

#include "engine/core/object.h"
#include "engine/render/render.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

class Loading : public engine::Component {
 public:
  engine::Color _color{1, 1, 1, 1};
  engine::Ref<engine::Image> imaLoading;
  float fSpeed = 2.0f;
  bool bFadeIn = false;
  // False while the curtain is up, true once it has hidden itself: a curtain that a scene
  // change took away while up leaves it false.
  static inline bool bDone = true;
  // What the curtain asks of the popup manager that shows it, set by that manager: once
  // opaque, hide every other popup; once clear again, take the curtain down.
  std::function<void()> onCovered, onCleared;

  // The next scene's curtain, starting opaque, so a change fades out as it faded in.
  void FadeOutFromOpaque();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Draw();
  float _alpha = 0.0f;
  engine::Ref<engine::CanvasGroup> _group;
};
