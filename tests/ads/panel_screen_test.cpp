// The privacy and age panels on real screen sizes: how much of the screen they take, what they
// say, and closing them with a real press or the back key.
#include <cstdlib>

#include "engine/render/screenshot.h"
#include "screen_fixture.h"

using namespace ZEQAdManager;

namespace {

struct PanelKind {
  const char* show;  // message to the tools object
  const char* name;  // the panel's object
};
constexpr PanelKind kPanels[] = {{"ShowPrivacyPolicy", "ZEQPrivacyPolicy"},
                                 {"ShowAgeAppropriateTips", "ZEQAgeAppropriate"}};

class PanelScreenTest : public AdsScreenTest {
 protected:
  // The screen size is set before the start, so the panels are laid out for it. The width is
  // multiplied before it is divided, which keeps it exact in integers: 720 * 16 / 9 is 1280.
  void On(const char* channel, int height) {
    Editor(std::string(R"({"channel":")") + channel + R"(","isRefresh":true})");
    Screen(height * 16 / 9, height);
    Start();
    Frames(1);
  }
  // Returns null when the panel did not open. Find passes over inactive objects, so a closed panel
  // counts as not open.
  engine::GameObject* Open(const PanelKind& p) {
    engine::World::Get().SendMessage("ZEQTools", p.show, "");
    Frames(1);
    return engine::World::Get().Find(p.name);
  }
  // Gives no rectangle when the panel is null or has no child at the path, so callers assert
  // before they read it.
  static std::optional<engine::ScreenRect> RectOf(engine::GameObject* panel, const char* path) {
    engine::Transform* t = panel ? panel->transform().Find(path) : nullptr;
    return t ? engine::ui::ScreenRectOf(t->gameObject()) : std::nullopt;
  }
};

// Each pair of channel and height gets a fresh fixture. TearDown comes before SetUp because the
// framework has already run SetUp once for the test, and its own final TearDown matches the last
// SetUp here.
TEST_F(PanelScreenTest, PanelsTake85PercentOfTheHeightAndCloseOnARealPress) {
  for (const char* channel : {"OPPO", "VIVO", "NONE"})
    for (int height : {720, 1080, 1440, 2160}) {
      SCOPED_TRACE(std::string(channel) + " at " + std::to_string(height));
      TearDown();
      SetUp();
      On(channel, height);
      for (const PanelKind& kind : kPanels) {
        SCOPED_TRACE(kind.name);
        engine::GameObject* panel = Open(kind);
        ASSERT_NE(panel, nullptr);
        auto body = RectOf(panel, "Panel");
        ASSERT_TRUE(body);
        // At a height of 720 the body should be 612 pixels high, give or take 7.2. The next two
        // checks keep it inside the screen from top to bottom.
        EXPECT_NEAR(body->h / static_cast<float>(height), 0.85f, 0.01f);
        EXPECT_GE(body->y, 0);
        EXPECT_LE(body->y + body->h, height);
        auto close = RectOf(panel, "Panel/Close");
        ASSERT_TRUE(close);
        engine::Vec2 at = close->center();
        EXPECT_TRUE((engine::ScreenRect{0, 0, height * 16.0f / 9, float(height)}).Contains(at));
        // Four percent of the height is 28.8 pixels at 720 and 86.4 at 2160.
        EXPECT_GE(close->h, height * 0.04f);  // big enough to hit
        Tap(at);
        // Closing deactivates the panel and does not destroy it at once, so the pointer can still
        // be read here.
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(engine::World::Get().Find(kind.name), nullptr);
      }
    }
}

// Pixels of a part of a frame that are darker and lighter: a light mark on a button.
struct Contrast {
  // Pixels between the two limits count in neither, so the counts need not add up to the area.
  int dark = 0, light = 0;
};
// Pixels of the rectangle outside the frame are skipped, so a button partly off the screen yields
// lower counts and no bad read.
Contrast ContrastIn(const engine::Bitmap& frame, const engine::ScreenRect& r) {
  Contrast c;
  for (int y = int(r.y); y < int(r.y + r.h); ++y)
    for (int x = int(r.x); x < int(r.x + r.w); ++x) {
      if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
      uint32_t p = frame.At(x, y);
      // The three colour bytes are added up, giving 0 to 765. Below 510, an average of 170, is
      // dark; above 660, an average of 220, is light. A pixel of 100, 150 and 200 sums to 450 and
      // is dark.
      int sum = int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
      c.dark += sum < 3 * 170;
      c.light += sum > 3 * 220;
    }
  return c;
}

TEST_F(PanelScreenTest, PanelsSayTheTextsOfTheContentFolderAndShowACloseMark) {
  std::string oldLang = std::getenv("LANG") ? std::getenv("LANG") : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  for (const char* lang : {"zh_CN.UTF-8", "en_US.UTF-8"})
    for (const char* channel : {"VIVO", "NONE"}) {
      SCOPED_TRACE(std::string(channel) + " " + lang);
      ::setenv("LANG", lang, 1);
      // The fixture is started again after LANG has changed, so the new start works under the new
      // language.
      TearDown();
      SetUp();
      // The files are written between SetUp and On(), so they are in place before a panel is
      // opened. Both languages are present each time, which makes the choice between them part of
      // the test.
      Write("Ad/PrivacyPolicy.zh.txt", "隐私政策正文\n第二行");
      Write("Ad/PrivacyPolicy.en.txt", "Privacy policy text");
      Write("Ad/AgeAppropriate.zh.txt", "适龄提示正文");
      Write("Ad/AgeAppropriate.en.txt", "Age rating text");
      On(channel, 1080);
      // rfind with position 0 can match only at the start, so this is a test for the prefix "en".
      bool en = std::string(lang).rfind("en", 0) == 0;
      const char* want[] = {en ? "Privacy policy text" : "隐私政策正文\n第二行",
                            en ? "Age rating text" : "适龄提示正文"};
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* panel = Open(kPanels[i]);
        ASSERT_NE(panel, nullptr);
        engine::Text* content = nullptr;
        for (auto* t : panel->GetComponentsInChildren<engine::Text>())
          if (t->gameObject().name() == "Content") content = t;
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->text(), want[i]);
        // The words stand out from the page they are written on.
        auto frame = engine::CaptureFrame();
        ASSERT_TRUE(frame);
        auto close = RectOf(panel, "Panel/Close");
        ASSERT_TRUE(close);
        Contrast mark = ContrastIn(*frame, *close);
        // The button must be at least a tenth dark and a twentieth light. For one of 60 by 60
        // pixels that is more than 360 dark and 180 light ones, so a plain button without a mark
        // fails one of the two.
        EXPECT_GT(mark.dark, close->w * close->h * 0.1f);
        EXPECT_GT(mark.light, close->w * close->h * 0.05f);
        // The panel is closed by message before the next one opens, so each is captured without
        // the other on top.
        engine::World::Get().SendMessage(kPanels[i].name, "ClosePanel", "");
      }
    }
  ::setenv("LANG", oldLang.c_str(), 1);
}

TEST_F(PanelScreenTest, WithoutTextFilesThePanelsStillSaySomething) {
  On("NONE", 720);
  for (const PanelKind& kind : kPanels) {
    engine::GameObject* panel = Open(kind);
    ASSERT_NE(panel, nullptr);
    // Starts false, so a panel without any "Content" text fails just like one whose text is empty.
    bool said = false;
    for (auto* t : panel->GetComponentsInChildren<engine::Text>())
      if (t->gameObject().name() == "Content") said = !t->text().empty();
    EXPECT_TRUE(said) << kind.name;
  }
}

// Reads the content folder itself, without the fixture and its written files.
TEST(PanelTexts, TheGameShipsThePolicyAndAgeTextsInBothLanguages) {
  for (const char* name : {"PrivacyPolicy", "AgeAppropriate"})
    for (const char* lang : {"zh", "en"}) {
      auto text = engine::Content::ReadText(std::string("Ad/") + name + "." + lang + ".txt");
      ASSERT_TRUE(text) << name << "." << lang;
      // The size is in bytes. Common Chinese characters take three bytes each in UTF-8, so 200
      // bytes is about 67 of them.
      EXPECT_GT(text->size(), 200u) << name << "." << lang;
    }
}

}  // namespace
