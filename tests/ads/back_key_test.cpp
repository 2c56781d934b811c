// The back key (Escape or Backspace): the top panel closes first, on every channel; with no
// panel it asks the native side about quitting, and without one the Sandbox asks itself.
#include "content/sandbox.h"
#include "screen_fixture.h"

using namespace ZEQAdManager;

namespace {

class BackKeyTest : public AdsScreenTest {
 protected:
  void On(const char* channel, bool stand_in = false) {
    Editor(std::string(R"({"channel":")") + channel + R"(","isRefresh":true})");
    if (stand_in) {
      auto c = ZEQType::ParseChannel(channel);
      DesktopChannel::Install(*c, {});
      ZEQInit::channel = c;
    }
    Start(!stand_in && std::string(channel) != "NONE");
    Frames(1);
  }
  // A key pressed and let go, as a player does.
  void Press(engine::KeyCode key) {
    engine::Input::PushKey(key, true);
    Frames(1);
    engine::Input::PushKey(key, false);
    Frames(1);
  }
  void Show(const char* message) {
    engine::World::Get().SendMessage("ZEQTools", message, "");
    Frames(1);
  }
  static bool Shown(const char* name) { return engine::World::Get().Find(name) != nullptr; }
  // Clicks the middle of a named interface object with a real press.
  void Click(const char* name) {
    engine::GameObject* obj = engine::World::Get().Find(name);
    ASSERT_NE(obj, nullptr) << name;
    auto r = engine::ui::ScreenRectOf(*obj);
    ASSERT_TRUE(r) << name;
    Tap(r->center());
  }
};

TEST_F(BackKeyTest, TheTopPanelClosesFirstOnEveryChannel) {
  for (const char* channel : {"NONE", "VIVO", "OPPO"}) {
    SCOPED_TRACE(channel);
    TearDown();
    SetUp();
    On(channel);
    Show("ShowPrivacyPolicy");
    Show("ShowAgeAppropriateTips");
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown("ZEQAgeAppropriate"));
    EXPECT_TRUE(Shown("ZEQPrivacyPolicy"));
    // Opened again, a panel comes back on top.
    Show("ShowAgeAppropriateTips");
    Show("ShowPrivacyPolicy");
    Press(engine::KeyCode::Backspace);
    EXPECT_FALSE(Shown("ZEQPrivacyPolicy"));
    EXPECT_TRUE(Shown("ZEQAgeAppropriate"));
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown("ZEQAgeAppropriate"));
    // Closing panels asked nothing of the native side; with none left, the key does.
    EXPECT_EQ(CallCount("onQuitGame"), 0);
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(CallCount("onQuitGame"), std::string(channel) == "NONE" ? 0 : 1);
  }
}

TEST_F(BackKeyTest, WithoutANativeSideTheBackKeyIsOfferedToTheGame) {
  On("NONE");
  int offered = 0;
  int id = ZEQGlobal::BackKeyWithoutNative().Connect([&] { ++offered; });
  Show("ShowPrivacyPolicy");
  Press(engine::KeyCode::Escape);
  EXPECT_EQ(offered, 0);  // the panel took it
  Press(engine::KeyCode::Escape);
  Press(engine::KeyCode::Backspace);
  EXPECT_EQ(offered, 2);
  ZEQGlobal::BackKeyWithoutNative().Disconnect(id);
}

class SandboxBackKeyTest : public BackKeyTest {
 protected:
  void Sandbox(const char* channel, bool standIn = false) {
    On(channel, standIn);
    content::RegisterSandbox();
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("Sandbox"));
    Frames(2);
  }
};

TEST_F(SandboxBackKeyTest, WithoutAChannelEscapeOffersToQuit) {
  Sandbox("NONE");
  EXPECT_FALSE(Shown("SandboxQuit"));
  Press(engine::KeyCode::Escape);
  ASSERT_TRUE(Shown("SandboxQuit"));
  Click("SandboxQuitNo");
  EXPECT_FALSE(Shown("SandboxQuit"));
  EXPECT_FALSE(engine::World::Get().quitRequested());
  // The offer is a panel too: the back key closes it.
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(Shown("SandboxQuit"));
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(Shown("SandboxQuit"));
  // An open privacy panel takes the key before the offer does.
  Show("ShowPrivacyPolicy");
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(Shown("ZEQPrivacyPolicy"));
  EXPECT_FALSE(Shown("SandboxQuit"));
  Press(engine::KeyCode::Escape);
  Click("SandboxQuitYes");
  EXPECT_TRUE(engine::World::Get().quitRequested());
}

TEST_F(SandboxBackKeyTest, WithAStandInChannelTheNativeSideAsks) {
  Sandbox("VIVO", true);
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(Shown("SandboxQuit"));
  ASSERT_NE(DesktopChannel::Current(), nullptr);
  EXPECT_TRUE(DesktopChannel::Current()->quitAsked());
}

}  // namespace
