#include "content/gameplay/hud.h"

#include <string>

#include "battle/main_code_gameplay.h"
#include "content/gameplay/hud_motion.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace content::gameplay {
using namespace engine;

namespace {
constexpr Color kLabelOutline{0.10f, 0.07f, 0.12f, 0.9f};

RectTransform* Rect(Component* c) { return c->gameObject().GetComponent<RectTransform>(); }

Image* Fill(const char* name, Transform* parent, const char* sprite) {
  Image* fill = ui::MakeImage(name, parent, Sprites::Find(sprite));
  fill->type(ImageType::Filled);
  fill->fillMethod(FillMethod::Horizontal);
  fill->fillOrigin(0);
  fill->raycastTarget(false);
  return fill;
}

// A bar: a frame with its groove, the fill and the value written over it, with an icon at
// its left end.
UiBar MakeBar(const char* name, Transform* parent, Vec2 anchor, Vec2 at, Vec2 size,
              const char* fillSprite, const char* icon) {
  Image* frame = ui::MakeImage(name, parent, Sprites::Find("Hud/bar_frame"));
  Rect(frame)->Place(anchor, at, size, anchor);
  frame->raycastTarget(false);
  Image* back = ui::MakeImage("Back", &frame->transform(), Sprites::Find("Hud/bar_back"));
  Rect(back)->Stretch(10, 9, 10, 9);
  back->raycastTarget(false);
  UiBar bar;
  bar.imaHpBar = Fill("Fill", &back->transform(), fillSprite);
  Rect(bar.imaHpBar.get())->Stretch(0, 0, 0, 0);
  Text* value = ui::MakeText("Value", &frame->transform(), "", size.y * 0.62f);
  Rect(value)->Stretch(24, 0, 12, 2);
  value->outlineWidth(2.5f);
  value->outlineColor(kLabelOutline);
  bar.txtValue = value;
  if (icon) {
    Image* ima = ui::MakeImage("Icon", &frame->transform(), Sprites::Find(icon));
    Rect(ima)->Place({0, 0.5f}, {-size.y * 0.55f, 0}, {size.y * 1.3f, size.y * 1.3f});
    ima->preserveAspect(true);
    ima->raycastTarget(false);
  }
  return bar;
}
}  // namespace

void BuildHud(MainCode_Gameplay& controller) {
  GameObject* canvas = ui::MakeCanvas("HUD", 10);
  Transform* root = &canvas->transform();

  // The player's bars, the icons standing out at their left ends.
  const Vec2 barSize{430, 50};
  const Vec2 topLeft{0, 1};
  controller.m_HpBar =
      MakeBar("HealthBar", root, topLeft, {100, -36}, barSize, "Hud/bar_health", "Hud/icon_health");
  controller.m_ShieldBar = MakeBar("ShieldBar", root, topLeft, {100, -100}, {barSize.x * 0.8f, 42},
                                   "Hud/bar_shield", "Hud/icon_shield");
  controller.m_HatBar = MakeBar("HatBar", root, topLeft, {100, -156}, {barSize.x * 0.8f, 42},
                                "Hud/bar_hat", "Hud/icon_hat");
  // Until the archer reports: no protection worn.
  for (UiBar* bar : {&controller.m_ShieldBar, &controller.m_HatBar}) {
    bar->SetFillmount(0);
    bar->SetText("0");
  }

  // The level and how many of its enemies have come.
  Text* level = ui::MakeText("LevelLabel", root, "关卡 ", 64, Color::Rgb(0xfff4d6));
  Rect(level)->Place({0.5f, 1}, {0, -28}, {600, 80}, {0.5f, 1});
  level->outlineWidth(4);
  level->outlineColor(kLabelOutline);
  controller.txtLevel = level;
  UiBar enemies =
      MakeBar("EnemyBar", root, {0.5f, 1}, {0, -112}, {460, 34}, "Hud/bar_hat", nullptr);
  enemies.imaHpBar->color(Color::Rgb(0xff8a4a));
  enemies.txtValue->gameObject().SetActive(false);
  controller.m_EnemyBar = enemies;

  // The score and the pause button.
  Text* score = ui::MakeText("ScoreLabel", root, "得分: 0", 58, Color::Rgb(0xffd84a));
  Rect(score)->Place({1, 1}, {-190, -34}, {640, 80}, {1, 1});
  score->alignment(TextAnchor::MiddleRight);
  score->outlineWidth(4);
  score->outlineColor(kLabelOutline);
  auto* pop = score->gameObject().AddComponent<AppearPop>();
  pop->fromScale = 1.35f;
  pop->overshoot = 0.95f;
  pop->popTime = 0.2f;
  controller.txtScore = score;

  Image* pauseFace = ui::MakeImage("PauseButton", root, Sprites::Find("Hud/pause"));
  Rect(pauseFace)->Place({1, 1}, {-36, -26}, {124, 124}, {1, 1});
  pauseFace->preserveAspect(true);
  controller.buPause = pauseFace->gameObject().AddComponent<Button>();

  // The headshot banner, shown by the controller when a head is hit.
  Image* headshot = ui::MakeImage("HeadshotLabel", root, Sprites::Find("Hud/headshot"));
  Rect(headshot)->Place({0.5f, 0.5f}, {0, 250}, {630, 195});
  headshot->preserveAspect(true);
  headshot->raycastTarget(false);
  auto* appear = headshot->gameObject().AddComponent<AppearPop>();
  appear->holdTime = 0.8f;
  headshot->gameObject().SetActive(false);
  controller.objHeadshot = &headshot->gameObject();
}

}  // namespace content::gameplay
