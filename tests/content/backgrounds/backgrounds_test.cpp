// The backgrounds as the battle loads them: each template paints its landscape on first use,
// places the art's layers where the art says, and stands still so the renderer composes it
// once; the enemies' raised ground takes the look of the background in the scene and is
// ground to an arrow.
#include "content/backgrounds/backgrounds.h"

#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "content/art/art.h"
#include "engine/physics/physics.h"
#include "engine/platform_fixture.h"

using namespace engine;
namespace art = content::art;

namespace {

class BackgroundsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterBackgrounds();
  }
  GameObject* Load(const std::string& path) {
    const Template* t = LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? world().Instantiate(*t) : nullptr;
  }
};

TEST_F(BackgroundsTest, EachBackgroundLaysItsFourLayersWhereTheArtPutsThem) {
  for (int i = 0; i < art::kBackgroundCount; ++i) {
    SCOPED_TRACE(i);
    GameObject* bg = Load("Bgs/bg_" + std::to_string(i));
    ASSERT_NE(bg, nullptr);
    auto* info = bg->GetComponent<content::Background>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->iIndex, i);
    EXPECT_EQ(info->strPlatform, "Bgs/bg_" + std::to_string(i) + "/platform");
    EXPECT_TRUE(Sprites::Has(info->strPlatform));

    art::BackgroundArt layout = art::BackgroundLayout(i);
    std::vector<SpriteRenderer*> layers = bg->GetComponentsInChildren<SpriteRenderer>();
    ASSERT_EQ(layers.size(), layout.layers.size());
    for (size_t k = 0; k < layers.size(); ++k) {
      const art::BackgroundLayer& want = layout.layers[k];
      ASSERT_NE(layers[k]->sprite(), nullptr) << want.sprite;
      EXPECT_EQ(layers[k]->sprite()->name(), want.sprite);
      EXPECT_EQ(layers[k]->sortingOrder(), want.order);
      Vec2 at = layers[k]->transform().position();
      EXPECT_NEAR(at.x, want.position.x, 1e-4f) << want.sprite;
      EXPECT_NEAR(at.y, want.position.y, 1e-4f) << want.sprite;
    }
    Destroy(bg);
    Frames(1);
  }
}

TEST_F(BackgroundsTest, ABackgroundIsPaintedTheFirstTimeItIsUsedNotWhenRegistered) {
  // Run alone (as ctest runs each test), nothing has painted background 7 yet.
  bool paintedBefore = Sprites::Has("Bgs/bg_7/sky");
  content::RegisterBackgrounds();
  EXPECT_EQ(Sprites::Has("Bgs/bg_7/sky"), paintedBefore);
  EXPECT_EQ(Sprites::Has("Bgs/bg_7/near"), paintedBefore);
  ASSERT_NE(Load("Bgs/bg_7"), nullptr);
  EXPECT_TRUE(Sprites::Has("Bgs/bg_7/sky"));
  EXPECT_TRUE(Sprites::Has("Bgs/bg_7/platform"));
}

TEST_F(BackgroundsTest, TheLandscapeFillsTheViewAndIsComposedOnceForManyFrames) {
  MakeCamera(Color::Rgb(0xff00ff));
  ASSERT_NE(Load("Bgs/bg_3"), nullptr);
  Graphics* g = Graphics::current();
  ASSERT_NE(g, nullptr);
  long before = g->backgroundsComposed();
  // Once it has stood still for a moment it is composed, and then only copied.
  Bitmap frame;
  for (int i = 0; i < 90; ++i) frame = Capture();
  EXPECT_EQ(g->backgroundsComposed() - before, 1);
  EXPECT_GE(g->backgroundRenderers(), 4u);
  // No pixel of the camera's own colour is left: sky above, ground below, edge to edge.
  EXPECT_EQ(Count(frame, 0xff00ff), 0);
  // The ground under the fighters' feet is not the sky's colour.
  Vec2 sky = Camera::main()->WorldToScreenPoint({0, 6.5f});
  Vec2 soil = Camera::main()->WorldToScreenPoint({0, -5.5f});
  EXPECT_NE(Rgb(frame, int(sky.x), int(sky.y)), Rgb(frame, int(soil.x), int(soil.y)));
}

TEST_F(BackgroundsTest, TheEnemiesGroundLooksLikeTheBackgroundInTheScene) {
  struct Case {
    int background;  // -1: none in the scene
    const char* platform;
  } cases[] = {{4, "Bgs/bg_4/platform"}, {9, "Bgs/bg_9/platform"}, {-1, "Bgs/bg_0/platform"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    GameObject* bg = c.background >= 0 ? Load(content::BackgroundPath(c.background)) : nullptr;
    GameObject* fighter = world().CreateObject("archer");
    fighter->transform().position({3, 1});
    GameObject* ground = content::AddEnemyGround(*fighter);
    ASSERT_NE(ground, nullptr);
    Vec2 at = ground->transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f - 0.64f, 1e-5f);
    EXPECT_EQ(ground->transform().parent(), &fighter->transform());
    auto* r = ground->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->sprite(), nullptr);
    EXPECT_EQ(r->sprite()->name(), c.platform);
    EXPECT_EQ(r->sortingOrder(), content::background::kEnemyGroundOrder);
    if (bg) Destroy(bg);
    Destroy(fighter);
    Frames(1);
  }
}

TEST_F(BackgroundsTest, TheEnemiesGroundIsEnemyGroundToWhatTouchesItsTop) {
  GameObject* fighter = world().CreateObject("archer");
  fighter->transform().position({2, 0});
  GameObject* ground = content::AddEnemyGround(*fighter);
  ASSERT_NE(ground, nullptr);
  Frames(1);
  auto* kind = ground->GetComponent<TheCollider>();
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->eCollider, TheEnumManager::COLLIDER::is_enemy_ground);
  // Both sides' projectiles and falling bodies meet it.
  for (int layer :
       {physics_layers::kPlayerProjectile, physics_layers::kEnemyProjectile, physics_layers::kBody})
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(ground->layer(), layer)) << layer;
  // The top surface under the soles, and the rock below it, are solid; the air above is not.
  Vec2 top = Vec2{2, 0} + content::background::kEnemyGroundOffset;
  for (Vec2 p : {top + Vec2{-1.0f, -0.05f}, top + Vec2{1.0f, -0.05f}, top + Vec2{0, -0.9f}}) {
    Collider2D* hit = Physics2D::OverlapPoint(p);
    ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
    EXPECT_EQ(&hit->gameObject(), ground);
  }
  EXPECT_EQ(Physics2D::OverlapPoint(top + Vec2{0, 0.1f}), nullptr);
  // It goes where the fighter goes: an archer on patrol carries its ground along.
  fighter->transform().position({5, 1});
  Frames(2);
  EXPECT_NE(Physics2D::OverlapPoint(Vec2{5, 1} + content::background::kEnemyGroundOffset +
                                    Vec2{0, -0.1f}),
            nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint(top + Vec2{0, -0.1f}), nullptr);
}

}  // namespace
