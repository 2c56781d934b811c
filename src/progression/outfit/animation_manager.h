#pragma once
// Plays a fighter's named animations ("hit", "throw", "attack") on its animator.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/named_enum.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AnimationClip;
}  // namespace engine

namespace animation_manager_names {
#define ARROWDUEL_ANI_TYLE_MEMBERS(X) X(_bool) X(_trigger)
NAMED_ENUM(ANI_TYLE, ARROWDUEL_ANI_TYLE_MEMBERS)
}  // namespace animation_manager_names

class AnimationManager;

struct UnitAni {
  animation_manager_names::ANI_TYLE eAniTyle = animation_manager_names::ANI_TYLE::_trigger;
  std::string strParameter;  // the animator parameter, also the animation's name
  const engine::AnimationClip* aniClip = nullptr;
  float fLength = 0.0f;
  bool bIsPlaying = false;
  AnimationManager* m_Manager = nullptr;

  void Play();
  void Stop();
};

class AnimationManager : public engine::Component {
 public:
  using ANI_TYLE = animation_manager_names::ANI_TYLE;

  engine::Animator* m_Animator = nullptr;
  std::vector<UnitAni> LIST_ANIMATION;

  // The first entry of that name, or none.
  UnitAni* GetAnimation(std::string_view _id);
  void Active(bool _active);

  void Start() override;

 private:
  // Gives each entry its manager and its clip's length (once, at the first use or at start).
  void Bind();
  bool bound_ = false;
};
