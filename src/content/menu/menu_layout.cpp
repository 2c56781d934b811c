// The menu's interface, laid out on the 1920 x 1080 reference: the strength plates at the top
// left over the archer, the coin counter and buttons at the top right, the open tab's panel
// on the right and the tab bar along the bottom.
#include <string>

#include "content/menu/menu_scene.h"
#include "content/popups/shop_popup.h"
#include "content/popups/widgets.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "screens/menu/gem_board.h"
#include "screens/menu/gifts_preview.h"
#include "screens/menu/main_code_menu.h"
#include "screens/menu/mode_progress.h"
#include "screens/menu/paged_grid.h"
#include "screens/popups/popup_motion.h"

namespace content::menu {
using namespace engine;
using namespace content::widgets;
using PanelTyle = PanelManager::PanelTyle;
using KIND = TheEnumManager::KIND_OF_ITEM;

namespace {

const Color kCream = Color::Rgb(0xfff6dc);
const Color kOutline{0.1f, 0.05f, 0.02f, 0.6f};
const Color kDarkOutline{0.06f, 0.05f, 0.1f, 0.9f};

// The right part of the screen, beside the archer: where the weapon, armour, battle and gifts
// panels stand, clear of the column of a channel build's privacy and age buttons at the right
// edge. The supports' panel takes the width the archer leaves when it steps aside.
constexpr Vec2 kRightAt{170, 10}, kRightSize{1140, 780};
constexpr Vec2 kBoardAt{0, -40}, kBoardSize{1120, 700};

// Light letters with a dark edge, for writing over the landscape and the dark plates.
Text* Bright(Text* t, float outline = 3, Color edge = kDarkOutline) {
  t->outlineWidth(outline);
  t->outlineColor(edge);
  return t;
}

Image* SlicedImage(const char* name, Transform* parent, const char* sprite, Vec2 at, Vec2 size,
                   Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
  Image* i = ui::MakeImage(name, parent, Sprites::Find(sprite));
  i->type(ImageType::Sliced);
  Rect(i)->Place(anchor, at, size, pivot);
  return i;
}

// A button whose label leaves room for an icon at its left.
void IconOnButton(Button* b, const char* sprite, Vec2 iconSize, float labelLeft) {
  Vec2 size = Rect(b)->sizeDelta();
  Icon("Icon", &b->transform(), sprite, {-size.x * 0.5f + labelLeft * 0.5f + 8, 2}, iconSize);
  Rect(b->gameObject().GetComponentInChildren<Text>(true))->Stretch(labelLeft, 10, 14, 14);
}

// A title ribbon across the top edge of a board.
void Ribbon(Transform* board, std::string text, Color tint = {1, 1, 1, 1}) {
  Image* band = ui::MakeImage("Ribbon", board, Sprites::Find("Popups/ribbon"), tint);
  Rect(band)->Place({0.5f, 1}, {0, 14}, {560, 135}, {0.5f, 0.5f});
  band->raycastTarget(false);
  Text* t = Label("Title", &band->transform(), std::move(text), 58, {0, 10}, {440, 90}, kCream);
  Bright(t, 4, kOutline);
}

// A wooden board with parchment, the popups' panel, under a list or a page of the menu.
Image* Board(const char* name, Transform* parent, Vec2 at, Vec2 size) {
  Image* b = SlicedImage(name, parent, "Popups/panel", at, size);
  b->raycastTarget(false);
  return b;
}

GameObject* PanelRoot(const char* name, Transform* layer, Vec2 at, Vec2 size) {
  RectTransform* r = ui::MakeRect(name, layer);
  r->Place({0.5f, 0.5f}, at, size);
  return &r->gameObject();
}

// ---------------------------------------------------------------------------------------------
// The top: strength plates, coins, free coins and settings.

// A plate with an icon, the value's name and the value; the value's parent is the plate, so
// switching the plate shows or hides the value with its icon.
Text* StrengthPlate(const char* name, Transform* layer, const char* icon, const char* title,
                    Vec2 at, const char* valueName) {
  Image* plate = SlicedImage(name, layer, "Menu/plate", at, {258, 88}, {0, 1}, {0, 1});
  plate->raycastTarget(false);
  Icon("Icon", &plate->transform(), icon, {-84, 0}, {66, 66});
  Text* caption =
      Label("Caption", &plate->transform(), title, 28, {34, 20}, {150, 34}, Color::Rgb(0xb8c8e8));
  caption->alignment(TextAnchor::MiddleLeft);
  Text* value = Label(valueName, &plate->transform(), "0", 44, {34, -14}, {150, 50}, kCream);
  value->alignment(TextAnchor::MiddleLeft);
  Bright(value, 2.5f);
  return value;
}

void BuildTop(MainCode_Menu& menu, Transform* layer) {
  menu.txtPlayer_Hp =
      StrengthPlate("HpPlate", layer, "Hud/icon_health", "生命", {36, -32}, "HpText");
  menu.txtPlayer_Damage =
      StrengthPlate("DamagePlate", layer, "Menu/icon_damage", "伤害", {306, -32}, "DamageText");
  menu.txtPlayer_Shield =
      StrengthPlate("ShieldPlate", layer, "Hud/icon_shield", "盾牌", {36, -132}, "ShieldText");
  menu.txtPlayer_Hat =
      StrengthPlate("HatPlate", layer, "Hud/icon_hat", "头盔", {306, -132}, "HatText");

  // The coin counter opens the shop.
  Image* board = SlicedImage("MenuCoinButton", layer, "Menu/coin_board", {-160, -30}, {330, 92},
                             {1, 1}, {1, 1});
  auto* gems = board->gameObject().AddComponent<GemBoard>();
  gems->buThis = board->gameObject().AddComponent<Button>();
  Icon("Coin", &board->transform(), "Hud/coin", {-118, 0}, {78, 78});
  Text* coins =
      Label("CoinText", &board->transform(), "0", 50, {6, 2}, {170, 70}, Color::Rgb(0xffd84a));
  Bright(coins, 3);
  gems->txtValue = coins;
  Icon("Plus", &board->transform(), "Menu/plus", {128, 0}, {64, 64});

  // Free coins for a video: always here, and a second offer while a video is ready.
  Button* free =
      PopupButton("MenuFreeCoinButton", layer, "免费金币", "orange", {-510, -30}, {300, 92}, 42);
  Rect(free)->Place({1, 1}, {-510, -30}, {300, 92}, {1, 1});
  IconOnButton(free, "Popups/video", {58, 44}, 84);
  menu.buFreeCoinMain = free;
  Button* video =
      PopupButton("MenuVideoCoinButton", layer, "+0", "green", {-160, -134}, {230, 78}, 40);
  Rect(video)->Place({1, 1}, {-210, -134}, {230, 78}, {1, 1});
  IconOnButton(video, "Popups/video", {50, 38}, 76);
  menu.txtFreeCoin = video->gameObject().GetComponentInChildren<Text>(true);
  menu.txtFreeCoin->gameObject().name("FreeCoinText");
  menu.buFreeCoin = video;

  Image* gear = ui::MakeImage("MenuSettingButton", layer, Sprites::Find("Menu/gear"));
  Rect(gear)->Place({1, 1}, {-28, -20}, {118, 118}, {1, 1});
  gear->preserveAspect(true);
  menu.buSetting = gear->gameObject().AddComponent<Button>();

  // A label for test builds only: the start switches it off in release.
  Text* test =
      Label("TestText", layer, "测试版本 DEBUG", 30, {0, 0}, {400, 40}, Color::Rgb(0xff6a5a));
  Rect(test)->Place({0.5f, 1}, {0, -12}, {400, 40}, {0.5f, 1});
  Bright(test, 2);
  menu.objTextTest = &test->gameObject();
}

// ---------------------------------------------------------------------------------------------
// The battle tab: the logo and the two mode cards.

struct ModeCard {
  const char* name;
  const char* title;
  const char* card;
  const char* icon;
  const char* button;
  const char* face;
  TheEnumManager::GAME_MODE mode;
  Color ribbon;
};

Button* BuildModeCard(const ModeCard& m, Transform* panel, Vec2 at, Text*& level, Text*& best) {
  Image* card = SlicedImage(m.name, panel, m.card, at, {480, 480});
  card->raycastTarget(false);
  Transform* c = &card->transform();
  Image* band = ui::MakeImage("Ribbon", c, Sprites::Find("Menu/banner"), m.ribbon);
  Rect(band)->Place({0.5f, 1}, {0, 4}, {440, 110}, {0.5f, 0.5f});
  band->raycastTarget(false);
  Bright(Label("Title", &band->transform(), m.title, 50, {0, 12}, {340, 70}, kCream), 4, kOutline);
  Icon("Icon", c, m.icon, {0, 112}, {170, 170});
  std::string key = m.mode == TheEnumManager::GAME_MODE::campain ? "Campaign" : "Nightmare";
  level = Label((key + "LevelText").c_str(), c, "关卡 0", 54, {0, 0}, {420, 70});
  best =
      Label((key + "BestText").c_str(), c, "最高 0", 38, {0, -50}, {420, 50}, Color::Rgb(0x6a4a2a));
  // The way to the next boss: five pips, the fifth a crown.
  RectTransform* pips = ui::MakeRect((key + "Progress").c_str(), c);
  pips->Place({0.5f, 0.5f}, {0, -100}, {340, 52});
  auto* progress = pips->gameObject().AddComponent<ModeProgress>();
  progress->eMode = m.mode;
  for (int i = 0; i < ModeProgress::kLevelsToBoss; ++i) {
    Image* pip = Icon("Pip", &pips->transform(), "Menu/pip", {(i - 2) * 64.0f, 0},
                      i == ModeProgress::kLevelsToBoss - 1 ? Vec2{56, 56} : Vec2{44, 44});
    progress->LIST_PIP.push_back(pip);
  }
  return PopupButton(m.button, c, "开始", m.face, {0, -178}, {330, 104}, 54);
}

GameObject* BuildBattlePanel(MainCode_Menu& menu, Transform* layer) {
  GameObject* panel = PanelRoot("BattlePanel", layer, kRightAt, kRightSize);
  Transform* p = &panel->transform();
  Icon("Logo", p, "UI/logo", {0, 292}, {400, 240});
  Text *level = nullptr, *best = nullptr;
  menu.buPlayMode_Campain = BuildModeCard(
      {"CampaignCard", "战役", "Menu/card_campain", "Menu/mode_campain", "MenuCampaignButton",
       "green", TheEnumManager::GAME_MODE::campain, Color::Rgb(0x3a86e8)},
      p, {-262, -130}, level, best);
  menu.txtCampaint_CurrentLevel = level;
  menu.txtCampaint_HighScore = best;
  menu.buPlayMode_Nightmare = BuildModeCard(
      {"NightmareCard", "噩梦", "Menu/card_nightmare", "Menu/mode_nightmare", "MenuNightmareButton",
       "purple", TheEnumManager::GAME_MODE::nightmare, Color::Rgb(0x9a3ad8)},
      p, {262, -130}, level, best);
  menu.txtNightmare_CurrentLevel = level;
  menu.txtNightmare_HighScore = best;
  return panel;
}

// ---------------------------------------------------------------------------------------------
// The lists: a grid of rows turned a page at a time.

ItemPanel BuildList(const char* name, Transform* board, KIND kind, const char* rowTemplate) {
  RectTransform* root = ui::MakeRect(name, board);
  root->Stretch();
  Transform* r = &root->transform();
  RectTransform* grid = ui::MakeRect(std::string(name) + "Rows", r);
  grid->Place({0.5f, 0.5f}, {0, 4}, {920, 560});
  auto* paged = grid->gameObject().AddComponent<PagedGrid>();
  paged->vCell = content::popups::kRowSize;  // the size the shop's rows are made for
  auto arrow = [&](const char* suffix, float x, bool left) {
    Image* face = ui::MakeImage(std::string(name) + suffix, r, Sprites::Find("Menu/arrow"));
    Rect(face)->Place({0.5f, 0.5f}, {x, 4}, {92, 92});
    face->preserveAspect(true);
    if (left) face->gameObject().transform().localScale({-1, 1});
    return face->gameObject().AddComponent<Button>();
  };
  paged->buPrevious = arrow("Previous", -506, true);
  paged->buNext = arrow("Next", 506, false);
  paged->txtPage = Label("Page", r, "1 / 1", 34, {0, -296}, {200, 44});
  ItemPanel list;
  list.eKindOfItem = kind;
  list.objPanel = &root->gameObject();
  list.mTranParent = &grid->gameObject();
  list.objSampleTrack = LoadTemplate(rowTemplate);
  return list;
}

Button* ListSwitch(const char* name, Transform* parent, const char* icon, const char* title,
                   Vec2 at) {
  Image* tab = SlicedImage(name, parent, "Menu/sub_tab", at, {260, 92});
  Button* b = tab->gameObject().AddComponent<Button>();
  Icon("Icon", &tab->transform(), icon, {-80, 2}, {64, 64});
  Label("Label", &tab->transform(), title, 42, {30, 0}, {150, 60});
  return b;
}

GameObject* BuildWeaponPanel(MainCode_Menu& menu, Transform* layer) {
  GameObject* panel = PanelRoot("WeaponPanel", layer, kRightAt, kRightSize);
  Transform* p = &panel->transform();
  Image* board = Board("Board", p, kBoardAt, kBoardSize);
  ItemPanelManager& lists = menu.m_ItemPanelManager;
  // The switches stand on the board's top edge; the open one sits a little lower, in front.
  lists.buCallPanel_Weapon = ListSwitch("MenuBowsButton", p, "Menu/tab_weapon", "弓", {-300, 326});
  lists.buCallPanel_Shield = ListSwitch("MenuShieldsButton", p, "Items/shield_5", "盾牌", {0, 326});
  lists.buCallPanel_Hat = ListSwitch("MenuHatsButton", p, "Items/hat_4", "头盔", {300, 326});
  Transform* b = &board->transform();
  ItemPanel bows = BuildList("BowList", b, KIND::weapon, kWeaponRow);
  bows.buCallPanel = lists.buCallPanel_Weapon;
  ItemPanel shields = BuildList("ShieldList", b, KIND::shield, kShieldRow);
  shields.buCallPanel = lists.buCallPanel_Shield;
  ItemPanel hats = BuildList("HatList", b, KIND::hat, kHatRow);
  hats.buCallPanel = lists.buCallPanel_Hat;
  lists.LIST_ITEMS_PANEL = {bows, shields, hats};
  return panel;
}

GameObject* BuildOutfitPanel(MainCode_Menu& menu, Transform* layer) {
  GameObject* panel = PanelRoot("OutfitPanel", layer, kRightAt, kRightSize);
  Image* board = Board("Board", &panel->transform(), kBoardAt, kBoardSize);
  Ribbon(&board->transform(), "护甲");
  menu.m_OutfitPanel = BuildList("ArmorList", &board->transform(), KIND::outfit, kArmorRow);
  return panel;
}

// ---------------------------------------------------------------------------------------------
// Supports and gifts.

GameObject* BuildSupportPanel(Transform* layer) {
  GameObject* panel = PanelRoot("SupportPanel", layer, {-60, 20}, {1600, 760});
  Image* board = Board("Board", &panel->transform(), {0, -40}, {1600, 540});
  Transform* b = &board->transform();
  Ribbon(b, "战斗道具");
  Label("Hint", b, "在战斗中点击道具使用，每次用掉一个", 40, {0, 136}, {1200, 56});
  using SUPPORT = TheEnumManager::SUPPORT;
  const SUPPORT supports[] = {SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp,
                              SUPPORT::shield};
  // The shop's rows, under names of their own: the shop popup may be open over them.
  const float step = popups::kSupportSize.x + 20;
  for (int i = 0; i < 4; ++i)
    popups::BuildSupportRow(b, supports[i], {(i - 1.5f) * step, -56}, "MenuSupport_");
  return panel;
}

// What each gift holds, as the notice pays it.
constexpr const char* kGiftSupports[4][4] = {
    {"Items/support_supper_arrow", "Items/support_freeze", nullptr, nullptr},
    {"Items/support_supper_arrow", "Items/support_freeze", "Items/support_more_hp", nullptr},
    {"Items/support_supper_arrow", "Items/support_freeze", "Items/support_more_hp",
     "Items/support_shield"},
    {"Items/support_supper_arrow", "Items/support_freeze", "Items/support_more_hp",
     "Items/support_shield"}};
constexpr const char* kGiftNames[4] = {"第一份", "第二份", "第三份", "第四份"};

GameObject* BuildGiftsPanel(MainCode_Menu& menu, Transform* layer) {
  GameObject* panel = PanelRoot("GiftsPanel", layer, kRightAt, kRightSize);
  Image* board = Board("Board", &panel->transform(), kBoardAt, kBoardSize);
  Transform* b = &board->transform();
  Ribbon(b, "每日礼物");
  Label("Hint", b, "看视频领礼物，按顺序每份一次", 40, {0, 206}, {980, 56});
  auto* preview = board->gameObject().AddComponent<GiftsPreview>();
  for (int g = 0; g < 4; ++g) {
    Image* card = SlicedImage(("Gift" + std::to_string(g + 1)).c_str(), b, "Popups/card",
                              {(g - 1.5f) * 240.0f, -20}, {220, 300});
    card->raycastTarget(false);
    Transform* c = &card->transform();
    Label("Name", c, kGiftNames[g], 34, {0, 104}, {200, 48});
    Icon("Present", c, ("Popups/gift_" + std::to_string(g + 1)).c_str(), {0, 22}, {140, 140});
    int n = 0;
    while (n < 4 && kGiftSupports[g][n]) ++n;
    for (int i = 0; i < n; ++i)
      Icon("Support", c, kGiftSupports[g][i], {(i - (n - 1) * 0.5f) * 48.0f, -96}, {46, 46});
    // The next gift: a gold frame; a taken one: a tick.
    GameObject* next = &ui::MakeRect("Next", c)->Stretch(-10, -10, -10, -10).gameObject();
    Image* glow = ui::MakeImage("Glow", &next->transform(), Sprites::Find("Popups/card_glow"));
    glow->type(ImageType::Sliced);
    glow->raycastTarget(false);
    Rect(glow)->Stretch();
    GameObject* taken = &Icon("Taken", c, "Popups/tick", {70, 100}, {70, 70})->gameObject();
    preview->LIST_CARD.push_back({card, next, taken});
  }
  Button* open =
      PopupButton("MenuGiftsButton", b, "看视频领礼物", "orange", {0, -242}, {480, 112}, 46);
  IconOnButton(open, "Popups/video", {70, 52}, 110);
  menu.buVideoReward = open;
  return panel;
}

// ---------------------------------------------------------------------------------------------
// The tab bar.

struct TabLook {
  PanelTyle kind;
  const char* name;
  const char* icon;
  const char* title;
};

void BuildTabs(MainCode_Menu& menu, Transform* layer,
               GameObject* (&panels)[engine::MemberCount<PanelTyle>()]) {
  Image* bar = SlicedImage("TabBar", layer, "Menu/tabbar", {0, 0}, {0, 150}, {0.5f, 0}, {0.5f, 0});
  RectTransform* barRect = Rect(bar);
  barRect->anchorMin({0, 0});
  barRect->anchorMax({1, 0});
  barRect->sizeDelta({40, 150});
  const TabLook tabs[] = {
      {PanelTyle::weapon, "MenuTabWeaponButton", "Menu/tab_weapon", "武器"},
      {PanelTyle::outfit, "MenuTabOutfitButton", "Menu/tab_outfit", "护甲"},
      {PanelTyle::battle, "MenuTabBattleButton", "Menu/tab_battle", "战斗"},
      {PanelTyle::support, "MenuTabSupportButton", "Menu/tab_support", "道具"},
      {PanelTyle::video_reward, "MenuTabGiftsButton", "Menu/gift", "福利"},
  };
  PanelManager& manager = menu.m_PanelManager;
  manager.coActive = Color::Rgb(0xffd760);
  manager.coUnactive = Color::Rgb(0xb4a28c);
  for (int i = 0; i < 5; ++i) {
    const TabLook& t = tabs[i];
    const bool battle = t.kind == PanelTyle::battle;
    Vec2 size = battle ? Vec2{260, 178} : Vec2{232, 156};
    Image* plaque = SlicedImage(t.name, layer, "Menu/tab", {(i - 2) * 262.0f, battle ? 8.0f : 10},
                                size, {0.5f, 0}, {0.5f, 0});
    Button* button = plaque->gameObject().AddComponent<Button>();
    Transform* pt = &plaque->transform();
    Icon("Icon", pt, t.icon, {0, battle ? 22.0f : 20.0f}, battle ? Vec2{104, 104} : Vec2{84, 84});
    Label("Label", pt, t.title, battle ? 38 : 34, {0, -size.y * 0.5f + 32}, {200, 44});
    PanelManager::UnitPanel unit;
    unit.ePanelTyle = t.kind;
    unit.buButton = button;
    unit.objPanel = panels[static_cast<int>(t.kind)];
    manager.LIST_PANEL.push_back(unit);
  }
}

}  // namespace

void BuildMenuCanvas(MainCode_Menu& menu) {
  GameObject* canvas = ui::MakeCanvas("MenuCanvas", 10);
  Transform* layer = &canvas->transform();
  // Under the top, so the coin counter and the buttons stay above the panels.
  GameObject* panels[engine::MemberCount<PanelTyle>()] = {};
  panels[static_cast<int>(PanelTyle::battle)] = BuildBattlePanel(menu, layer);
  panels[static_cast<int>(PanelTyle::weapon)] = BuildWeaponPanel(menu, layer);
  panels[static_cast<int>(PanelTyle::outfit)] = BuildOutfitPanel(menu, layer);
  panels[static_cast<int>(PanelTyle::support)] = BuildSupportPanel(layer);
  panels[static_cast<int>(PanelTyle::video_reward)] = BuildGiftsPanel(menu, layer);
  for (GameObject* p : panels) p->AddComponent<PopupAppear>()->fromScale = 0.94f;
  BuildTop(menu, layer);
  BuildTabs(menu, layer, panels);
}

}  // namespace content::menu
