// The privacy and age buttons of a channel build's menu: on every menu, pressed by a player,
// opening the channel's panels; none on a build without a channel nor in other scenes.
#include "content/consent/consent.h"
#include "engine/core/content.h"
#include "screen_fixture.h"

using namespace ZEQAdManager;

namespace {
class ComplianceButtonsTest : public AdsScreenTest {
 protected:
  // The game's own consent words; the menu and the Sandbox as empty scenes.
  void On(const char* channel) {
    engine::Content::folder(ARROWDUEL_CONTENT_DIR);
    Editor(std::string(R"({"channel":")") + channel + R"("})");
    for (const char* scene : {"Menu", "Sandbox"}) world().RegisterScene(scene, [] {});
    Start();
    content::consent::StartCompliance(*ZEQType::ParseChannel(channel));
  }
  bool Tapped(const char* name) {
    engine::GameObject* obj = world().Find(name);
    auto rect = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
    if (!rect) return false;
    Tap(rect->center());
    return true;
  }
  static bool Showing(const char* name) {
    engine::GameObject* obj = engine::World::Get().Find(name);
    return obj && obj->activeInHierarchy();
  }
};
}  // namespace

TEST_F(ComplianceButtonsTest, EveryMenuOfAChannelBuildOpensThePrivacyAndAgePanels) {
  engine::Settings::SetInt("tongyi", 1);  // the consent was given on an earlier start
  On("OPPO");
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(world().LoadSceneNow("Menu"));
    Frames(2);
    for (auto [button, panel] : {std::pair{"PrivacyButton", "ZEQPrivacyPolicy"},
                                 std::pair{"AgeButton", "ZEQAgeAppropriate"}}) {
      ASSERT_TRUE(Tapped(button)) << button;
      ASSERT_TRUE(Showing(panel)) << panel;
      world().Find(panel)->GetComponent<ZEQPanel>()->ClosePanel();
      Frames(1);
    }
  }
  ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
  Frames(1);
  EXPECT_FALSE(world().Find("PrivacyButton")) << "only the menu has them";
}

TEST_F(ComplianceButtonsTest, TheConsentScreenComesBeforeTheMenusButtons) {
  On("VIVO");
  ASSERT_TRUE(world().LoadSceneNow("Menu"));
  Frames(2);
  ASSERT_TRUE(Showing("TiaoKuan"));
  ASSERT_TRUE(Tapped("PrivacyButton"));
  EXPECT_FALSE(Showing("ZEQPrivacyPolicy")) << "the consent screen lies over the menu";
  ASSERT_TRUE(Tapped("TiaoKuanAgree"));
  EXPECT_FALSE(Showing("TiaoKuan"));
  EXPECT_FALSE(Showing("Backdrop"));
  EXPECT_EQ(engine::Settings::GetInt("tongyi", 0), 1);
  ASSERT_TRUE(Tapped("PrivacyButton"));
  EXPECT_TRUE(Showing("ZEQPrivacyPolicy"));
}

TEST_F(ComplianceButtonsTest, ABuildWithoutAChannelHasNeither) {
  On("NONE");
  ASSERT_TRUE(world().LoadSceneNow("Menu"));
  Frames(2);
  EXPECT_FALSE(world().Find("PrivacyButton"));
  EXPECT_FALSE(world().FindIncludingInactive("TiaoKuan"));
}
