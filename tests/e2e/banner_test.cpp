// On a channel build the native banner sits over the bottom of the game, above every popup:
// the battle's popups keep their buttons clear of it, so each takes a player's press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "e2e/battle_driver.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class BannerTest : public BattleDriver {
 protected:
  void SetUp() override {
    BattleDriver::SetUp();
    StartAdLayer(ZEQType::Channel::OPPO);
  }
  void TearDown() override {
    BattleDriver::TearDown();
    StopAdLayer();
  }
  static GameObject* PopupObject(POP_UP p) {
    return TheUiManager::Instance()->LIST_POP_UP[static_cast<size_t>(p)].objPopup.get();
  }
  // What a press at a screen point lands on: the button itself or a part of it.
  static bool Takes(const Button& button, Vec2 at) {
    Graphic* hit = ui::Raycast(at);
    return hit && hit->transform().IsChildOf(&button.transform());
  }
};

TEST_F(BannerTest, EveryButtonOfTheBattlesPopupsTakesAPressWithTheBannerUp) {
  OpenBattle(1, TheEnumManager::GAME_MODE::campain);
  Frames(30);
  GameObject* banner = World::Get().Find("ZEQTestBanner");
  ASSERT_NE(banner, nullptr) << "the channel shows its banner in the battle";
  ASSERT_TRUE(Showing(POP_UP::tutorial));

  for (POP_UP p : {POP_UP::tutorial, POP_UP::pause, POP_UP::setting, POP_UP::note, POP_UP::victory,
                   POP_UP::gameover, POP_UP::about_us, POP_UP::rate, POP_UP::reward}) {
    SCOPED_TRACE(MemberName(p));
    GameObject* root = PopupObject(p);
    ASSERT_NE(root, nullptr);
    TheUiManager::Instance()->HideAll();
    TheUiManager::Instance()->ShowPopup(p);
    Frames(40);  // the panel has come up to its full size
    int buttons = 0;
    for (Button* b : root->GetComponentsInChildren<Button>()) {
      if (!b->gameObject().activeInHierarchy()) continue;
      auto r = ui::ScreenRectOf(b->gameObject());
      ASSERT_TRUE(r);
      ++buttons;
      // The middle and a little inside each corner: a finger lands anywhere on it.
      const float dx = r->w * 0.4f, dy = r->h * 0.4f;
      const Vec2 c = r->center();
      for (Vec2 at :
           {c, c + Vec2{-dx, -dy}, c + Vec2{dx, -dy}, c + Vec2{-dx, dy}, c + Vec2{dx, dy}})
        EXPECT_TRUE(Takes(*b, at))
            << b->gameObject().name() << " at (" << at.x << ", " << at.y << ") is covered";
    }
    EXPECT_GT(buttons, 0);
  }

  // As the player meets it: level 1 opens on the tutorial, and its button closes it.
  TheUiManager::Instance()->HideAll();
  TheUiManager::Instance()->ShowPopup(POP_UP::tutorial);
  Frames(40);
  ASSERT_TRUE(TapPopupButton(POP_UP::tutorial));
  Frames(2);
  EXPECT_FALSE(Showing(POP_UP::tutorial));
  EXPECT_NE(World::Get().Find("ZEQTestBanner"), nullptr) << "the banner stays";
}

}  // namespace
