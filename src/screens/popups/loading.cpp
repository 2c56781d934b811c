#include "screens/popups/loading.h"

#include <algorithm>

#include "engine/core/program_state.h"
#include "engine/ui/ui.h"

namespace {
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] { Loading::bDone = true; });
}

void Loading::Awake() {
  _group = GetComponent<engine::CanvasGroup>();
  if (imaLoading) _color = imaLoading->color();
}

void Loading::OnEnable() {
  bFadeIn = true;
  bDone = false;
  Draw();
}

void Loading::FadeOutFromOpaque() {
  _alpha = 1.0f;
  bFadeIn = false;
  Draw();
}

void Loading::Update() {
  // Per frame on purpose: a scene change looks the same however long its frames take.
  if (bFadeIn) {
    _alpha += fSpeed * 3.5f;
    if (_alpha >= 1.0f) {
      bFadeIn = false;
      if (onCovered) onCovered();
    }
  } else {
    _alpha -= fSpeed;
    if (_alpha <= 0.0f) {
      _alpha = 0.0f;
      Draw();
      bDone = true;
      if (onCleared) onCleared();
      return;
    }
  }
  Draw();
}

void Loading::Draw() {
  float a = std::clamp(_alpha, 0.0f, 1.0f);
  if (imaLoading) imaLoading->color(_color.WithAlpha(_color.a * a));
  if (_group) _group->alpha(a);
}
