// The battle's HUD as the player sees it: the four support buttons on the ground at the bottom
// right, clear of the bars and of the fight at both window sizes; the mode played under the
// level's label; the aim's strength and charge beside the archer; dots that stand out over any
// background.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.h"
#include "combat/fighters/character.h"
#include "combat/supports/the_support_manager.h"
#include "content/gameplay/aim_gauge.h"
#include "content/projectiles/projectile_templates.h"
#include "engine/render/screenshot.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"
#include "flow/game_math.h"
#include "flow/the_event_manager.h"

using namespace engine;

namespace {

constexpr const char* kSupportButtons[] = {"SupportSuperArrowButton", "SupportFreezeButton",
                                           "SupportMoreHpButton", "SupportShieldButton"};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class HudTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
  }
  std::optional<ScreenRect> RectOf(const char* name) {
    GameObject* obj = Find(name);
    return obj ? ui::ScreenRectOf(*obj) : std::nullopt;
  }
};

TEST_F(HudTest, TheSupportButtonsSitOnTheGroundClearOfTheBarsAndTheFightAtBothSizes) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(int(size.x)));
    platform_->Resize(int(size.x), int(size.y));
    OpenBattle(2);
    // The ground line where the fighters stand, on the screen.
    const float ground = Camera::main()->WorldToScreenPoint(GameMath::MAIN_CHARACTER_POS).y;
    std::vector<ScreenRect> buttons;
    for (const char* name : kSupportButtons) {
      SCOPED_TRACE(name);
      auto r = RectOf(name);
      ASSERT_TRUE(r);
      EXPECT_GE(r->x, 0);
      EXPECT_LE(r->x + r->w, size.x);
      EXPECT_LE(r->y + r->h, size.y);
      EXPECT_GE(r->y, ground);          // below the fight
      EXPECT_GE(r->w, size.x * 0.06f);  // a thumb's width on a phone, readable on a desktop
      EXPECT_GT(r->x, size.x * 0.5f);   // the right half, away from the archer's pulls
      for (const ScreenRect& other : buttons) EXPECT_FALSE(Overlap(*r, other));
      for (const char* hud : {"HealthBar", "ShieldBar", "HatBar", "LevelLabel", "EnemyBar",
                              "ModeTag", "ScoreLabel", "PauseButton"}) {
        auto h = RectOf(hud);
        ASSERT_TRUE(h) << hud;
        EXPECT_FALSE(Overlap(*r, *h)) << hud;
      }
      buttons.push_back(*r);
      // A tap there takes the button, not the field.
      EXPECT_TRUE(ui::Raycast(r->center()));
    }
    // The mode's tag keeps to the top row, beside the bars.
    auto tag = RectOf("ModeTag");
    ASSERT_TRUE(tag);
    for (const char* hud : {"HealthBar", "EnemyBar", "ScoreLabel"})
      EXPECT_FALSE(Overlap(*tag, *RectOf(hud))) << hud;
    EXPECT_LE(tag->y + tag->h, RectOf("EnemyBar")->y + RectOf("EnemyBar")->h);
  }
}

TEST_F(HudTest, TheHudSaysWhichModeIsPlayed) {
  OpenBattle(14);
  EXPECT_EQ(Label("ModeLabel"), "战役模式");
  OpenBattle(14, TheEnumManager::GAME_MODE::nightmare);
  EXPECT_EQ(Label("ModeLabel"), "噩梦模式");
  EXPECT_EQ(Label("LevelLabel"), "关卡 14");
}

TEST_F(HudTest, TheGaugeBesideTheArcherShowsThePullAndTheHoldsCharge) {
  OpenBattle(2);
  Character* archer = Character::Instance();
  for (int i = 0; i < 300 && !archer->bIntroMovingCompleted; ++i) Frames(1);
  auto* gauge = World::Get().FindObjectOfType<content::gameplay::AimGauge>();
  ASSERT_NE(gauge, nullptr);
  GameObject* shown = gauge->objShown.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->activeSelf());
  PlayerInput& input = Game().m_PlayerInput;

  // A finger's drag: the pull shows at once, the charge fills over the second's hold.
  Camera* cam = Camera::main();
  Vec2 root = archer->CURRENT_POS();
  Vec2 down = root + Vec2{1, 1}, finger = root + Vec2{4.5f, 1};
  Input::PushPointerMove(cam->WorldToScreenPoint(down));
  Input::PushPointerDown(cam->WorldToScreenPoint(down));
  Frames(1);
  Input::PushPointerMove(cam->WorldToScreenPoint(finger));
  Frames(30);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NEAR(gauge->imaPower->fillAmount(), 3.5f / 7.0f, 0.01f);
  EXPECT_NEAR(gauge->imaCharge->fillAmount(), input.fTouchingTime, 0.01f);
  EXPECT_LT(gauge->imaCharge->fillAmount(), 0.6f);
  EXPECT_FALSE(gauge->txtVolley->gameObject().activeSelf());
  // Beside the archer, behind its back, wherever the window's picture lies.
  auto rect = ui::ScreenRectOf(*shown);
  ASSERT_TRUE(rect);
  Vec2 at = cam->ScreenToWorldPoint(rect->center());
  EXPECT_LT(at.x, root.x);
  EXPECT_NEAR(at.x, root.x, 2.0f);
  EXPECT_NEAR(at.y, root.y + 2.0f, 1.5f);
  Frames(40);
  EXPECT_EQ(gauge->imaCharge->fillAmount(), 1.0f);
  EXPECT_TRUE(gauge->txtVolley->gameObject().activeSelf());
  EXPECT_EQ(gauge->txtVolley->text(), "×2");
  Input::PushPointerUp(cam->WorldToScreenPoint(finger));
  Frames(2);
  EXPECT_FALSE(shown->activeSelf());

  // The keys' aim shows it too, and the super arrows' five.
  Seconds(0.5f);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::supper_arrow);
  Input::PushKey(KeyCode::Right, true);
  Frames(10);
  Input::PushKey(KeyCode::Right, false);
  Frames(1);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NEAR(gauge->imaPower->fillAmount(), input.fPadPull / 7.0f, 0.01f);
  EXPECT_EQ(gauge->txtVolley->text(), "×5");
}

// Each dot of the aim keeps a white face inside a dark ring, so that one of them reads over
// snow and clouds as well as over the night.
TEST_F(HudTest, TheAimsDotsStandOutOverLightAndDarkAlike) {
  for (Color sky : {Color{1, 1, 1, 1}, Color{0.05f, 0.05f, 0.1f, 1}}) {
    world().Clear();
    MakeCamera(sky);
    GameObject* dot = Instantiate(*LoadTemplate(content::projectile::kDot));
    dot->transform().position({0, 0});
    Bitmap frame = Capture();
    int light = 0, dark = 0;
    const int cx = frame.width() / 2, cy = frame.height() / 2;
    for (int y = cy - 12; y <= cy + 12; ++y)
      for (int x = cx - 12; x <= cx + 12; ++x) {
        Color c = frame.ColorAt(x, y);
        float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        light += luma > 0.9f;
        dark += luma < 0.2f;
      }
    EXPECT_GE(light, 20) << "a white face";
    EXPECT_GE(dark, 20) << "a dark ring";
  }
}

}  // namespace
