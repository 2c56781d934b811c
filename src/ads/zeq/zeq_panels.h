#pragma once
// Compliance and test panels: privacy policy, age rating, terms consent, configurable ad
// buttons, toasts and the desktop imitation of native ads.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/zeq/zeq_enum.h"
#include "ads/zeq/zeq_type.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ZEQAdManager {

#define ZEQ_WORD_COLORS(X) X(BLACK) X(WHITE)
NAMED_ENUM(ZEQWordColor, ZEQ_WORD_COLORS)

// A picture drawn by code, by name, with its natural size in pixels.
struct Picture {
  std::string name;
  engine::Vec2 size{};
};

// The state of one interface element of a panel (what gets drawn).
struct PanelElement {
  Picture picture;
  engine::Vec2 scale{1, 1};
  engine::Color color{1, 1, 1, 1};
  std::string text;
  engine::Vec2 offsetMin{};  // lower-left corner from the parent's edges, pixels
  engine::Vec2 offsetMax{};  // upper-right corner
};

struct ZEQPanelConfig {
  std::string content;
  Picture close;
  Picture panel;
  int top = 0, bottom = 0, right = 0, left = 0;
  ZEQWordColor color = ZEQWordColor::BLACK;
};
struct ZEQPrivacyPolicyConfig : ZEQPanelConfig {};
struct ZEQAgeAppropriateConfig : ZEQPanelConfig {};

class ZEQPanel : public engine::Component {
 public:
  std::vector<ZEQPanelConfig> configs;  // HUAWEI, XIAOMI, VIVO, OPPO, P_4399
  std::optional<ZEQPanelConfig> config;
  PanelElement content;
  PanelElement panel;
  PanelElement close;

  // The canvas the panel fills (the tools object's), in its own units.
  engine::Vec2 CanvasSize() const;

  void Adapt();
  void ClosePanel();
  // Shows the state above on the panel's interface elements.
  void Apply();
  // The background's scale on this canvas: grown to 85% of a landscape canvas's height (80% of
  // a portrait one's width) when it is smaller.
  engine::Vec2 FitScale(engine::Vec2 backgroundSize) const;

 protected:
  void RegisterClose();
  void FitUnadapted();
  // Where the text sits: the inner area whose margins the look sets.
  virtual engine::GameObject* InnerArea();
};

class ZEQPrivacyPolicy : public ZEQPanel {
 public:
  PanelElement maskView;
  void Awake() override;

 protected:
  engine::GameObject* InnerArea() override;
};

class ZEQAgeAppropriate : public ZEQPanel {
 public:
  void Awake() override;
};

#define ZEQ_BTN_TYPES(X) X(AGE) X(PRIVACY) X(AD_CLICK_EVENT) X(ACCOMPANYING) X(MORE_GAME)
NAMED_ENUM(BtnType, ZEQ_BTN_TYPES)
#define ZEQ_USE_TYPES(X) X(OGUI) X(COLLISION)
NAMED_ENUM(UseType, ZEQ_USE_TYPES)

class ZEQBtn : public engine::Component {
 public:
  // The scene layer answers whether the primary pointer went down on this object this frame.
  static inline std::function<bool(engine::GameObject&)> pointerDownOn;

  ZEQType::Channel channel = ZEQType::Channel::NONE;
  bool isActive = true;
  BtnType btnType = BtnType::AD_CLICK_EVENT;
  UseType useType = UseType::OGUI;
  std::string key;
  std::string callBack;
  bool hasButton = false;  // an on-screen button element is attached

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void Press();

 private:
  bool ForThisChannel() const;
  void Request(const std::string& placement);
  bool started_ = false;
};

class ZEQToast : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.0f;
  // Around the text, canvas units; the text wraps at the widest box.
  static constexpr float kPadding = 16.0f, kSide = 32.0f, kMaxWidth = 1400.0f;
  std::string text;
  int fontSize = 70;
  float lineSpacing = 70.0f;
  float shown = 0.0f;  // seconds on screen (real time)

 private:
  std::map<const void*, float> base_;  // each graphic's own opacity

  void Start() override;
  void Update() override;
  void FitText();
  void DestroySelf();
};

class TiaoKuan : public engine::Component {
 public:
  // The privacy pages' web server (over HTTPS); empty: the pages are not opened.
  static constexpr const char* kDefaultPagesServer = "https://arrowduel.example";
  static inline std::string pagesServer = kDefaultPagesServer;
  // Opens a web page; none: the desktop's browser.
  static inline std::function<void(const std::string&)> openUrl;

  void OpenYinSi();
  void OpenYongHu();
  void TongYi();
  void BuTongYi();
  // The player agreed to the terms, on this start or an earlier one ("tongyi" holds 1).
  static bool Agreed();
};

class showyisi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> go, go1, go2;
  void YSZC();
  void YSZC_CLOSE();
};

class ZEQTestAds : public engine::Component {
 public:
  int nowNativeInterstitialParam = 0;
  engine::Ref<engine::GameObject> nativeBanner, nativeInterstitial, nativePatch, fullVideo;
  std::vector<Picture> ads;
  PanelElement bannerLook;  // anchors and size of the banner imitation
  engine::Vec2 bannerAnchor{0.5f, 0.5f};
  engine::Vec2 bannerSize{};

  void Awake() override;
  void Start() override;
  void ShowNativeBanner();
  void ShowFullVideo();
  void ShowNativePatch();
  void ShowNativeInterstitial(int param);
  void CloseNativeBanner();
  void CloseNativePatch();
  void CloseNativeInterstitial();
  void PlayVideo();
  // The picture each imitation shows.
  const Picture* PictureOf(const engine::GameObject* imitation) const;

 private:
  engine::Routine Wait();
  void ShowOn(engine::GameObject* imitation, engine::GameObject* pictureHolder);
  std::vector<std::pair<const engine::GameObject*, Picture>> shown_;
};

// The panel, toast and imitation templates (and the channel looks), registered once.
void RegisterZEQPanelTemplates();
// A panel's words from the content folder: Ad/<name>.<zh|en>.txt in the system's language (the
// other language when that file is missing; a short note when both are).
std::string PanelText(const std::string& name);
// The looks of the panels, one per channel in the order HUAWEI, XIAOMI, VIVO, OPPO, P_4399.
std::vector<ZEQPanelConfig> PrivacyLooks();
std::vector<ZEQPanelConfig> AgeLooks();

}  // namespace ZEQAdManager
