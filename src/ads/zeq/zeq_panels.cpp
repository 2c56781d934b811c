#include "ads/zeq/zeq_panels.h"

#include <algorithm>
#include <cmath>

#include "ads/zeq/zeq_global.h"
#include "ads/zeq/zeq_tools.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/services.h"
#include "engine/platform/storage.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"

namespace ZEQAdManager {

using ZEQType::Channel;

// ---- panels --------------------------------------------------------------------

engine::Vec2 ZEQPanel::CanvasSize() const {
  if (auto* rt = GetComponent<engine::RectTransform>())
    if (engine::Canvas* c = rt->canvas()) return c->size();
  return {1920, 1080};  // on no canvas: the reference size
}

engine::Vec2 ZEQPanel::FitScale(engine::Vec2 size) const {
  // The canvas, not the screen's pixels: the panel is drawn on it, scaled with it.
  engine::Vec2 canvas = CanvasSize();
  float s = 1.0f;
  // A 900x600 page on a 1920x1080 canvas grows by 918 / 600 = 1.53. On a 1080x1920 canvas it keeps
  // scale 1, as 900 already exceeds 864. A square canvas takes the portrait branch, and a zero
  // size is never divided by.
  if (canvas.y < canvas.x) {
    if (size.y > 0 && size.y < 0.85f * canvas.y) s = 0.85f * canvas.y / size.y;
  } else {
    if (size.x > 0 && size.x < 0.8f * canvas.x) s = 0.8f * canvas.x / size.x;
  }
  return {s, s};
}

// The case order must match the order of configs, which has to be filled before this runs.
void ZEQPanel::Adapt() {
  int index = -1;
  switch (ZEQGlobal::GetChannel()) {
    case Channel::HUAWEI:
      index = 0;
      break;
    case Channel::XIAOMI:
      index = 1;
      break;
    case Channel::VIVO:
      index = 2;
      break;
    case Channel::OPPO:
      index = 3;
      break;
    case Channel::P_4399:
      index = 4;
      break;
    default:
      break;
  }
  // Leaving config empty is the signal the Awake methods test to fall back to FitUnadapted.
  if (index < 0 || index >= static_cast<int>(configs.size())) return;
  config = configs[static_cast<size_t>(index)];
  engine::World::Get().DontDestroyOnLoad(&gameObject());

  panel.picture = config->panel;
  panel.scale = FitScale(panel.picture.size);
  content.color =
      config->color == ZEQWordColor::WHITE ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
  close.picture = config->close;
  content.text = config->content;
  Apply();
}

namespace {
engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}
void Margins(engine::GameObject* obj, const PanelElement& e) {
  // offsetMax holds negative insets from the right and top edges, while Stretch takes positive
  // ones, hence the sign change. Offsets (60, 60) and (-60, -124) become Stretch(60, 60, 60, 124).
  if (auto* rt = obj ? obj->GetComponent<engine::RectTransform>() : nullptr)
    rt->Stretch(e.offsetMin.x, e.offsetMin.y, -e.offsetMax.x, -e.offsetMax.y);
}
}  // namespace

engine::GameObject* ZEQPanel::InnerArea() { return Child(gameObject(), "Panel/Content"); }
engine::GameObject* ZEQPrivacyPolicy::InnerArea() { return Child(gameObject(), "Panel/MaskView"); }

// A missing child is skipped, and an unknown sprite or a zero width leaves the template's picture
// or size in place.
void ZEQPanel::Apply() {
  if (engine::GameObject* bg = Child(gameObject(), "Panel")) {
    if (auto* img = bg->GetComponent<engine::Image>())
      if (engine::Sprite* sp = engine::Sprites::Find(panel.picture.name)) img->sprite(sp);
    if (auto* rt = bg->GetComponent<engine::RectTransform>())
      if (panel.picture.size.x > 0) rt->sizeDelta(panel.picture.size);
    bg->transform().localScale(panel.scale);
  }
  if (engine::GameObject* x = Child(gameObject(), "Panel/Close")) {
    if (auto* img = x->GetComponent<engine::Image>())
      if (engine::Sprite* sp = engine::Sprites::Find(close.picture.name)) img->sprite(sp);
    if (auto* rt = x->GetComponent<engine::RectTransform>())
      if (close.picture.size.x > 0) rt->sizeDelta(close.picture.size);
  }
  // Matching by name instead of path finds the text in both layouts: directly under Panel, or
  // inside MaskView.
  for (auto* t : gameObject().GetComponentsInChildren<engine::Text>(true))
    if (t->gameObject().name() == "Content") {
      if (!content.text.empty()) t->text(content.text);
      t->color(content.color);
    }
}

void ZEQPanel::ClosePanel() {
  engine::Log::Debug("ccc");
  gameObject().SetActive(false);
}

// The child Panel/Close must exist by now, or only the ClosePanel message can close the panel.
void ZEQPanel::RegisterClose() {
  RegisterMessage("ClosePanel", [this](const std::string&) { ClosePanel(); });
  if (engine::GameObject* x = Child(gameObject(), "Panel/Close"))
    if (auto* b = x->GetComponent<engine::Button>())
      b->onClick.AddListener([this] { ClosePanel(); });
}

void ZEQPanel::FitUnadapted() {
  // Without a channel look the template's own page is fitted the same way, so it is as
  // readable on every screen.
  engine::GameObject* bg = Child(gameObject(), "Panel");
  auto* rt = bg ? bg->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  panel.scale = FitScale(rt->sizeDelta());
  bg->transform().localScale(panel.scale);
}

void ZEQPrivacyPolicy::Awake() {
  RegisterClose();
  Adapt();
  if (!config) return FitUnadapted();
  // Right and top are negated because offsetMax is measured from the parent's upper-right corner;
  // Margins turns them back.
  maskView.offsetMax = {static_cast<float>(-config->right), static_cast<float>(-config->top)};
  maskView.offsetMin = {static_cast<float>(config->left), static_cast<float>(config->bottom)};
  Margins(InnerArea(), maskView);
}

void ZEQAgeAppropriate::Awake() {
  RegisterClose();
  Adapt();
  if (!config) return FitUnadapted();
  // Here the text element carries the margins itself, as this page has no mask around it.
  content.offsetMax = {static_cast<float>(-config->right), static_cast<float>(-config->top)};
  content.offsetMin = {static_cast<float>(config->left), static_cast<float>(config->bottom)};
  Margins(InnerArea(), content);
}

// ---- configurable button -------------------------------------------------------

bool ZEQBtn::ForThisChannel() const {
  return channel == Channel::NONE || channel == ZEQGlobal::GetChannel();
}

void ZEQBtn::Request(const std::string& placement) {
  // The completion holds a copy of the name, so it does not need this button to exist when it
  // runs. The follow-up request gets no completion, so the chain ends after two placements.
  std::string next = callBack;
  ZEQGlobal::StartAds().CallAds(placement,
                                [next] {
                                  if (!next.empty()) ZEQGlobal::StartAds().CallAds(next, {}, {});
                                },
                                {});
}

void ZEQBtn::Start() {
  started_ = true;
  if (!ForThisChannel()) {
    // On a foreign channel isActive decides whether the object stays visible, and no click
    // handling is attached.
    gameObject().SetActive(isActive);
    return;
  }
  if (useType == UseType::OGUI) {
    auto* button = GetComponent<engine::Button>();
    if (!button) button = gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener([this] { Press(); });
    hasButton = true;
    RegisterMessage("Press", [this](const std::string&) { Press(); });
  }
}

void ZEQBtn::OnEnable() {
  // An accompanying placement is requested on each enabling, not on a press; Press ignores this
  // type.
  if (ForThisChannel() && btnType == BtnType::ACCOMPANYING) Request(key);
}

void ZEQBtn::Update() {
  // Only collision buttons are polled; the others get their presses from the listener and message
  // set up in Start.
  if (useType != UseType::COLLISION || !ForThisChannel()) return;
  bool hit = false;
  // When pointerDownOn is set its answer is final, and the camera test below is not tried.
  if (pointerDownOn) {
    hit = pointerDownOn(gameObject());
  } else if (engine::Input::GetMouseButtonDown(0)) {
    // The pointer's ray from the camera meets this object's own collider.
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Vec2 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
      if (auto* col = GetComponent<engine::Collider2D>()) hit = col->OverlapPoint(p);
    }
  }
  if (hit) Press();
}

void ZEQBtn::Press() {
  if (!ForThisChannel()) return;
  engine::World& world = engine::World::Get();
  switch (btnType) {
    case BtnType::AGE:
      world.SendMessage("ZEQTools", "ShowAgeAppropriateTips", "");
      break;
    case BtnType::PRIVACY:
      world.SendMessage("ZEQTools", "ShowPrivacyPolicy", "");
      break;
    case BtnType::AD_CLICK_EVENT:
      Request(key);
      break;
    case BtnType::MORE_GAME:
      ZEQGlobal::MoreGame();
      break;
    case BtnType::ACCOMPANYING:
      break;
  }
}

// ---- toast ---------------------------------------------------------------------

void ZEQToast::Start() {
  // The text and its style are copied once, so they must be set on the toast before Start runs.
  for (auto* t : gameObject().GetComponentsInChildren<engine::Text>(true)) {
    t->text(text);
    t->fontSize(static_cast<float>(fontSize));
    t->lineSpacing(lineSpacing);
  }
}

void ZEQToast::FitText() {
  // The box grows with the lines the text was laid out in (known once it has been drawn).
  auto* rt = GetComponent<engine::RectTransform>();
  auto* t = gameObject().GetComponentInChildren<engine::Text>();
  auto* canvas = rt ? rt->canvas() : nullptr;
  // Until the text has been drawn its image has no height, so the box keeps its size and a later
  // frame tries again.
  if (!t || !canvas || t->image().height() <= 0) return;
  // The text image is measured in pixels, and dividing by the scale factor gives canvas units. At
  // factor 2 an image 800 wide needs 400 + 64 + 4 = 468 units.
  float sf = canvas->scaleFactor();
  engine::Vec2 size = rt->sizeDelta();
  // A little slack in the width, so the text keeps the lines it was laid out in.
  engine::Vec2 want{
      std::min(kMaxWidth, t->image().width() / sf + 2 * kSide + 4),
      std::max(static_cast<float>(fontSize), t->image().height() / sf) + 2 * kPadding};
  // Differences of up to half a unit are ignored, so rounding does not resize the box every frame.
  if (std::fabs(size.x - want.x) > 0.5f || std::fabs(size.y - want.y) > 0.5f) rt->sizeDelta(want);
}

void ZEQToast::Update() {
  FitText();
  // Unscaled time lets the toast run out even while the game's time scale is zero.
  shown += engine::Time::unscaledDeltaTime();
  // Fades out over its last half second.
  float alpha = engine::mathf::Clamp01((kShowSeconds - shown) / 0.5f);
  for (auto* g : gameObject().GetComponentsInChildren<engine::Graphic>(true)) {
    engine::Color c = g->color();
    // The first opacity seen is kept, since multiplying the already faded one each frame would
    // compound the fade. At 1.75 seconds alpha is 0.5, so a background of 0.82 is drawn at 0.41.
    if (!base_.count(g)) base_[g] = c.a;
    g->color(c.WithAlpha(base_[g] * alpha));
  }
  if (shown >= kShowSeconds) DestroySelf();
}

void ZEQToast::DestroySelf() { engine::Destroy(&gameObject()); }

// ---- terms ---------------------------------------------------------------------

namespace {
void OpenPage(const char* path) {
  if (TiaoKuan::pagesServer.empty()) {
    engine::Log::Info(engine::Str("No privacy pages server is set; not opening ", path));
    return;
  }
  // The paths begin with a slash, so trailing ones are removed from the server to avoid doubling
  // them.
  std::string url = TiaoKuan::pagesServer;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += path;
  if (TiaoKuan::openUrl)
    TiaoKuan::openUrl(url);
  else
    engine::Application::OpenURL(url);
}
}  // namespace

void TiaoKuan::OpenYinSi() { OpenPage("/privacy/privacy_tbrqwz.html"); }
void TiaoKuan::OpenYongHu() { OpenPage("/privacy/user_agreement_tbrqwz.html"); }
void TiaoKuan::TongYi() {
  gameObject().SetActive(false);
  engine::Settings::SetInt("tongyi", 1);
  // Saved at once: the answer holds even if the game ends a moment later.
  engine::Settings::Save();
  engine::Trace::Event("consent", {{"answer", "agreed"}});
}
void TiaoKuan::BuTongYi() {
  engine::Trace::Event("consent", {{"answer", "declined"}});
  engine::Application::Quit();
}
bool TiaoKuan::Agreed() { return engine::Settings::GetInt("tongyi", 0) == 1; }

void showyisi::YSZC() {
  if (go) go->SetActive(true);
  if (go2) go2->SetActive(true);
  engine::Trace::Event("consent", {{"shown", true}});
}

void showyisi::YSZC_CLOSE() {
  if (!TiaoKuan::Agreed()) return;
  if (go) go->SetActive(false);
  if (go2) go2->SetActive(false);
  engine::Trace::Event("consent", {{"shown", false}});
}

// ---- test imitations -----------------------------------------------------------

void ZEQTestAds::Awake() {
  RegisterMessage("CloseNativeBanner", [this](const std::string&) { CloseNativeBanner(); });
  RegisterMessage("CloseNativePatch", [this](const std::string&) { CloseNativePatch(); });
  RegisterMessage("CloseNativeInterstitial",
                  [this](const std::string&) { CloseNativeInterstitial(); });
}

void ZEQTestAds::Start() {
  engine::World& world = engine::World::Get();
  // If another object already bears the name, this one destroys itself before it is marked to
  // outlive scene changes.
  for (auto* other : world.FindObjectsOfType<ZEQTestAds>())
    if (other != this && other->gameObject().name() == "ZEQTestAds") {
      engine::Destroy(&gameObject());
      return;
    }
  gameObject().name("ZEQTestAds");
  world.DontDestroyOnLoad(&gameObject());
}

engine::Routine ZEQTestAds::Wait() { co_await engine::WaitForSeconds(0.5f); }

void ZEQTestAds::ShowOn(engine::GameObject* imitation, engine::GameObject* holder) {
  // The draw below indexes four pictures. With fewer, the imitation stays hidden, as its caller
  // left it.
  if (!imitation || ads.size() < 4) return;
  const Picture& pic = ads[static_cast<size_t>(engine::Random::Range(0, 4))];
  // The picture is recorded under the object that displays it, so PictureOf must be asked with the
  // holder when there is one. A repeated show overwrites the entry instead of adding a second.
  engine::GameObject* key = holder ? holder : imitation;
  bool found = false;
  for (auto& [obj, p] : shown_)
    if (obj == key) p = pic, found = true;
  if (!found) shown_.emplace_back(key, pic);
  if (auto* img = key->GetComponent<engine::Image>()) img->sprite(engine::Sprites::Find(pic.name));
  imitation->SetActive(true);
}

// Null means the object has never been given a picture; closing an imitation keeps its entry. The
// pointer leads into shown_, so use it before another imitation is shown for the first time.
const Picture* ZEQTestAds::PictureOf(const engine::GameObject* imitation) const {
  for (auto& [obj, p] : shown_)
    if (obj == imitation) return &p;
  return nullptr;
}

void ZEQTestAds::ShowNativeBanner() {
  if (!nativeBanner) return;
  nativeBanner->SetActive(false);
  StartCoroutine(Wait());
  // Only a landscape screen moves the banner to the bottom centre, with its pivot on its lower
  // edge. In portrait the current placement is left alone.
  if (auto [w, h] = ZEQTools::ScreenSize(); h < w) {
    bannerAnchor = {0.5f, 0.0f};
    bannerSize = {1000, 150};
    if (auto* rt = nativeBanner->GetComponent<engine::RectTransform>())
      rt->Place(bannerAnchor, {0, 0}, bannerSize, {0.5f, 0});
  }
  ShowOn(nativeBanner.get(), nullptr);
}

void ZEQTestAds::ShowFullVideo() {
  if (!fullVideo) return;
  fullVideo->SetActive(false);
  StartCoroutine(Wait());
  ShowOn(fullVideo.get(), nullptr);
}

void ZEQTestAds::ShowNativePatch() {
  if (!nativePatch) return;
  nativePatch->SetActive(false);
  StartCoroutine(Wait());
  ShowOn(nativePatch.get(), nullptr);
}

void ZEQTestAds::ShowNativeInterstitial(int param) {
  // Stored before the null check, because CloseNativeInterstitial reports this param even when
  // there is no imitation to hide.
  nowNativeInterstitialParam = param;
  if (!nativeInterstitial) return;
  nativeInterstitial->SetActive(false);
  StartCoroutine(Wait());
  // The picture goes on the Panel child so that the root keeps its dark backdrop; without that
  // child the root shows it.
  engine::Transform* panelChild = nativeInterstitial->transform().Find("Panel");
  ShowOn(nativeInterstitial.get(), panelChild ? &panelChild->gameObject() : nullptr);
}

void ZEQTestAds::CloseNativeBanner() {
  if (nativeBanner) nativeBanner->SetActive(false);
}
void ZEQTestAds::CloseNativePatch() {
  if (nativePatch) nativePatch->SetActive(false);
}
void ZEQTestAds::CloseNativeInterstitial() {
  if (nativeInterstitial) nativeInterstitial->SetActive(false);
  // The receiver is addressed by name, so the spelling must stay the same as in
  // RegisterZEQTemplates. Param 7 is sent as the text "7".
  engine::World::Get().SendMessage("ZEQOrbelAdMananger", "NativeInterstitialClose",
                                   std::to_string(nowNativeInterstitialParam));
}
void ZEQTestAds::PlayVideo() { engine::Log::Debug("播放"); }

}  // namespace ZEQAdManager
