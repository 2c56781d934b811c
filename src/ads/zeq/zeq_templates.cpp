// The ad layer's stored templates and the channel looks of its panels.
#include <array>
#include "ads/zeq/zeq_art.h"
#include "ads/zeq/zeq_bridge.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "ads/zeq/zeq_panels.h"
#include "ads/zeq/zeq_tools.h"

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace ZEQAdManager {
namespace {

// The channel text completes the sprite names, such as zeq/panel_huawei, which ZEQPanel::Apply
// looks up. The margin covers the left, right and bottom, while the top is fixed for all looks.
ZEQPanelConfig Look(const char* channel, const std::string& text, int w, int h, ZEQWordColor color,
                    int margin) {
  ZEQPanelConfig c;
  c.content = text;
  c.panel = {std::string("zeq/panel_") + channel, {static_cast<float>(w), static_cast<float>(h)}};
  c.close = {std::string("zeq/close_") + channel, {64, 64}};
  c.top = 124;  // below the coloured header
  c.bottom = margin;
  c.left = margin;
  c.right = margin;
  c.color = color;
  return c;
}

std::vector<ZEQPanelConfig> Looks(const std::string& text) {
  // ZEQPanel::Adapt picks by position, so reordering these entries would give a channel another
  // one's look.
  return {Look("huawei", text, 900, 600, ZEQWordColor::BLACK, 60),
          Look("xiaomi", text, 860, 580, ZEQWordColor::BLACK, 56),
          Look("vivo", text, 920, 620, ZEQWordColor::WHITE, 64),
          Look("oppo", text, 880, 600, ZEQWordColor::BLACK, 58),
          Look("p_4399", text, 840, 560, ZEQWordColor::WHITE, 52)};
}

// A full-screen notice: a dimmed screen, the panel with its title, text and close button.
void BuildPanel(engine::GameObject& root, const char* title, const std::string& text,
                bool withMask) {
  using namespace engine;
  // Called ahead of the lookups of zeq/ sprites below.
  MakeZEQArt();
  root.AddComponent<RectTransform>()->Stretch();
  Image* dim = ui::MakeImage("Dim", &root.transform(), nullptr, Color{0, 0, 0, 0.55f});
  dim->GetComponent<RectTransform>()->Stretch();
  // The plain look, until a channel's look replaces it.
  Image* panel = ui::MakeImage("Panel", &root.transform(), Sprites::Find("zeq/panel_plain"));
  // FitUnadapted reads this size when no channel look applies, and scales the page from it.
  panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
  Text* t = ui::MakeText("Title", &panel->transform(), title, 46);
  t->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50}, {700, 80});
  t->outlineWidth(2);
  Transform* area = &panel->transform();
  // With a mask, MaskView takes the margins and the text fills it; without one, the text takes the
  // same margins itself. ZEQPanel finds these children by the names Panel, MaskView, Content and
  // Close, so renaming one breaks its lookup.
  if (withMask) area = &ui::MakeRect("MaskView", area)->Stretch(60, 56, 60, 124).transform();
  Text* content = ui::MakeText("Content", area, text, 24, Color{0, 0, 0, 1});
  content->GetComponent<RectTransform>()->Stretch(withMask ? 0 : 60, withMask ? 0 : 56,
                                                  withMask ? 0 : 60, withMask ? 0 : 124);
  content->alignment(TextAnchor::UpperLeft);
  Image* close = ui::MakeImage("Close", &panel->transform(), Sprites::Find("zeq/close_plain"),
                               Color{1, 1, 1, 1});
  close->GetComponent<RectTransform>()->Place({1, 1}, {-18, -18}, {64, 64}, {1, 1});
  // No listener is added here; RegisterClose attaches it when the panel component wakes.
  close->gameObject().AddComponent<Button>();
}

}  // namespace

std::string PanelText(const std::string& name) {
  // Any system language other than English tries the Chinese file first.
  bool english = engine::Application::systemLanguage() == engine::SystemLanguage::English;
  for (const char* lang : english ? std::array{"en", "zh"} : std::array{"zh", "en"})
    if (auto text = engine::Content::ReadText("Ad/" + name + "." + lang + ".txt")) {
      std::string t = *text;
      while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
      // A file holding nothing but line ends counts as missing, so the other language gets its
      // turn.
      if (!t.empty()) return t;
    }
  engine::Log::Warning(engine::Str("Ad/", name, ".zh.txt and .en.txt are missing"));
  return english ? "The full text is on the game's web site." : "完整内容请见游戏官网。";
}

std::vector<ZEQPanelConfig> PrivacyLooks() { return Looks(PanelText("PrivacyPolicy")); }
std::vector<ZEQPanelConfig> AgeLooks() { return Looks(PanelText("AgeAppropriate")); }

// Each name is checked first, so a repeated call registers nothing twice and a template stored
// earlier is kept.
void RegisterZEQTemplates() {
  engine::World& world = engine::World::Get();
  if (!world.LoadTemplate("ZEQOrbelAdMananger"))
    world.RegisterTemplate("ZEQOrbelAdMananger", [](engine::GameObject& root) {
      auto* m = root.AddComponent<ZEQOrbelAdManager>();
      m->adEditor = LoadAdEditor();
      // This must follow the loading of the settings, which would otherwise overwrite the channel
      // chosen for the run.
      if (ZEQInit::channel) m->adEditor.channel = *ZEQInit::channel;
    });
  if (!world.LoadTemplate("ZEQAdBridge"))
    world.RegisterTemplate("ZEQAdBridge",
                           [](engine::GameObject& root) { root.AddComponent<ZEQBridge>(); });
  if (!world.LoadTemplate("ZEQTools"))
    world.RegisterTemplate("ZEQTools", [](engine::GameObject& root) {
      // A screen-covering canvas above the game's own interfaces.
      root.AddComponent<engine::Canvas>()->sortingOrder(900);
      root.AddComponent<ZEQTools>();
    });
  RegisterZEQPanelTemplates();
}

void RegisterZEQPanelTemplates() {
  engine::World& world = engine::World::Get();
  if (!world.LoadTemplate("ZEQPrivacyPolicy"))
    world.RegisterTemplate("ZEQPrivacyPolicy", [](engine::GameObject& root) {
      root.name("ZEQPrivacyPolicy");
      std::vector<ZEQPanelConfig> looks = PrivacyLooks();
      // All five looks carry the same text, so the first one serves the plain page. It has to be
      // read before looks is moved into the component below. The mask is required, as
      // ZEQPrivacyPolicy::InnerArea looks for MaskView.
      BuildPanel(root, "隐私政策  Privacy Policy", looks[0].content, true);
      root.AddComponent<ZEQPrivacyPolicy>()->configs = std::move(looks);
    });
  if (!world.LoadTemplate("ZEQAgeAppropriate"))
    world.RegisterTemplate("ZEQAgeAppropriate", [](engine::GameObject& root) {
      root.name("ZEQAgeAppropriate");
      std::vector<ZEQPanelConfig> looks = AgeLooks();
      // Built without a mask, because the inherited InnerArea expects the text directly under
      // Panel.
      BuildPanel(root, "适龄提示  Age Rating", looks[0].content, false);
      root.AddComponent<ZEQAgeAppropriate>()->configs = std::move(looks);
    });
  if (!world.LoadTemplate("ZEQToast"))
    world.RegisterTemplate("ZEQToast", [](engine::GameObject& root) {
      using namespace engine;
      root.name("ZEQToast");
      // One line of the scheduler's size 70 fits; the toast grows for more.
      float pad = ZEQToast::kPadding, side = ZEQToast::kSide;
      // Starts at the widest box, 1400 by 70 + 32 = 102, so the text is first laid out at full
      // width; FitText then shrinks or grows the box.
      root.AddComponent<RectTransform>()->Place({0.5f, 0}, {0, 190},
                                                {ZEQToast::kMaxWidth, 70 + 2 * pad});
      Image* bg = root.AddComponent<Image>(Sprites::Find("rounded"));
      bg->color(Color{0.08f, 0.08f, 0.1f, 0.82f});
      bg->type(ImageType::Sliced);
      // Lets pointer input pass through the toast's background to whatever lies beneath.
      bg->raycastTarget(false);
      Text* t = ui::MakeText("Text", &root.transform(), "", 70);
      // These margins are the same ones FitText adds around the measured text, so both must change
      // together.
      t->GetComponent<RectTransform>()->Stretch(side, pad, side, pad);
      root.AddComponent<ZEQToast>();
    });
  if (!world.LoadTemplate("ZEQTestAds"))
    world.RegisterTemplate("ZEQTestAds", [](engine::GameObject& root) {
      using namespace engine;
      MakeZEQArt();
      root.name("ZEQTestAds");
      // Higher than the 900 of the ZEQTools canvas, so the imitations cover the notices too.
      root.AddComponent<Canvas>()->sortingOrder(940);
      auto* t = root.AddComponent<ZEQTestAds>();
      // Each part starts hidden and centred; ShowOn later gives it a picture and activates it.
      auto part = [&root](const char* name, Vec2 size) {
        Image* img = ui::MakeImage(name, &root.transform(), nullptr, Color{1, 1, 1, 1});
        img->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, size);
        img->gameObject().SetActive(false);
        return &img->gameObject();
      };
      t->nativeBanner = part("nativeBanner", {1000, 150});
      t->nativeInterstitial = part("nativeInterstitial", {1000, 640});
      t->nativeInterstitial->GetComponent<Image>()->color(Color{0.1f, 0.1f, 0.14f, 0.92f});
      // ShowNativeInterstitial searches for this child by the name Panel.
      Image* shown = ui::MakeImage("Panel", &t->nativeInterstitial->transform());
      shown->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 30}, {900, 450});
      // A 1000x150 picture in the 900x450 area is drawn 900x135 instead of being stretched.
      shown->preserveAspect(true);
      Button* close = ui::MakeButton("Close", &t->nativeInterstitial->transform(), "关闭  Close",
                                     Color::Rgb(0xe8663d));
      close->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 30}, {300, 90}, {0.5f, 0});
      // Closing goes through the component, so the scheduler also hears of it; merely hiding the
      // object would leave out that report.
      close->onClick.AddListener([t] { t->CloseNativeInterstitial(); });
      t->nativePatch = part("nativePatch", {600, 300});
      t->fullVideo = part("fullVideo", {1920, 1080});
      // ShowOn shows nothing unless at least four pictures are listed.
      for (int i = 0; i < 4; ++i)
        t->ads.push_back({"zeq/test_ad_" + std::to_string(i), {1000, 150}});
    });
}

}  // namespace ZEQAdManager
