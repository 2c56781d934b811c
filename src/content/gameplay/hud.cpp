#include "content/gameplay/hud.h"

#include <iterator>
#include <string>

#include "battle/main_code_gameplay.h"
#include "combat/supports/the_support_manager.h"
#include "content/gameplay/aim_gauge.h"
#include "content/gameplay/hud_motion.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"

namespace content::gameplay {
using namespace engine;

namespace {
constexpr Color kLabelOutline{0.10f, 0.07f, 0.12f, 0.9f};

RectTransform* Rect(Component* c) { return c->gameObject().GetComponent<RectTransform>(); }

Image* Fill(const char* name, Transform* parent, const char* sprite) {
  Image* fill = ui::MakeImage(name, parent, Sprites::Find(sprite));
  // A filled image reveals a share of its sprite instead of being resized, so its rect can stay
  // stretched over the groove at any value.
  fill->type(ImageType::Filled);
  fill->fillMethod(FillMethod::Horizontal);
  fill->fillOrigin(0);
  // Bars take no raycasts, so a press on one is left for the battlefield's touch area behind the
  // HUD.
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

// The support buttons, left to right, with their keys.
struct SupportButton {
  TheEnumManager::SUPPORT support;
  const char* name;
  const char* icon;
  const char* key;
};
constexpr SupportButton kSupportButtons[] = {
    {TheEnumManager::SUPPORT::supper_arrow, "SupportSuperArrowButton", "Items/support_supper_arrow",
     "1"},
    {TheEnumManager::SUPPORT::freeze, "SupportFreezeButton", "Items/support_freeze", "2"},
    {TheEnumManager::SUPPORT::more_hp, "SupportMoreHpButton", "Items/support_more_hp", "3"},
    {TheEnumManager::SUPPORT::shield, "SupportShieldButton", "Items/support_shield", "4"},
};

// One support's button: its badge in a seat, the cool-down's dark sector over it, the count
// in a corner ("+" when none is left) and its key in the other.
UnitSupport MakeSupportButton(const SupportButton& b, Transform* parent, Vec2 at, float size) {
  Image* seat = ui::MakeImage(b.name, parent, Sprites::Find("Hud/support_slot"));
  Rect(seat)->Place({1, 0}, at, {size, size}, {0, 0});
  UnitSupport unit;
  unit.eSupport = b.support;
  unit.buActive = seat->gameObject().AddComponent<Button>();
  Image* icon = ui::MakeImage("Icon", &seat->transform(), Sprites::Find(b.icon));
  Rect(icon)->Stretch(size * 0.07f, size * 0.07f, size * 0.07f, size * 0.07f);
  icon->raycastTarget(false);
  Image* shade = ui::MakeImage("Cooldown", &seat->transform(), Sprites::Find("circle"),
                               Color{0.02f, 0.03f, 0.08f, 0.7f});
  Rect(shade)->Stretch(size * 0.05f, size * 0.05f, size * 0.05f, size * 0.05f);
  shade->type(ImageType::Filled);
  shade->fillMethod(FillMethod::Radial360);
  shade->fillOrigin(2);
  shade->fillAmount(1);
  shade->raycastTarget(false);
  unit.imaBlack = shade;
  Image* badge = ui::MakeImage("CountBadge", &seat->transform(), Sprites::Find("Hud/item_badge"));
  badge->type(ImageType::Sliced);
  Rect(badge)->Place({1, 0}, {size * 0.06f, -size * 0.04f}, {size * 0.5f, size * 0.36f}, {1, 0});
  badge->raycastTarget(false);
  Text* count = ui::MakeText("Count", &badge->transform(), "0", size * 0.3f, Color::Rgb(0xfff4d6));
  Rect(count)->Stretch(0, 0, 0, 2);
  count->outlineWidth(2.5f);
  count->outlineColor(kLabelOutline);
  unit.txtValue = count;
  Image* cap = ui::MakeImage("KeyCap", &seat->transform(), Sprites::Find("Hud/key_cap"));
  Rect(cap)->Place({0, 1}, {-size * 0.04f, size * 0.04f}, {size * 0.3f, size * 0.3f}, {0, 1});
  cap->raycastTarget(false);
  Text* key = ui::MakeText("Key", &cap->transform(), b.key, size * 0.2f, Color::Rgb(0x2a2a34));
  Rect(key)->Stretch(0, 2, 0, 0);
  return unit;
}

// The supports' row at the bottom right, on the ground below the enemies: clear of the bars
// above and of the fight, and away from the bottom left, where a long pull often begins (a
// press that a button takes aims nothing).
void BuildSupports(Transform* root) {
  GameObject* obj = World::Get().CreateObject("TheSupportManager");
  auto* manager = obj->AddComponent<TheSupportManager>();
  const float size = 140, gap = 24, margin = 30;
  const float count = float(std::size(kSupportButtons));
  float x = -margin - count * size - (count - 1) * gap;
  for (const SupportButton& b : kSupportButtons) {
    manager->LIST_SUPPORT.push_back(MakeSupportButton(b, root, {x, 20}, size));
    x += size + gap;
  }
}

// The aim's strength and charge beside the archer (see AimGauge).
void BuildAimGauge(Transform* root) {
  RectTransform* at = ui::MakeRect("AimGauge", root);
  at->Place({0, 0}, {0, 0}, {64, 300}, {0.5f, 0});
  auto* gauge = at->gameObject().AddComponent<AimGauge>();
  RectTransform* shown = ui::MakeRect("Shown", &at->transform());
  shown->Stretch();
  gauge->objShown = &shown->gameObject();
  Image* frame = ui::MakeImage("PowerFrame", &shown->transform(), Sprites::Find("Hud/gauge_frame"));
  frame->type(ImageType::Sliced);
  Rect(frame)->Place({0.5f, 0}, {0, 0}, {44, 210}, {0.5f, 0});
  frame->raycastTarget(false);
  Image* fill = ui::MakeImage("PowerFill", &frame->transform(), Sprites::Find("Hud/gauge_fill"));
  Rect(fill)->Stretch(11, 11, 11, 11);
  fill->type(ImageType::Filled);
  fill->fillMethod(FillMethod::Vertical);
  fill->fillOrigin(0);
  fill->raycastTarget(false);
  gauge->imaPower = fill;
  Image* back = ui::MakeImage("ChargeBack", &shown->transform(), Sprites::Find("circle"),
                              Color{0.04f, 0.05f, 0.1f, 0.72f});
  Rect(back)->Place({0.5f, 0}, {0, 214}, {80, 80}, {0.5f, 0});
  back->raycastTarget(false);
  Image* ring = ui::MakeImage("ChargeRing", &back->transform(), Sprites::Find("Hud/charge_ring"));
  Rect(ring)->Stretch(3, 3, 3, 3);
  ring->type(ImageType::Filled);
  ring->fillMethod(FillMethod::Radial360);
  ring->fillOrigin(2);
  ring->fillAmount(0);
  ring->raycastTarget(false);
  gauge->imaCharge = ring;
  Text* volley = ui::MakeText("Volley", &back->transform(), "×2", 34, Color::Rgb(0xffe04a));
  Rect(volley)->Stretch(0, 0, 0, 0);
  volley->outlineWidth(3);
  volley->outlineColor(kLabelOutline);
  volley->gameObject().SetActive(false);
  gauge->txtVolley = volley;
  shown->gameObject().SetActive(false);
}

// Which mode is played, in a tag before the level's label (on the HUD's top row, above the
// highest enemies): the nightmare stands out in red.
void BuildModeLabel(Transform* root, Text& level) {
  const bool nightmare = GameMath::CurrentGameMode() == TheEnumManager::GAME_MODE::nightmare;
  Image* tag = ui::MakeImage("ModeTag", root, Sprites::Find("Hud/item_badge"),
                             nightmare ? Color::Rgb(0xff5a5a) : Color::Rgb(0xbfe8ff));
  tag->type(ImageType::Sliced);
  Rect(tag)->Place({0.5f, 1}, {-320, -42}, {200, 60}, {0.5f, 1});
  tag->raycastTarget(false);
  Text* mode = ui::MakeText("ModeLabel", &tag->transform(), nightmare ? "噩梦模式" : "战役模式", 36,
                            nightmare ? Color::Rgb(0xff8a7a) : Color::Rgb(0xdff4ff));
  Rect(mode)->Stretch(8, 0, 8, 2);
  mode->outlineWidth(2.5f);
  mode->outlineColor(kLabelOutline);
  if (nightmare) level.color(Color::Rgb(0xffb0a0));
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
  BuildModeLabel(root, *level);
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

  BuildSupports(root);
  BuildAimGauge(root);
}

}  // namespace content::gameplay
