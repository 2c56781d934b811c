#include "content/consent/consent.h"

#include <string>

#include "ads/zeq/zeq_panels.h"
#include "content/consent/consent_art.h"
#include "content/popups/popup_art.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "screens/popups/popup_motion.h"

namespace content::consent {
using namespace engine;

namespace {

const Color kInkText = Color::Rgb(0x4a2a14);  // writing on parchment, as the popups'
const Color kLinkInk = Color::Rgb(0x2456b0);
const Color kLabelOutline{0.1f, 0.05f, 0.02f, 0.55f};

RectTransform* Rect(Component* c) { return c->GetComponent<RectTransform>(); }

Button* FaceButton(const char* name, Transform* parent, std::string label, const char* face,
                   Vec2 at, Vec2 size) {
  Image* bg = ui::MakeImage(name, parent, Sprites::Find(std::string("Popups/button_") + face));
  bg->type(ImageType::Sliced);
  Rect(bg)->Place({0.5f, 0.5f}, at, size);
  Button* b = bg->gameObject().AddComponent<Button>();
  Text* t = ui::MakeText("Label", &bg->transform(), std::move(label), 54, Color::Rgb(0xffffff));
  Rect(t)->Stretch(16, 10, 16, 14);
  t->outlineWidth(3);
  t->outlineColor(kLabelOutline);
  return b;
}

// A link in the text: blue words on a pale chip, underlined.
Button* LinkButton(const char* name, Transform* parent, std::string label, Vec2 at) {
  Image* chip = ui::MakeImage(name, parent, Sprites::Find("Consent/link"));
  chip->type(ImageType::Sliced);
  Rect(chip)->Place({0.5f, 0.5f}, at, {360, 92});
  Button* b = chip->gameObject().AddComponent<Button>();
  Text* t = ui::MakeText("Label", &chip->transform(), std::move(label), 44, kLinkInk);
  Rect(t)->Stretch(10, 8, 10, 12);
  Image* line = ui::MakeImage("Underline", &chip->transform(), nullptr, kLinkInk.WithAlpha(0.8f));
  Rect(line)->Place({0.5f, 0}, {0, 22}, {250, 3});
  line->raycastTarget(false);
  return b;
}

void BuildConsent(GameObject& root) {
  popups::EnsurePopupArt();
  EnsureConsentArt();
  root.name("Consent");
  root.AddComponent<Canvas>()->sortingOrder(850);
  auto* switcher = root.AddComponent<ZEQAdManager::showyisi>();
  // The backdrop takes every press, so nothing behind it is reached before the answer.
  Image* backdrop =
      ui::MakeImage("Backdrop", &root.transform(), nullptr, Color{0.02f, 0.03f, 0.08f, 0.78f});
  Rect(backdrop)->Stretch();
  RectTransform* terms = ui::MakeRect("TiaoKuan", &root.transform());
  terms->Stretch();
  auto* tiaoKuan = terms->gameObject().AddComponent<ZEQAdManager::TiaoKuan>();
  switcher->go = Ref<GameObject>(&terms->gameObject());
  switcher->go2 = Ref<GameObject>(&backdrop->gameObject());

  Image* panel = ui::MakeImage("Panel", &terms->transform(), Sprites::Find("Popups/panel"));
  panel->type(ImageType::Sliced);
  Rect(panel)->Place({0.5f, 0.5f}, {0, -10}, {1300, 820});
  panel->gameObject().AddComponent<PopupAppear>();
  Transform* p = &panel->transform();

  Image* ribbon = ui::MakeImage("Ribbon", p, Sprites::Find("Popups/ribbon"));
  Rect(ribbon)->Place({0.5f, 1}, {0, 14}, {860, 170});
  ribbon->raycastTarget(false);
  Text* title =
      ui::MakeText("Title", &ribbon->transform(), "用户协议与隐私政策", 62, Color::Rgb(0xfff6dc));
  Rect(title)->Place({0.5f, 0.5f}, {0, 14}, {700, 100});
  title->outlineWidth(4);
  title->outlineColor(kLabelOutline);

  Image* shield = ui::MakeImage("Shield", p, Sprites::Find("Consent/shield"));
  Rect(shield)->Place({0.5f, 0.5f}, {-510, 160}, {140, 160});
  shield->preserveAspect(true);
  shield->raycastTarget(false);
  Text* body = ui::MakeText("Body", p, ZEQAdManager::PanelText("TiaoKuan"), 38, kInkText);
  Rect(body)->Place({0.5f, 0.5f}, {80, 92}, {1024, 360});
  body->alignment(TextAnchor::UpperLeft);
  body->lineSpacing(54);

  Button* agreement = LinkButton("TiaoKuanUserAgreement", p, "《用户协议》", {-210, -140});
  Button* privacy = LinkButton("TiaoKuanPrivacy", p, "《隐私政策》", {210, -140});
  Button* disagree = FaceButton("TiaoKuanDisagree", p, "不同意", "blue", {-240, -280}, {380, 116});
  Button* agree = FaceButton("TiaoKuanAgree", p, "同意", "green", {240, -280}, {380, 116});

  agreement->onClick.AddListener([tiaoKuan] { tiaoKuan->OpenYongHu(); });
  privacy->onClick.AddListener([tiaoKuan] { tiaoKuan->OpenYinSi(); });
  disagree->onClick.AddListener([tiaoKuan] { tiaoKuan->BuTongYi(); });
  // Agreeing hides the terms and stores the answer; the switch then lifts the backdrop too.
  agree->onClick.AddListener([tiaoKuan, switcher] {
    tiaoKuan->TongYi();
    switcher->YSZC_CLOSE();
  });
  // Hidden until the switch shows it.
  terms->gameObject().SetActive(false);
  backdrop->gameObject().SetActive(false);
}

// A button with an icon and a caption under it, at the side of the menu.
ZEQAdManager::ZEQBtn* SideButton(const char* name, Transform* parent, const char* sprite,
                                 std::string caption, float y, ZEQAdManager::BtnType type) {
  Image* face = ui::MakeImage(name, parent, Sprites::Find(sprite));
  Rect(face)->Place({0.5f, 1}, {0, y}, {100, 100}, {0.5f, 1});
  face->preserveAspect(true);
  face->gameObject().AddComponent<Button>();
  Text* t =
      ui::MakeText("Caption", &face->transform(), std::move(caption), 30, Color::Rgb(0xfff6dc));
  Rect(t)->Place({0.5f, 0}, {0, -22}, {190, 44});
  t->outlineWidth(3);
  t->outlineColor(Color{0.05f, 0.03f, 0.02f, 0.8f});
  auto* btn = face->gameObject().AddComponent<ZEQAdManager::ZEQBtn>();
  btn->btnType = type;
  btn->useType = ZEQAdManager::UseType::OGUI;
  return btn;
}

void BuildMenuButtons(GameObject& root) {
  EnsureConsentArt();
  root.name("ComplianceButtons");
  // Over the menu, under its popups: a column at the right edge, below the settings.
  root.AddComponent<Canvas>()->sortingOrder(25);
  RectTransform* side = ui::MakeRect("Side", &root.transform());
  side->Place({1, 1}, {-34, -170}, {170, 330}, {1, 1});
  SideButton("PrivacyButton", &side->transform(), "Consent/lock", "隐私政策", 0,
             ZEQAdManager::BtnType::PRIVACY);
  SideButton("AgeButton", &side->transform(), "Consent/age", "适龄提示", -160,
             ZEQAdManager::BtnType::AGE);
}

}  // namespace

void RegisterConsent() {
  World& world = World::Get();
  if (!world.LoadTemplate(kConsentTemplate)) world.RegisterTemplate(kConsentTemplate, BuildConsent);
  if (!world.LoadTemplate(kMenuButtonsTemplate))
    world.RegisterTemplate(kMenuButtonsTemplate, BuildMenuButtons);
}

void StartCompliance(ZEQType::Channel channel) {
  if (channel == ZEQType::Channel::NONE) return;
  RegisterConsent();
  World& world = World::Get();
  if (const Template* t = world.LoadTemplate(kConsentTemplate)) {
    GameObject* consent = world.Instantiate(*t);
    world.DontDestroyOnLoad(consent);
    // Asked until the player agrees, on this start or an earlier one.
    if (auto* switcher = consent->GetComponent<ZEQAdManager::showyisi>();
        switcher && !ZEQAdManager::TiaoKuan::Agreed())
      switcher->YSZC();
  }
  static int connection = 0;
  if (connection) world.sceneLoaded.Disconnect(connection);
  connection = world.sceneLoaded.Connect([](const std::string& scene) {
    if (scene != "Menu") return;
    if (const Template* t = World::Get().LoadTemplate(kMenuButtonsTemplate))
      World::Get().Instantiate(*t);
  });
}

}  // namespace content::consent
