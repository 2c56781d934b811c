// The archer aiming steeply up, as a player drags: the bow arm comes up past the head, and the
// face stays in sight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "e2e/battle_driver.h"
#include "engine/render/camera.h"

using namespace engine;

namespace {

class SteepAimTest : public BattleDriver {
 protected:
  // Holds the aim at an angle above the level, pressed in front of the archer.
  void Aim(float degrees) {
    Character* archer = Character::Instance();
    const Vec2 at = archer->CURRENT_POS() + Vec2{0, 1.2f};
    const Vec2 dir = Vec2::FromAngleDeg(degrees);
    Pointer(at + dir * 1.0f, 0);
    for (int i = 1; i <= 4; ++i) Pointer(at + dir * (1.0f + 0.5f * i), 1);
    Frames(3);
  }
  void LetGo() { Pointer(Character::Instance()->CURRENT_POS() + Vec2{3, 3}, 2); }
  // Pixels of the face's skin round the head, in the drawn frame.
  int FacePixels() {
    Bitmap frame = Capture();
    Transform* head = Character::Instance()->_tranHead;
    Camera* cam = Camera::main();
    const Vec2 centre = cam->WorldToScreenPoint(head->TransformPoint({0.04f, 0.25f}));
    const float r = 0.35f * cam->pixelsPerUnit();
    const uint32_t skin = 0xf6c7a0;
    int n = 0;
    for (int y = int(centre.y - r); y <= int(centre.y + r); ++y)
      for (int x = int(centre.x - r); x <= int(centre.x + r); ++x) {
        if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
        uint32_t p = Rgb(frame, x, y);
        auto near = [&](int shift) {
          return std::abs(int((p >> shift) & 0xff) - int((skin >> shift) & 0xff)) <= 20;
        };
        n += near(16) && near(8) && near(0);
      }
    return n;
  }
};

TEST_F(SteepAimTest, TheFaceShowsPastTheBowArmAtSteepAims) {
  OpenBattle(2, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Aim(20);
  const int level = FacePixels();
  LetGo();
  ASSERT_GT(level, 100) << "the face seen at a low aim";
  for (float degrees : {60.0f, 70.0f, 80.0f}) {
    SCOPED_TRACE(degrees);
    Seconds(0.4f);
    Aim(degrees);
    EXPECT_GE(FacePixels(), level * 7 / 10);
    LetGo();
  }
}

}  // namespace
