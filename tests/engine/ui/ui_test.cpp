// The interface: scaling from the reference resolution, anchors, drawing fills, routing
// presses to the top-most element before the battlefield.
#include "engine/physics/physics.h"
#include "engine/platform_fixture.h"
#include "engine/render/text.h"

using namespace engine;

namespace {
// Records the presses that reach the battlefield (a collider under the pointer).
class FieldProbe : public Component {
 public:
  int downs = 0, ups = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
};
}  // namespace

class UiTest : public PlatformTest {
 protected:
  GameObject* canvas_ = nullptr;
  void SetUp() override {
    PlatformTest::SetUp();
    canvas_ = ui::MakeCanvas("Canvas");
  }
  Transform* root() { return &canvas_->transform(); }
};

TEST_F(UiTest, CanvasScalesTheReferenceResolutionAndAnchorsFollow) {
  Image* img = ui::MakeImage("Corner", root(), nullptr, Color{1, 0, 0, 1});
  img->GetComponent<RectTransform>()->Place({1, 1}, {-50, -50}, {200, 100}, {1, 1});
  struct Case {
    int w, h;
    float scale;
  };
  for (Case c :
       {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}, Case{1280, 1280, 2.0f / 3.0f}}) {
    SCOPED_TRACE(c.h);
    platform_->Resize(c.w, c.h);
    Canvas* cv = canvas_->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-3f);
    auto r = img->GetComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(r);
    ScreenRect vp = Screen::viewport();
    // 50 reference pixels in from the game area's top-right corner, 200 x 100 in size.
    EXPECT_NEAR(r->x + r->w, vp.x + vp.w - 50 * c.scale, 1.0f);
    EXPECT_NEAR(r->y, vp.y + 50 * c.scale, 1.0f);
    EXPECT_NEAR(r->w, 200 * c.scale, 1.0f);
    EXPECT_NEAR(r->h, 100 * c.scale, 1.0f);
  }

  // Stretch with insets follows the parent; a parent's scale carries to its children.
  platform_->Resize(1920, 1080);
  RectTransform* panel = ui::MakeRect("Panel", root());
  panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
  RectTransform* inner = ui::MakeRect("Inner", &panel->transform());
  inner->Stretch(10, 20, 30, 40);
  auto r = inner->screenRect();
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->x, 760 + 10, 0.5f);
  EXPECT_NEAR(r->w, 400 - 40, 0.5f);
  EXPECT_NEAR(r->y, 340 + 40, 0.5f);
  EXPECT_NEAR(r->h, 400 - 60, 0.5f);
  panel->transform().localScale({0.5f, 0.5f});
  r = inner->screenRect();
  EXPECT_NEAR(r->w, 180, 0.5f);
  EXPECT_NEAR(r->x, 960 - 100 + 5, 0.5f);
}

TEST_F(UiTest, FillAmountsDrawThatPartOfTheImage) {
  platform_->Resize(640, 360);
  MakeCamera();
  Image* img = ui::MakeImage("Bar", root(), nullptr, Color{1, 0, 0, 1});
  img->GetComponent<RectTransform>()->Stretch();
  img->type(ImageType::Filled);
  const int total = 640 * 360;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    int probeX, probeY;  // a pixel that must be filled
    int emptyX, emptyY;  // and one that must not
  };
  for (Case c : {Case{FillMethod::Horizontal, 0, 0.25f, 10, 180, 300, 180},
                 Case{FillMethod::Horizontal, 1, 0.25f, 630, 180, 300, 180},
                 Case{FillMethod::Vertical, 0, 0.5f, 320, 350, 320, 10},
                 Case{FillMethod::Radial360, 2, 0.25f, 400, 100, 200, 100},
                 Case{FillMethod::Radial360, 0, 0.75f, 100, 300, 500, 300},
                 Case{FillMethod::Horizontal, 0, 0.0f, -1, -1, 10, 180},
                 Case{FillMethod::Radial360, 0, 1.0f, 10, 10, -1, -1}}) {
    SCOPED_TRACE(int(c.method) * 10 + c.origin);
    img->fillMethod(c.method);
    img->fillOrigin(c.origin);
    img->fillAmount(c.amount);
    Bitmap f = Capture();
    int red = Count(f, 0xff0000);
    // Radial fills of a rectangle cover their share of its area too.
    EXPECT_NEAR(double(red) / total, c.amount, 0.02);
    if (c.probeX >= 0) {
      EXPECT_EQ(Rgb(f, c.probeX, c.probeY), 0xff0000u);
    }
    if (c.emptyX >= 0) {
      EXPECT_NE(Rgb(f, c.emptyX, c.emptyY), 0xff0000u);
    }
  }
  img->fillAmount(3.0f);  // clamped
  EXPECT_EQ(img->fillAmount(), 1.0f);

  // See-through colours blend in every way of drawing, plain and filled.
  img->color(Color{1, 0, 0, 0.5f});
  for (auto [type, method] : {std::pair{ImageType::Simple, FillMethod::Horizontal},
                              std::pair{ImageType::Filled, FillMethod::Radial360}}) {
    img->type(type);
    img->fillMethod(method);
    img->fillAmount(type == ImageType::Filled ? 0.99f : 1.0f);
    Bitmap f = Capture();
    EXPECT_NEAR(int(Rgb(f, 160, 180) >> 16), 128, 3);
  }
}

TEST_F(UiTest, APressOnAButtonIsTheInterfacesAndClicksOnRelease) {
  MakeCamera();
  // A collider under the whole screen stands for the battlefield.
  GameObject* field = world().CreateObject("Field");
  field->AddComponent<BoxCollider2D>()->size({40, 20});
  auto* probe = field->AddComponent<FieldProbe>();

  Button* b = ui::MakeButton("Play", root(), "Play");
  b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  int clicks = 0, downs = 0;
  b->onClick.AddListener([&] { ++clicks; });
  b->onPointerDown.AddListener([&] { ++downs; });
  Frames(1);
  Vec2 centre = b->GetComponent<RectTransform>()->screenRect()->center();

  // Press on the button: consumed, pressed look, nothing on the field; click on release.
  Input::PushPointerDown(centre);
  Frames(1);
  EXPECT_TRUE(Input::pointerConsumed());
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  Bitmap pressedLook = Capture();
  Input::PushPointerUp(centre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(probe->downs, 0);
  Bitmap normalLook = Capture();
  // Pressed shows darker.
  EXPECT_LT(pressedLook.ColorAt(int(centre.x) - 60, int(centre.y)).r,
            normalLook.ColorAt(int(centre.x) - 60, int(centre.y)).r);

  // A press beside the button reaches the field and is not consumed.
  Tap({50, 50});
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(clicks, 1);

  // Press on the button, release away from it: no click.
  Input::PushPointerDown(centre);
  Frames(1);
  Input::PushPointerMove({50, 50});
  Input::PushPointerUp({50, 50});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->downs, 1);

  // A switched-off or non-interactable button: the first lets presses through, the second
  // still takes them but does not click.
  b->interactable(false);
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->downs, 1);
  b->gameObject().SetActive(false);
  Tap(centre);
  EXPECT_EQ(probe->downs, 2);
}

TEST_F(UiTest, SiblingOrderDecidesWhoIsOnTop) {
  MakeCamera();
  Button* a = ui::MakeButton("A", root(), "A");
  Button* b = ui::MakeButton("B", root(), "B");
  for (Button* x : {a, b})
    x->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  std::vector<std::string> clicks;
  a->onClick.AddListener([&] { clicks.push_back("A"); });
  b->onClick.AddListener([&] { clicks.push_back("B"); });
  Frames(1);
  Vec2 c = a->GetComponent<RectTransform>()->screenRect()->center();

  Tap(c);  // B is the later sibling: drawn last, hit first
  a->transform().SetAsLastSibling();
  Tap(c);
  // A child is over its parent: a label that takes presses inside A still clicks A.
  Text* label = a->transform().Find("Label")->gameObject().GetComponent<Text>();
  label->raycastTarget(true);
  Tap(c);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A", "A"}));
  EXPECT_EQ(ui::Raycast(c), label);

  // Drawing follows the same order: recolour and look at the middle pixel.
  a->GetComponent<Image>()->color(Color{0, 1, 0, 1});
  b->GetComponent<Image>()->color(Color{0, 0, 1, 1});
  label->text("");
  Bitmap f = Capture();
  EXPECT_EQ(Rgb(f, int(c.x) - 60, int(c.y)), 0x00ff00u);
  b->transform().SetAsLastSibling();
  f = Capture();
  EXPECT_EQ(Rgb(f, int(c.x) - 60, int(c.y)), 0x0000ffu);

  // Canvases: a higher sorting order is on top of a lower one.
  GameObject* top = ui::MakeCanvas("Top", 5);
  Button* t = ui::MakeButton("T", &top->transform(), "T");
  t->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  t->onClick.AddListener([&] { clicks.push_back("T"); });
  Frames(1);
  Tap(c);
  EXPECT_EQ(clicks.back(), "T");
}

TEST_F(UiTest, TextIsDrawnAndOnlyRedrawnWhenItChanges) {
  MakeCamera();
  Text* t = ui::MakeText("Label", root(), "命中 Hits 123", 80, Color{1, 1, 1, 1});
  t->GetComponent<RectTransform>()->Stretch();
  EXPECT_FALSE(Fonts::path().empty());
  EXPECT_TRUE(Fonts::hasChinese()) << "fonts-wqy-microhei is installed by scripts/setup";
  // Headless frames draw nothing; each capture draws one.
  auto drawn = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Capture();
    }
  };
  drawn(3);
  EXPECT_EQ(t->image().renders(), 1);
  Bitmap f = Capture();
  EXPECT_GT(Count(f, 0xffffff), 500);
  t->color(Color{1, 0, 0, 1});  // a colour change is a tint, not a redraw
  drawn(2);
  EXPECT_EQ(t->image().renders(), 1);
  t->text("重置 Reset");
  drawn(2);
  EXPECT_EQ(t->image().renders(), 2);
  EXPECT_GT(t->image().width(), 50);
}

TEST_F(UiTest, ATextShownAgainTakesBackItsImagesWithoutLayingThemOut) {
  MakeCamera();
  // Two damage numbers of a pool, outlined, each shown with one value and then another.
  auto number = [&](const char* name, const char* text, float x) {
    Text* t = ui::MakeText(name, root(), text, 60, Color{1, 1, 1, 1});
    t->outlineWidth(4);
    t->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, 0}, {300, 100});
    return t;
  };
  Text* a = number("A", "-20", -300);
  Bitmap first = Capture();
  ASSERT_EQ(a->image().renders(), 1);
  ASSERT_GT(Count(first, 0xffffff), 100);
  a->text("-51");
  Capture();
  EXPECT_EQ(a->image().renders(), 2);
  a->text("-20");
  Bitmap again = Capture();
  EXPECT_EQ(a->image().renders(), 2);
  EXPECT_EQ(a->image().reuses(), 1);
  int differ = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) differ += first.At(x, y) != again.At(x, y);
  EXPECT_EQ(differ, 0);
  // Another number takes the value the first one showed before.
  Text* b = number("B", "-51", 300);
  Capture();
  EXPECT_EQ(b->image().renders(), 0);
  EXPECT_EQ(b->image().reuses(), 1);
  EXPECT_GT(b->image().outlineWidthPx(), b->image().width());
  // A value not shown before is laid out.
  a->text("-7");
  Capture();
  EXPECT_EQ(a->image().renders(), 3);
  EXPECT_EQ(a->image().reuses(), 1);
  // A score climbing through fifty values does not push out a number that came back.
  for (int i = 0; i < 50; ++i) {
    a->text(std::to_string(1000 + i * 50));
    Capture();
  }
  EXPECT_EQ(a->image().renders(), 53);
  b->text("-20");
  Capture();
  EXPECT_EQ(b->image().renders(), 0);
  EXPECT_EQ(b->image().reuses(), 2);
}

TEST_F(UiTest, TextGrowingFrameByFrameKeepsItsLettersUntilItsSizeHolds) {
  MakeCamera();
  Text* t = ui::MakeText("Title", root(), "胜利 Victory", 60, Color{1, 1, 1, 1});
  t->GetComponent<RectTransform>()->Stretch();
  auto drawn = [&](int frames) {
    Bitmap f;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      f = Capture();
    }
    return f;
  };
  drawn(2);
  ASSERT_EQ(t->image().renders(), 1);
  int whole = Count(drawn(1), 0xffffff);
  // A popup appearing: the text grows with it for a few frames, drawn all along.
  for (int i = 1; i <= 8; ++i) {
    float s = 0.7f + 0.05f * float(i);
    t->transform().localScale({s, s});
    Bitmap f = drawn(1);
    EXPECT_GT(Count(f, 0xffffff), whole / 4) << i;
  }
  EXPECT_EQ(t->image().renders(), 1);
  // Once its size holds, the letters are drawn at it.
  drawn(7);
  EXPECT_EQ(t->image().renders(), 2);
  EXPECT_EQ(t->image().pixelSize(), int(std::lround(60 * 1.1f * 720.0f / 1080.0f)));
}

TEST_F(UiTest, LinesOfTextAreTheirLineSpacingApart) {
  MakeCamera();
  Text* t = ui::MakeText("Lines", root(), "一行\n两行\n三行", 40);
  t->GetComponent<RectTransform>()->Stretch();
  EXPECT_EQ(t->lineSpacing(), 0);  // the font's own
  float sf = canvas_->GetComponent<Canvas>()->scaleFactor();
  auto heightAt = [&](float spacing) {
    t->lineSpacing(spacing);
    ui::DrawCanvases(platform_->graphics());
    return t->image().height();
  };
  int natural = heightAt(0);
  int wide = heightAt(100), narrow = heightAt(50);
  EXPECT_NEAR(wide - narrow, 2 * 50 * sf, 2);  // three lines: two steps of spacing
  EXPECT_GT(wide, natural);
  EXPECT_EQ(heightAt(0), natural);
}

TEST_F(UiTest, ACanvasGroupFadesItsPartAndCanLetPressesThrough) {
  MakeCamera();
  Button* under = ui::MakeButton("Under", root(), "");
  under->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  RectTransform* popup = ui::MakeRect("Popup", root());
  popup->Stretch();
  auto* group = popup->gameObject().AddComponent<CanvasGroup>();
  Image* panel = ui::MakeImage("Panel", &popup->transform(), nullptr, Color{1, 0, 0, 1});
  panel->GetComponent<RectTransform>()->Stretch();
  Button* over = ui::MakeButton("Over", &popup->transform(), "");
  over->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  std::vector<std::string> clicks;
  under->onClick.AddListener([&] { clicks.push_back("under"); });
  over->onClick.AddListener([&] { clicks.push_back("over"); });
  Frames(1);
  Vec2 c = under->GetComponent<RectTransform>()->screenRect()->center();

  group->alpha(0.5f);
  Bitmap f = Capture();
  EXPECT_NEAR(int(Rgb(f, 20, 20) >> 16), 128, 3);  // the panel at half strength

  Tap(c);  // the popup's button is on top
  group->interactable(false);
  Tap(c);  // taken by the popup, but no click
  group->blocksRaycasts(false);
  Tap(c);  // goes through to the button below
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}
