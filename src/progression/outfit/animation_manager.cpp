/*
 * Starts and stops named animations by setting animator parameters. GetAnimation binds the entries
 * on first use, so callers may ask before Start has run, and the entry it returns can find its
 * animator and clip length.
 */
#include "progression/outfit/animation_manager.h"

#include "engine/animation/animator.h"

void UnitAni::Play() {
  bIsPlaying = true;
  // Only a clip that does not loop ends by itself; a looping one plays until Stop is called.
  if (m_Manager && aniClip && !aniClip->loop()) {
    UnitAni* self = this;
    // The entry is passed as a parameter because captures would die with the lambda while the
    // coroutine waits. LIST_ANIMATION must not reallocate meanwhile, since the pointer refers into
    // it.
    m_Manager->StartCoroutine([](UnitAni* ani, float wait) -> engine::Routine {
      co_await engine::WaitForSeconds(wait);
      ani->Stop();
    }(self, fLength));
  }
  engine::Animator* animator = m_Manager ? m_Manager->m_Animator : nullptr;
  if (!animator) return;
  if (eAniTyle == animation_manager_names::ANI_TYLE::_trigger)
    animator->SetTrigger(strParameter);
  else
    animator->SetBool(strParameter, true);
}

void UnitAni::Stop() {
  engine::Animator* animator = m_Manager ? m_Manager->m_Animator : nullptr;
  // Triggers have nothing to reset; only a bool parameter stays set.
  if (animator && eAniTyle == animation_manager_names::ANI_TYLE::_bool)
    animator->SetBool(strParameter, false);
  bIsPlaying = false;
}

UnitAni* AnimationManager::GetAnimation(std::string_view _id) {
  Bind();
  for (UnitAni& ani : LIST_ANIMATION)
    if (ani.strParameter == _id) return &ani;
  return nullptr;
}

void AnimationManager::Active(bool _active) {
  Bind();
  if (m_Animator) m_Animator->enabled(_active);
}

void AnimationManager::Start() {
  Bind();
  if (m_Animator) m_Animator->enabled(true);
}

void AnimationManager::Bind() {
  if (bound_) return;
  bound_ = true;
  if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
  const engine::AnimatorController* controller =
      m_Animator ? m_Animator->controller().get() : nullptr;
  for (UnitAni& ani : LIST_ANIMATION) {
    ani.m_Manager = this;
    if (!ani.aniClip && controller) ani.aniClip = controller->Find(ani.strParameter);
    if (ani.aniClip) ani.fLength = ani.aniClip->length();
  }
}
