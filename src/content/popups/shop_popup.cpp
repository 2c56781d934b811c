#include "content/popups/shop_popup.h"

#include <string>

#include "content/popups/popup_art.h"
#include "content/popups/shop_art.h"
#include "content/popups/widgets.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "flow/the_enum_manager.h"
#include "screens/popups/shop.h"
#include "screens/popups/shop_tracks.h"

namespace content::popups {
using namespace engine;
using namespace content::widgets;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGoldText = Color::Rgb(0xffe08a);
const Color kDarkOutline{0.08f, 0.05f, 0.1f, 0.8f};

// White letters with a dark edge: readable on the cards' blue and gold.
Text* CardLabel(const char* name, Transform* parent, std::string text, float size, Vec2 at,
                Vec2 box, Color color = kWhite) {
  Text* t = Label(name, parent, std::move(text), size, at, box, color);
  t->outlineWidth(3);
  t->outlineColor(kDarkOutline);
  t->wrap(false);
  return t;
}

// Keeps a part of a row at its distance from the row's top (1) or bottom (0) edge, as it stands
// in a row of kRowSize.
void Pin(Component* c, float edge) {
  RectTransform* r = Rect(c);
  Vec2 at = r->anchoredPosition();
  r->anchorMin({0.5f, edge});
  r->anchorMax({0.5f, edge});
  r->anchoredPosition({at.x, at.y - (edge - 0.5f) * kRowSize.y});
}

// A label that starts at `at` and runs to the right.
Text* LeftLabel(const char* name, Transform* parent, float size, Vec2 at, Vec2 box, Color color) {
  Text* t = CardLabel(name, parent, "", size, at, box, color);
  Rect(t)->Place({0.5f, 0.5f}, at, box, {0, 0.5f});
  t->alignment(TextAnchor::MiddleLeft);
  return t;
}

Image* Sliced(const char* name, Transform* parent, const char* sprite, Vec2 at, Vec2 size) {
  Image* i = ui::MakeImage(name, parent, Sprites::Find(sprite));
  i->type(ImageType::Sliced);
  Rect(i)->Place({0.5f, 0.5f}, at, size);
  return i;
}

// A dark price tag that is a button: a coin (hidden when the tag shows words) and the text.
Button* PriceTag(const char* name, Transform* parent, Vec2 at, Vec2 size, Text*& label,
                 Image*& coin, float fontSize) {
  Image* tag = Sliced(name, parent, "Shop/counter", at, size);
  Button* b = tag->gameObject().AddComponent<Button>();
  coin = Icon("Coin", &tag->transform(), "Hud/coin", {-size.x * 0.5f + size.y * 0.55f, 0},
              {size.y * 0.62f, size.y * 0.62f});
  label = CardLabel("Label", &tag->transform(), "", fontSize, {size.y * 0.28f, 2},
                    {size.x - size.y * 0.9f, size.y}, kGoldText);
  return b;
}

// ---- the rows of wearable items -----------------------------------------------------------

struct RowParts {
  Image *card = nullptr, *icon = nullptr, *lock = nullptr, *coin = nullptr;
  Text *name = nullptr, *value = nullptr, *extra = nullptr, *level = nullptr, *price = nullptr;
  GameObject *ray = nullptr, *frame = nullptr;
  Button *choose = nullptr, *buy = nullptr, *back = nullptr, *remove = nullptr;
};

// stat: the main stat's icon; extra: the icon of the second stat, or none (weapons).
RowParts BuildRow(GameObject& root, const char* stat, const char* extra, bool named,
                  bool removable) {
  EnsurePopupArt();
  EnsureShopArt();
  RowParts r;
  root.AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, kRowSize);
  r.card = root.AddComponent<Image>();
  r.card->sprite(Sprites::Find("Shop/card_blue"));
  r.card->type(ImageType::Sliced);
  Transform* p = &root.transform();
  // The picture in the middle, the name (or a weapon's stat) at the top, the price at the
  // bottom: a list that makes its cells shorter or taller moves only the top and the bottom.
  const float iconY = 20;
  Image* ray = Icon("Ray", p, "Popups/ray", {0, iconY}, {260, 260});
  ray->color({1, 1, 1, 0.9f});
  r.ray = &ray->gameObject();
  Icon("Well", p, "Shop/well", {0, iconY}, {146, 146});
  r.icon = Icon("Icon", p, "", {0, iconY}, {126, 126});
  r.lock = Icon("Lock", p, "Shop/lock", {0, iconY + 10}, {62, 74});
  r.level = CardLabel("RequestLevel", p, "", 30, {0, iconY - 52}, {200, 40}, kGoldText);
  // Weapons have no name: their stat stands at the top instead.
  const float statY = named ? -66 : 108;
  const float statPin = named ? 0.0f : 1.0f;
  if (named) Pin(r.name = CardLabel("Name", p, "", 32, {0, 108}, {220, 42}), 1);
  const float statX = extra ? -94 : -30;
  Pin(Icon("StatIcon", p, stat, {statX, statY}, {34, 34}), statPin);
  Pin(r.value = LeftLabel("Value", p, 28, {statX + 20, statY}, {84, 40}, kWhite), statPin);
  if (extra) {
    Pin(Icon("ExtraIcon", p, extra, {14, statY}, {32, 32}), statPin);
    Pin(r.extra = LeftLabel("Extra", p, 26, {32, statY}, {76, 40}, Color::Rgb(0xb8ffb0)), statPin);
  }
  r.choose = PriceTag("Choose", p, {0, -106}, {200, 56}, r.price, r.coin, 32);
  Pin(r.choose, 0);
  if (removable) Pin(r.remove = PopupButton("Remove", p, "卸下", "red", {80, 70}, {84, 44}, 26), 1);
  // The purchase question, over everything else of the row.
  Image* frame = ui::MakeImage("BuyingFrame", p, Sprites::Find("Shop/frame"));
  frame->type(ImageType::Sliced);
  Rect(frame)->Stretch(4, 4, 4, 4);
  Transform* f = &frame->transform();
  Pin(CardLabel("Question", f, "购买?", 40, {0, 90}, {200, 54}, kGoldText), 1);
  r.buy = PopupButton("Buy", f, "购买", "green", {0, 6}, {184, 70}, 36);
  Pin(r.back = PopupButton("Back", f, "取消", "blue", {0, -78}, {184, 70}, 36), 0);
  r.frame = &frame->gameObject();
  r.frame->SetActive(false);
  return r;
}

template <class Track>
Track* Bind(GameObject& root, const RowParts& r) {
  auto* t = root.AddComponent<Track>();
  t->imaTrack = r.card;
  t->imaIcon = r.icon;
  t->imaLock = r.lock;
  t->txtName = r.name;
  t->txtValue = r.value;
  t->txtRequestLevel = r.level;
  t->txtPrice = r.price;
  t->objPriceCoin = &r.coin->gameObject();
  t->objRay = r.ray;
  t->objBuyingFrame = r.frame;
  t->buChoose = r.choose;
  t->buBuy = r.buy;
  t->buBack = r.back;
  t->buRemove = r.remove;
  t->spriTrackBlue = Sprites::Find("Shop/card_blue");
  t->sprTrackYellow = Sprites::Find("Shop/card_yellow");
  return t;
}

void BuildWeaponRow(GameObject& root) {
  root.name("ShopWeapon");
  Bind<ShopTrackWeapon>(root, BuildRow(root, "Shop/stat_damage", nullptr, false, false));
}

void BuildShieldRow(GameObject& root) {
  root.name("ShopShield");
  RowParts r = BuildRow(root, "Hud/icon_shield", "Hud/icon_health", true, true);
  Bind<ShopTrackShield>(root, r)->txtArmorHpExtral = r.extra;
}

void BuildHatRow(GameObject& root) {
  root.name("ShopHat");
  RowParts r = BuildRow(root, "Hud/icon_hat", "Hud/icon_health", true, true);
  Bind<ShopTrackHat>(root, r)->txtHpExtral = r.extra;
}

void BuildArmorRow(GameObject& root) {
  root.name("ShopArmor");
  RowParts r = BuildRow(root, "Hud/icon_health", "Shop/stat_damage", true, true);
  Bind<ShopTrackArmor>(root, r)->txtDamageExtral = r.extra;
}

// ---- the popup ----------------------------------------------------------------------------

constexpr Vec2 kPackSize{240, 292};

}  // namespace

GameObject* BuildSupportRow(Transform* parent, TheEnumManager::SUPPORT support, Vec2 at,
                            const std::string& prefix) {
  EnsurePopupArt();
  EnsureShopArt();
  Image* card = Sliced("", parent, "Shop/card_blue", at, kSupportSize);
  card->gameObject().name(prefix + std::string(MemberName(support)));
  auto* row = card->gameObject().AddComponent<ShopTrackSupport>();
  row->eSupport = support;
  Transform* p = &card->transform();
  row->txtName = CardLabel("Name", p, "", 38, {0, 98}, {320, 50});
  Icon("Well", p, "Shop/well", {-100, 14}, {128, 128});
  row->imaIcon = Icon("Icon", p, "", {-100, 14}, {112, 112});
  // The stock, as a count on the picture's corner.
  row->txtValue = CardLabel("Value", p, "", 34, {-56, -36}, {100, 44}, kGoldText);
  Text* content = CardLabel("Content", p, "", 27, {62, 14}, {200, 110});
  content->wrap(true);
  content->lineSpacing(34);
  row->txtContent = content;
  Text* price = nullptr;
  Image* coin = nullptr;
  row->buBuy = PriceTag("Buy", p, {0, -96}, {220, 64}, price, coin, 36);
  row->txtPrive = price;
  return &card->gameObject();
}

namespace {

void BuildPackRow(Transform* parent, TheEnumManager::IAP_PACKAGE pack, Vec2 at) {
  const std::string member(MemberName(pack));
  Image* card = Sliced("", parent, "Shop/card_yellow", at, kPackSize);
  card->gameObject().name("ShopIap_" + member);
  card->gameObject().AddComponent<Button>();
  auto* row = card->gameObject().AddComponent<ShopTrackIap>();
  row->eIapPack = pack;
  Transform* p = &card->transform();
  row->txtPackName = CardLabel("Name", p, "", 34, {0, 114}, {220, 46});
  Icon("Picture", p, ("Shop/" + member).c_str(), {0, 38}, {176, 137});
  Text* content = Label("Content", p, "", 26, {0, -50}, {216, 60}, kInkText);
  content->lineSpacing(28);
  row->txtContent = content;
  Image* tag = Sliced("Price", p, "Shop/counter", {0, -112}, {206, 62});
  tag->raycastTarget(false);
  const bool free = pack == TheEnumManager::IAP_PACKAGE::pack_FreeCoin;
  if (free) Icon("Video", &tag->transform(), "Popups/video", {-70, 0}, {48, 36});
  row->txtPrice = CardLabel("Label", &tag->transform(), "", 32, {free ? 22.0f : 0.0f, 2},
                            {free ? 140.0f : 190.0f, 60}, kGoldText);
  // The bonus sticks on the picture's corner, clear of the name.
  Image* burst = Icon("SellOff", p, "Shop/burst", {76, 62}, {92, 92});
  burst->gameObject().transform().localRotation(-12);
  row->objSellOff = &burst->gameObject();
  row->txtSellOff = CardLabel("Label", &burst->transform(), "", 26, {0, 0}, {90, 40});
}

Text* SectionTitle(const char* name, Transform* parent, const char* text, float y) {
  Text* t = Label(name, parent, text, 42, {0, y}, {600, 56}, kInkText);
  t->outlineWidth(2);
  t->outlineColor(Color{1, 1, 1, 0.6f});
  return t;
}

}  // namespace

GameObject* BuildShop(Transform* layer) {
  EnsurePopupArt();
  EnsureShopArt();
  GameObject* popup = PopupRoot("Shop", layer);
  auto* shop = popup->AddComponent<Shop>();
  // Tall enough for both rows, low enough that its title ribbon stays on the screen.
  GameObject* panel = Panel(popup, {1700, 860}, {0, 20});
  Title(panel, "商店");
  Transform* p = &panel->transform();

  Image* counter = Sliced("ShopCoinBoard", p, "Shop/counter", {-620, 392}, {300, 80});
  Icon("Coin", &counter->transform(), "Hud/coin", {-108, 0}, {60, 60});
  shop->txtCoin =
      CardLabel("ShopCoins", &counter->transform(), "0", 42, {26, 2}, {200, 70}, kGoldText);
  Image* close = Icon("ShopCloseButton", p, "Shop/close", {800, 392}, {124, 124});
  close->raycastTarget(true);
  shop->buClose = close->gameObject().AddComponent<Button>();

  SectionTitle("SupportsTitle", p, "战斗道具", 316);
  using SUPPORT = TheEnumManager::SUPPORT;
  const SUPPORT supports[] = {SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp,
                              SUPPORT::shield};
  for (int i = 0; i < 4; ++i)
    BuildSupportRow(p, supports[i], {(i - 1.5f) * (kSupportSize.x + 30), 156});

  SectionTitle("PacksTitle", p, "金币", 4);
  for (int i = 0; i < 6; ++i)
    BuildPackRow(p, static_cast<TheEnumManager::IAP_PACKAGE>(i),
                 {(i - 2.5f) * (kPackSize.x + 18), -184});
  return popup;
}

void RegisterShopRows() {
  World& world = World::Get();
  world.RegisterTemplate(kWeaponRow, BuildWeaponRow);
  world.RegisterTemplate(kShieldRow, BuildShieldRow);
  world.RegisterTemplate(kHatRow, BuildHatRow);
  world.RegisterTemplate(kArmorRow, BuildArmorRow);
}

}  // namespace content::popups
