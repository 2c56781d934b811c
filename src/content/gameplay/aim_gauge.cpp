#include "content/gameplay/aim_gauge.h"

#include "battle/main_code_gameplay.h"
#include "combat/fighters/character.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace content::gameplay {
using namespace engine;

namespace {
const Color kCharging = Color::Rgb(0x7fe0ff);
const Color kCharged = Color::Rgb(0xffd84a);
}  // namespace

void AimGauge::Show(bool on) {
  if (GameObject* obj = objShown.get(); obj && obj->activeSelf() != on) obj->SetActive(on);
}

void AimGauge::LateUpdate() {
  MainCode_Gameplay* game = MainCode_Gameplay::Instance();
  Character* archer = Character::Instance();
  Camera* cam = Camera::main();
  auto* rect = GetComponent<RectTransform>();
  const PlayerInput* input = game ? &game->m_PlayerInput : nullptr;
  if (!input || !archer || !cam || !rect || archer->isDie() || !input->isTouching) {
    Show(false);
    return;
  }
  // Beside the archer wherever it stands: its place on the screen, in the canvas's units.
  Canvas* canvas = rect->canvas();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  ScreenRect vp = Screen::viewport();
  Vec2 at = cam->WorldToScreenPoint(archer->CURRENT_POS() + Vec2{-kBehind, kUp});
  rect->anchoredPosition({(at.x - vp.x) / scale, (vp.y + vp.h - at.y) / scale});

  const float pull = mathf::Clamp(input->fDistance, 0.2f, input->_maxDistance);
  if (Image* power = imaPower.get()) power->fillAmount(pull / input->_maxDistance);
  const bool five = archer->eStatusSpecical == Character::STATUS_SPECICAL::_5arrows;
  const bool charged = archer->eStatusSpecical == Character::STATUS_SPECICAL::_supper;
  if (Image* ring = imaCharge.get()) {
    ring->fillAmount(five || charged ? 1.0f : mathf::Clamp01(input->fTouchingTime));
    ring->color(five || charged ? kCharged : kCharging);
  }
  int volley = five ? 5 : charged ? 2 : 1;
  if (volley != volley_) {
    volley_ = volley;
    if (Text* label = txtVolley.get()) {
      label->text(volley == 5 ? "×5" : "×2");
      label->gameObject().SetActive(volley > 1);
    }
  }
  Show(true);
}

}  // namespace content::gameplay
