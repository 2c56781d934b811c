#include "content/popups/popups.h"

#include <algorithm>
#include <string>

#include "content/popups/popup_art.h"
#include "content/popups/shop_popup.h"
#include "content/popups/widgets.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "progression/the_data_manager.h"
#include "screens/popups/about_us.h"
#include "screens/popups/check_in.h"
#include "screens/popups/gameover.h"
#include "screens/popups/loading.h"
#include "screens/popups/note.h"
#include "screens/popups/pause.h"
#include "screens/popups/popup_motion.h"
#include "screens/popups/rate.h"
#include "screens/popups/setting.h"
#include "screens/popups/tutorial.h"
#include "screens/popups/victory.h"
#include "screens/popups/victory_reward.h"
#include "screens/popups/video_reward.h"
#include "screens/the_ui_manager.h"

namespace content::popups {
using namespace engine;
using namespace content::widgets;
using POP_UP = TheUiManager::POP_UP;

namespace {

GameObject* BuildVictory(Transform* layer) {
  GameObject* popup = PopupRoot("Win", layer);
  Image* ray = Icon("Ray", &popup->transform(), "Popups/ray", {0, 40}, {1500, 1500});
  ray->gameObject().AddComponent<TurnInRealTime>()->fSpeed = 12.0f;
  GameObject* panel = Panel(popup, {1000, 700});
  Title(panel, "胜利!");
  auto* v = popup->AddComponent<Victory>();
  Transform* p = &panel->transform();
  v->txtLevel = Label("LevelText", p, "关卡 1", 56, {0, 205}, {700, 80});
  v->txtScore = Label("ScoreText", p, "分数: 0", 52, {-110, 110}, {520, 72});
  v->txtBest = Label("BestText", p, "最高: 0", 52, {-110, 30}, {520, 72});
  v->txtScore->alignment(TextAnchor::MiddleLeft);
  v->txtBest->alignment(TextAnchor::MiddleLeft);
  v->objHighscoreIcon =
      &Icon("NewBestBadge", p, "Popups/badge_new", {230, 50}, {150, 150})->gameObject();
  Icon("CoinIcon", p, "Hud/coin", {-175, -60}, {84, 84});
  // The coins won, in a deep amber that stands out on the cream card (a pale gold was the
  // least readable text on screen).
  v->txtCoinGift = Label("CoinText", p, "+0", 64, {40, -60}, {300, 84}, Color::Rgb(0xa3460a));
  v->txtCoinGift->alignment(TextAnchor::MiddleLeft);
  v->txtCoinGift->outlineWidth(2);
  v->txtCoinGift->outlineColor(Color{1.0f, 0.97f, 0.88f, 0.9f});
  v->buMenu = PopupButton("VictoryMenuButton", p, "菜单", "blue", {-220, -232});
  v->buContinue = PopupButton("VictoryNextButton", p, "下一关", "green", {180, -232}, {380, 120});
  Button* twice =
      PopupButton("VictoryDoubleButton", p, "金币 x2", "orange", {300, -70}, {300, 100});
  Icon("VideoIcon", &twice->transform(), "Popups/video", {-118, 0}, {60, 45});
  Rect(twice->gameObject().GetComponentInChildren<Text>(true))->Stretch(70, 8, 12, 12);
  v->buWatchAds = twice;
  v->objRay = &ray->gameObject();
  v->m_animatorPopup = panel;
  return popup;
}

GameObject* BuildGameover(Transform* layer) {
  GameObject* popup = PopupRoot("Gameover", layer, 0.7f);
  GameObject* panel = Panel(popup, {960, 660});
  // The grey tint dulls the ribbon, which is red on the other popups.
  Title(panel, "失败", Color::Rgb(0x9a9aa8));
  auto* g = popup->AddComponent<Gameover>();
  Transform* p = &panel->transform();
  Label("Message", p, "你倒下了……", 56, {0, 170}, {760, 80});
  // An unseen group around the heart and the continue button, so the whole offer can be switched
  // through objRevive. Its children are placed from its centre: the button at (60, 0) lies at (60,
  // 30) on the panel.
  GameObject* revive =
      &ui::MakeRect("Revive", p)->Place({0.5f, 0.5f}, {0, 30}, {760, 160}).gameObject();
  Icon("Heart", &revive->transform(), "Popups/heart", {-250, 0}, {110, 110});
  Button* cont = PopupButton("GameoverContinueButton", &revive->transform(), "复活", "orange",
                             {60, 0}, {420, 130});
  Icon("VideoIcon", &cont->transform(), "Popups/video", {-150, 0}, {72, 54});
  Rect(cont->gameObject().GetComponentInChildren<Text>(true))->Stretch(90, 10, 16, 14);
  g->buWatched = cont;
  g->objRevive = revive;
  g->buMenu = PopupButton("GameoverMenuButton", p, "菜单", "blue", {-190, -210});
  g->buReplay = PopupButton("GameoverReplayButton", p, "重玩", "green", {190, -210});
  return popup;
}

GameObject* BuildPause(Transform* layer) {
  GameObject* popup = PopupRoot("Pause", layer);
  // Raised to 20 because of its height: the lower edge is at 20 - 410 = -390 from the screen's
  // centre, where the default offset would put it at -430.
  GameObject* panel = Panel(popup, {760, 820}, {0, 20});
  Title(panel, "暂停");
  auto* pause = popup->AddComponent<Pause>();
  Transform* p = &panel->transform();
  const Vec2 wide{520, 112};
  // The buttons are 130 apart and 112 high, which leaves 18 between them. A sixth at -435 would
  // fall off the panel, whose lower edge is at -410, so another button needs a new layout.
  pause->buBack = PopupButton("PauseResumeButton", p, "继续", "green", {0, 215}, wide);
  pause->buReplay = PopupButton("PauseReplayButton", p, "重玩", "orange", {0, 85}, wide);
  pause->buSetting = PopupButton("PauseSettingsButton", p, "设置", "blue", {0, -45}, wide);
  pause->buTutorial = PopupButton("PauseTutorialButton", p, "教程", "purple", {0, -175}, wide);
  pause->buMenu = PopupButton("PauseMenuButton", p, "菜单", "red", {0, -305}, wide);
  return popup;
}

GameObject* BuildSetting(Transform* layer) {
  GameObject* popup = PopupRoot("Setting", layer);
  GameObject* panel = Panel(popup, {1160, 780}, {0, 0});
  Title(panel, "设置");
  auto* s = popup->AddComponent<Setting>();
  Transform* p = &panel->transform();
  const Vec2 size{320, 112};
  auto at = [](int col, int row) { return Vec2{-350.0f + 350.0f * col, 200.0f - 145.0f * row}; };
  s->buMusic = PopupButton("SettingMusicButton", p, "音乐 开", "green", at(0, 0), size);
  s->buSound = PopupButton("SettingSoundButton", p, "音效 开", "green", at(1, 0), size);
  s->buReport = PopupButton("SettingReportButton", p, "反馈", "blue", at(2, 0), size);
  s->buLikeUs = PopupButton("SettingLikeButton", p, "评分", "orange", at(0, 1), size);
  s->buMoregame = PopupButton("SettingMoreButton", p, "更多游戏", "purple", at(1, 1), size);
  s->buFacebook = PopupButton("SettingFacebookButton", p, "社区", "blue", at(2, 1), size);
  s->buAbout = PopupButton("SettingAboutButton", p, "关于", "purple", at(0, 2), size);
  s->buReset = PopupButton("SettingResetButton", p, "重置游戏", "grey", at(1, 2), size);
  s->buMenu = PopupButton("SettingMenuButton", p, "菜单", "red", at(2, 2), size);
  s->buBack = PopupButton("SettingBackButton", p, "返回", "blue", at(1, 3), size);
  return popup;
}

GameObject* BuildNote(Transform* layer) {
  GameObject* popup = PopupRoot("Note", layer);
  GameObject* panel = Panel(popup, {860, 540});
  Title(panel, "提示");
  auto* n = popup->AddComponent<Note>();
  Transform* p = &panel->transform();
  // Built empty; the message is whatever is later put into txtContent.
  n->txtContent = Label("Content", p, "", 56, {0, 50}, {700, 200});
  n->buBack = PopupButton("NoteBackButton", p, "返回", "blue", {-180, -160});
  n->buDone = PopupButton("NoteOkButton", p, "确定", "green", {180, -160});
  return popup;
}

GameObject* BuildTutorial(Transform* layer) {
  GameObject* popup = PopupRoot("Tutorial", layer);
  // The tallest panel: it sits high enough that its button clears the banner.
  GameObject* panel = Panel(popup, {1240, 790}, {0, 45});
  Title(panel, "怎么玩");
  auto* t = popup->AddComponent<Tutorial>();
  Transform* p = &panel->transform();
  // 720 by 360 is the picture's own shape, two to one. It ends at 125 - 180 = -55, above the first
  // step, whose box begins at -78.
  Icon("Picture", p, "Popups/tutorial", {0, 125}, {720, 360});
  // The steps are 56 apart at text size 46, so each must fit on one line: a second line would run
  // into the step below.
  Label("Step1", p, "按住战场拖动，箭朝手指的方向射出", 46, {0, -110}, {1080, 64});
  Label("Step2", p, "拖得越长射得越远，松手放箭", 46, {0, -166}, {1080, 64});
  Label("Step3", p, "射中头部一击必杀！", 46, {0, -222}, {1080, 64}, Color::Rgb(0xc0281e));
  // With the panel raised by 45, the button's lower edge is at 45 - 305 - 52 = -312 from the
  // screen's centre.
  t->buClose = PopupButton("TutorialCloseButton", p, "知道了", "green", {0, -305}, {380, 104});
  return popup;
}

GameObject* BuildLoading(Transform* layer) {
  // PopupRoot does not fit here: its backdrop is see-through and takes presses, while the curtain
  // is opaque and lets them pass.
  Image* curtain = ui::MakeImage("Loading", layer, nullptr, Color::Rgb(0x14203a));
  Rect(curtain)->Stretch();
  curtain->raycastTarget(false);  // the battle goes on taking presses under it
  // The group lets presses through the whole curtain, its children included.
  curtain->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts(false);
  Icon("Logo", &curtain->transform(), "UI/logo", {0, 60}, {720, 432});
  Text* t = Label("LoadingText", &curtain->transform(), "加载中…", 52, {0, -250}, {600, 80},
                  Color::Rgb(0xf4e6c8));
  t->raycastTarget(false);
  auto* l = curtain->gameObject().AddComponent<Loading>();
  l->imaLoading = curtain;
  // A soft fade: opaque in a few frames, clear again about half a second later.
  l->fSpeed = 0.03f;
  return &curtain->gameObject();
}

// The round close button at a panel's top right corner.
Button* CornerClose(const char* name, GameObject* panel) {
  Vec2 size = Rect(panel->GetComponent<Image>())->sizeDelta();
  Image* face = ui::MakeImage(name, &panel->transform(), Sprites::Find("Popups/close"));
  Rect(face)->Place({1, 1}, {-18, -18}, {104, 104});
  (void)size;
  return face->gameObject().AddComponent<Button>();
}

// A support badge with its count beside it: what a gift holds.
void GiftItem(Transform* parent, const char* support, Vec2 at) {
  Icon("Item", parent, (std::string("Items/support_") + support).c_str(), at, {66, 66});
  Text* t = Label("Count", parent, "+1", 34, at + Vec2{0, -46}, {90, 40}, kInkText);
  t->outlineWidth(0);
}

GameObject* BuildVideoReward(Transform* layer) {
  GameObject* popup = PopupRoot("VideoReward", layer);
  GameObject* panel = Panel(popup, {1640, 760}, {0, 25});
  Title(panel, "每日礼物");
  auto* v = popup->AddComponent<VideoReward>();
  Transform* p = &panel->transform();
  Label("Hint", p, "看视频领礼物，按顺序每份一次", 42, {0, 268}, {1200, 60});
  const char* contents[4][4] = {{"supper_arrow", "freeze", nullptr, nullptr},
                                {"supper_arrow", "freeze", "more_hp", nullptr},
                                {"supper_arrow", "freeze", "more_hp", "shield"},
                                {"supper_arrow", "freeze", "more_hp", "shield"}};
  const char* names[4] = {"第一份", "第二份", "第三份", "第四份"};
  Button* gifts[4] = {};
  for (int k = 0; k < 4; ++k) {
    std::string name = "VideoRewardGift" + std::to_string(k + 1) + "Button";
    Image* card = ui::MakeImage(name, p, Sprites::Find("Popups/card"));
    card->type(ImageType::Sliced);
    Rect(card)->Place({0.5f, 0.5f}, {-570.0f + 380.0f * k, -70}, {340, 500});
    gifts[k] = card->gameObject().AddComponent<Button>();
    Transform* c = &card->transform();
    Label("Name", c, names[k], 44, {0, 200}, {300, 60});
    Icon("Gift", c, ("Popups/gift_" + std::to_string(k + 1)).c_str(), {0, 75}, {210, 210});
    int n = 0;
    for (const char* item : contents[k]) n += item ? 1 : 0;
    for (int i = 0; i < n; ++i) GiftItem(c, contents[k][i], {(i - (n - 1) * 0.5f) * 76.0f, -65});
    Image* watch = ui::MakeImage("Watch", c, Sprites::Find("Popups/button_orange"));
    watch->type(ImageType::Sliced);
    watch->raycastTarget(false);
    Rect(watch)->Place({0.5f, 0.5f}, {0, -185}, {270, 84});
    Icon("VideoIcon", &watch->transform(), "Popups/video", {-88, 0}, {56, 42});
    Text* label =
        Label("Label", &watch->transform(), "领取", 40, {26, 2}, {160, 64}, Color::Rgb(0xffffff));
    label->outlineWidth(3);
    label->outlineColor(kLabelOutline);
    // The next gift's mark: a gold frame and a tag above the card.
    GameObject* note = &ui::MakeRect("Note", c)->Stretch(-14, -14, -14, -14).gameObject();
    Image* glow = ui::MakeImage("Glow", &note->transform(), Sprites::Find("Popups/card_glow"));
    glow->type(ImageType::Sliced);
    glow->raycastTarget(false);
    Rect(glow)->Stretch();
    Image* tag = ui::MakeImage("Tag", &note->transform(), Sprites::Find("Popups/ribbon"));
    tag->raycastTarget(false);
    Rect(tag)->Place({0.5f, 1}, {0, 6}, {250, 72});
    Text* next =
        Label("Next", &tag->transform(), "可领取", 36, {0, 6}, {200, 50}, Color::Rgb(0xfff6dc));
    next->outlineWidth(3);
    next->outlineColor(kLabelOutline);
    note->SetActive(false);
  }
  v->buWacthAds1 = gifts[0];
  v->buWacthAds2 = gifts[1];
  v->buWacthAds3 = gifts[2];
  v->buWacthAds4 = gifts[3];
  v->buClose = CornerClose("VideoRewardCloseButton", panel);
  return popup;
}

GameObject* BuildRate(Transform* layer) {
  GameObject* popup = PopupRoot("Rate", layer);
  GameObject* panel = Panel(popup, {1000, 600});
  Title(panel, "评价");
  auto* r = popup->AddComponent<Rate>();
  Transform* p = &panel->transform();
  for (int i = 0; i < 5; ++i)
    Icon("Star", p, "Popups/star", {-240.0f + 120.0f * i, 140 + (i == 2 ? 14.0f : 0.0f)},
         {110, 110});
  r->txtContent = Label("RateText", p, "Enjoying this game?", 50, {0, 10}, {820, 140});
  r->buNot = PopupButton("RateNoButton", p, "NO REALLY", "blue", {-200, -170}, {340, 112});
  r->buYes = PopupButton("RateYesButton", p, "YES", "green", {200, -170}, {340, 112});
  return popup;
}

GameObject* BuildAboutUs(Transform* layer) {
  GameObject* popup = PopupRoot("AboutUs", layer);
  GameObject* panel = Panel(popup, {1040, 760}, {0, 10});
  Title(panel, "关于");
  auto* a = popup->AddComponent<AboutUs>();
  Transform* p = &panel->transform();
  a->imaLogo = Icon("Logo", p, "UI/logo", {0, 150}, {500, 300});
  if (TheDataManager* data = TheDataManager::Instance())
    Label("GameName", p, data->GAME_INFO.NAME_GAME, 44, {0, -20}, {860, 60});
  a->txtContent = Label("AboutText", p, "", 40, {0, -105}, {860, 110});
  a->buLikeUs = PopupButton("AboutLikeButton", p, "评分", "orange", {-300, -255}, {260, 104});
  a->buMoregame = PopupButton("AboutMoreButton", p, "更多游戏", "purple", {0, -255}, {300, 104});
  a->buBack = PopupButton("AboutBackButton", p, "返回", "blue", {300, -255}, {260, 104});
  return popup;
}

// A card of the week's check-in: the day, what it gives.
void DayCard(Transform* parent, int day, Vec2 at, Vec2 size) {
  Image* card = ui::MakeImage("Day" + std::to_string(day), parent, Sprites::Find("Popups/card"));
  card->type(ImageType::Sliced);
  card->raycastTarget(false);
  Rect(card)->Place({0.5f, 0.5f}, at, size);
  Transform* c = &card->transform();
  Label("Name", c, "第" + std::to_string(day) + "天", 40, {0, size.y / 2 - 42}, {size.x, 56});
  static const char* kSupports[] = {"supper_arrow", "freeze", "more_hp", "shield"};
  std::string what, amount;
  if (day == 7) {
    what = "Popups/gift_4";
    amount = "大礼包";
  } else if (day % 2 == 1) {
    what = "Popups/coins";
    amount = "+" + std::to_string(50 * (day + 1));
  } else {
    what = std::string("Items/support_") + kSupports[(day / 2 - 1) % 4];
    amount = "+2";
  }
  if (day == 7) {  // the week's big gift: the chest beside its name
    Icon("Icon", c, what.c_str(), {-110, -20}, {200, 200});
    Label("Amount", c, amount, 50, {120, -20}, {260, 70}, Color::Rgb(0xa0601a));
    return;
  }
  Icon("Icon", c, what.c_str(), {0, -4}, {110, 110});
  Label("Amount", c, amount, 38, {0, -size.y / 2 + 40}, {size.x, 50}, Color::Rgb(0xa0601a));
}

GameObject* BuildCheckIn(Transform* layer) {
  GameObject* popup = PopupRoot("CheckIn", layer);
  GameObject* panel = Panel(popup, {1500, 780}, {0, 25});
  Title(panel, "每日签到");
  popup->AddComponent<CheckIn>();
  Transform* p = &panel->transform();
  for (int d = 1; d <= 4; ++d) DayCard(p, d, {-480.0f + 320.0f * (d - 1), 125}, {280, 250});
  for (int d = 5; d <= 6; ++d) DayCard(p, d, {-480.0f + 320.0f * (d - 5), -165}, {280, 250});
  DayCard(p, 7, {320, -165}, {600, 250});
  // Its only button closes it: the check-in's own behaviour is none.
  Button* close = CornerClose("CheckInCloseButton", panel);
  close->onClick.AddListener([] {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(POP_UP::check_in);
  });
  return popup;
}

GameObject* BuildReward(Transform* layer) {
  GameObject* popup = PopupRoot("Reward", layer);
  Image* ray = Icon("Ray", &popup->transform(), "Popups/ray", {0, 40}, {1300, 1300});
  ray->gameObject().AddComponent<TurnInRealTime>()->fSpeed = 12.0f;
  GameObject* panel = Panel(popup, {900, 620});
  Title(panel, "奖励");
  popup->AddComponent<VictoryReward>();
  Transform* p = &panel->transform();
  Icon("Gift", p, "Popups/gift_4", {0, 70}, {260, 260});
  Label("RewardText", p, "恭喜，你获得了奖励！", 50, {0, -100}, {760, 80});
  Button* ok = PopupButton("RewardOkButton", p, "确定", "green", {0, -210}, {340, 112});
  ok->onClick.AddListener([] {
    if (TheUiManager* ui = TheUiManager::Instance()) ui->HidePopup(POP_UP::reward);
  });
  return popup;
}

// A popup of this file, or none for one it does not make.
GameObject* BuildPopup(POP_UP popup, Transform* layer) {
  switch (popup) {
    case POP_UP::setting:
      return BuildSetting(layer);
    case POP_UP::pause:
      return BuildPause(layer);
    case POP_UP::note:
      return BuildNote(layer);
    case POP_UP::victory:
      return BuildVictory(layer);
    case POP_UP::gameover:
      return BuildGameover(layer);
    case POP_UP::loading:
      return BuildLoading(layer);
    case POP_UP::tutorial:
      return BuildTutorial(layer);
    case POP_UP::about_us:
      return BuildAboutUs(layer);
    case POP_UP::rate:
      return BuildRate(layer);
    case POP_UP::video_reward:
      return BuildVideoReward(layer);
    case POP_UP::reward:
      return BuildReward(layer);
    case POP_UP::check_in:
      return BuildCheckIn(layer);
    case POP_UP::shop:
      return BuildShop(layer);
    default:
      return nullptr;
  }
}

constexpr POP_UP kGameplayList[] = {
    POP_UP::setting,  POP_UP::pause, POP_UP::note,    POP_UP::about_us, POP_UP::victory,
    POP_UP::gameover, POP_UP::rate,  POP_UP::loading, POP_UP::reward,   POP_UP::tutorial};
constexpr POP_UP kMenuList[] = {POP_UP::setting, POP_UP::note,     POP_UP::about_us,
                                POP_UP::shop,    POP_UP::rate,     POP_UP::video_reward,
                                POP_UP::loading, POP_UP::check_in, POP_UP::tutorial};

}  // namespace

TheUiManager* BuildPopupCanvas(GameObject& root, std::span<const POP_UP> popups) {
  EnsurePopupArt();
  // Nothing wakes while it is built: a popup's component runs once it is first shown, and the
  // manager wakes with its list filled.
  bool wasActive = root.activeSelf();
  root.SetActive(false);
  root.AddComponent<Canvas>()->sortingOrder(30);
  root.AddComponent<PopupCloseStage>();
  Transform* layer = &root.transform();
  // In the order of the popup values; popups the scene does not have stay empty.
  GameObject* built[engine::MemberCount<POP_UP>()] = {};
  for (POP_UP p : engine::AllMembers<POP_UP>()) {
    bool wanted = popups.empty() || std::find(popups.begin(), popups.end(), p) != popups.end();
    if (wanted) built[static_cast<int>(p)] = BuildPopup(p, layer);
  }
  auto* ui = root.AddComponent<TheUiManager>();
  for (POP_UP p : engine::AllMembers<POP_UP>()) {
    GameObject* obj = built[static_cast<int>(p)];
    if (obj) obj->SetActive(false);
    ui->LIST_POP_UP.push_back({p, obj});
  }
  root.SetActive(wasActive);
  return ui;
}

void RegisterPopups() {
  World::Get().RegisterTemplate(kGameplayPopups, [](GameObject& root) {
    root.name("PopupCanvas");
    BuildPopupCanvas(root, kGameplayList);
  });
  World::Get().RegisterTemplate(kMenuPopups, [](GameObject& root) {
    root.name("PopupCanvas");
    BuildPopupCanvas(root, kMenuList);
  });
}

}  // namespace content::popups
