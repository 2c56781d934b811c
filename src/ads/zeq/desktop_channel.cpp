#include "ads/zeq/desktop_channel.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "ads/zeq/zeq_art.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace ZEQAdManager {
namespace {

// What each registration method is, and the report code its unit uses.
struct UnitKind {
  const char* init;
  // An empty code keeps the unit's failures and closes unreported; its onAdShow still goes out,
  // with an empty type.
  const char* type;
};
// Register looks methods up here by exact name, and a method that is not listed registers nothing.
// Two methods may share a code, as the two patch kinds do with 80.
constexpr UnitKind kUnits[] = {
    {"initBanner", ""},
    {"initInterstitialAd", "30"},
    {"initNativeBanner", "60"},
    {"initNativeInterstitialAd", "61"},
    {"initRewardVideo", "40"},
    {"initNativePatch", "80"},
    {"initSpecAd", ""},
    {"initFullVideo", ""},
    {"initWaterFallBannerAd", ""},
    {"initWaterFallInterstitialAd", "120"},
    {"initWaterFallRewardAd", "140"},
    {"initWaterFallFloatIconAd", ""},
    {"initWaterFallPatchAd", "80"},
};

// Says how a show method appears on screen. Whether the ad must be loaded first, or pays a reward,
// depends on the unit's report code instead.
struct ShowKind {
  const char* method;
  // KindTitle and the "full video" tests compare this text, so a changed spelling must be changed
  // there too.
  const char* kind;
  bool banner;  // shows in the banner strip, not as a full card
};
constexpr ShowKind kShows[] = {
    {"showBanner", "banner", true},
    {"showNativeBanner", "native banner", true},
    {"showWaterFallBannerAd", "waterfall banner", true},
    {"showInterstitialAd", "interstitial", false},
    {"showNativeInterstitialAd", "native interstitial", false},
    {"showWaterFallInterstitialAd", "waterfall interstitial", false},
    {"showRewardVideo", "video", false},
    {"showWaterFallRewardAd", "waterfall video", false},
    {"showFullVideo", "full video", false},
    {"showNativePatch", "native patch", false},
    {"showWaterFallPatchAd", "waterfall patch", false},
    {"showWaterFallFloatIconAd", "floating icon", false},
    {"showSpecAd", "special", false},
};

// Methods that take an ad down at the game's request. Full and rewarded videos have no entry, so
// the game has no close method of their own for them.
constexpr const char* kCloses[] = {"closeBanner",
                                   "closeNativeBanner",
                                   "closeWaterFallBannerAd",
                                   "closeNativeInterstitialAd",
                                   "closeNativePatch",
                                   "closeWaterFallFloatIconAd",
                                   "closeWaterFallPatchAd"};

// A missing argument or one of another type reads as 0, which is also a valid param.
int IntArg(const std::vector<engine::JavaArg>& args, size_t i) {
  if (i < args.size())
    if (auto* v = std::get_if<int>(&args[i])) return *v;
  return 0;
}

// Does not own the channel: the constructor sets it and the destructor clears it.
DesktopChannel* g_current = nullptr;

}  // namespace

std::optional<DesktopChannelSettings> ParseDesktopChannelSettings(std::string_view text,
                                                                  std::string& error) {
  auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!doc.is_object()) return error = "not a JSON object", std::nullopt;
  DesktopChannelSettings s;
  struct Number {
    const char* name;
    float* out;
    float most;  // largest value that makes sense
  };
  // A day is longer than any ad; beyond that a time is a typing error.
  constexpr float kLongest = 86400.0f;
  const Number numbers[] = {{"fillRate", &s.fillRate, 1.0f},
                            {"loadTime", &s.loadTime, kLongest},
                            {"videoLength", &s.videoLength, kLongest},
                            {"closeDelay", &s.closeDelay, kLongest}};
  const std::pair<const char*, bool*> flags[] = {{"autoClose", &s.autoClose},
                                                 {"failLoad", &s.failLoad},
                                                 {"neverLoad", &s.neverLoad},
                                                 {"failShow", &s.failShow}};
  for (auto& [key, value] : doc.items()) {
    bool known = false;
    for (const Number& n : numbers) {
      if (key != n.name) continue;
      known = true;
      std::string why;
      std::optional<double> d = engine::ReadNumber(value, 0, n.most, why);
      if (!d) return error = "'" + key + "' " + why, std::nullopt;
      *n.out = static_cast<float>(*d);
    }
    for (auto& [name, out] : flags) {
      if (key != name) continue;
      known = true;
      if (!value.is_boolean()) return error = "'" + key + "' should be true or false", std::nullopt;
      *out = value.get<bool>();
    }
    if (!known) return error = "unknown setting '" + key + "'", std::nullopt;
  }
  return s;
}

// The newest channel becomes the current one, even while an older one still exists.
DesktopChannel::DesktopChannel(ZEQType::Channel channel, DesktopChannelSettings settings)
    : channel_(channel), settings_(settings) {
  g_current = this;
}

DesktopChannel::~DesktopChannel() {
  // When Install replaces a channel, the new one is built before the bridge is handed it, so the
  // old one can be destroyed after g_current has moved on. Without the test it would clear its
  // successor's pointer.
  if (g_current == this) g_current = nullptr;
}

DesktopChannel* DesktopChannel::Current() { return g_current; }

void DesktopChannel::Install(ZEQType::Channel channel, const DesktopChannelSettings& settings) {
  if (channel == ZEQType::Channel::NONE) {
    engine::JavaBridge::activity(nullptr);
    return;
  }
  engine::JavaBridge::activity(std::make_unique<DesktopChannel>(channel, settings));
}

// Packs the three members that ZEQBridge::Decode reads. The param travels as text: unit 3 of type
// 40 gives "type":"40" and "param":"3". The object name must match the one ZEQBridge::Awake takes.
void DesktopChannel::Report(const char* method, const std::string& type, int param,
                            const char* msg) {
  nlohmann::json j = {{"type", type}, {"param", std::to_string(param)}, {"msg", msg}};
  engine::JavaBridge::Report("SDKManager", method, j.dump());
}

void DesktopChannel::StartLoad(Unit& unit) {
  unit.loaded = false;
  // A negative value means no load is running, so Tick passes the unit by and neverLoad leaves it
  // unloaded for good. A loadTime of 0 still counts as loading and ends at the next Tick.
  unit.loadLeft = settings_.neverLoad ? -1.0f : settings_.loadTime;
}

void DesktopChannel::Call(std::string_view method, const std::vector<engine::JavaArg>& args) {
  // Init methods carry ad id, open id, param and limit in that order, so the param is argument 2;
  // show and close methods have it first.
  if (method.rfind("init", 0) == 0) return Register(method, IntArg(args, 2));
  for (auto* close : kCloses)
    if (method == close) {
      // The banner goes only if the param matches and the method name contains "Banner", so
      // closeNativePatch leaves a banner with the same param alone. The card is matched by param
      // alone, whether or not its countdown has ended. Neither close sends an onAdClose report,
      // unlike a close by the player.
      if (banner_ && banner_->param == IntArg(args, 0) &&
          method.find("Banner") != std::string_view::npos)
        banner_.reset();
      if (card_ && card_->param == IntArg(args, 0)) card_.reset();
      SyncObjects();
      return;
    }
  if (method.rfind("show", 0) == 0) return Show(method, IntArg(args, 0));
  if (method == "jump") {
    engine::Log::Info("Desktop channel: more games");
    // No unit stands behind this card: the empty type keeps its close unreported, and it can be
    // closed at once because nothing is left to count down.
    ShowCard({"more games", "jump", 0, "", 0, true, false, false});
    return;
  }
  if (method == "onQuitGame") {
    // Opens the question that AnswerQuit settles; without this flag the answer would be ignored.
    quitAsked_ = true;
    ShowCard({"quit", "onQuitGame", 0, "", 0, true, false, false});
    return;
  }
  engine::Log::Debug(engine::Str("Desktop channel: nothing to do for ", method));
}

std::optional<std::string> DesktopChannel::CallString(std::string_view method,
                                                      const std::vector<engine::JavaArg>& args) {
  // Other methods still take effect through Call, but have no text to return.
  if (method != "getWaterFallSetting") {
    Call(method, args);
    return std::nullopt;
  }
  std::string channel(ZEQType::ToString(channel_));
  // Argument 0 picks the value and argument 1 the ad type: (0, 2) gives an id ending in
  // "-waterfall-2", while (1, 2) gives the app id, which does not depend on the type.
  switch (IntArg(args, 0)) {
    case 0:
      return engine::Str("desktop-", channel, "-waterfall-", IntArg(args, 1));
    case 1:
      return "desktop-" + channel;
    default:
      return std::nullopt;
  }
}

// Creates the unit or, if the param is already known, gives it the new method's code and starts
// its load again.
void DesktopChannel::Register(std::string_view method, int param) {
  for (auto& u : kUnits)
    if (method == u.init) {
      Unit& unit = units_[param];
      unit.type = u.type;
      registeredBy_[param] = std::string(method);
      StartLoad(unit);
      return;
    }
}

// Checks that the unit can be shown, then puts up a banner or a card. A method missing from kShows
// does nothing.
void DesktopChannel::Show(std::string_view method, int param) {
  const ShowKind* kind = nullptr;
  for (auto& k : kShows)
    if (method == k.method) kind = &k;
  if (!kind) return;
  auto it = units_.find(param);
  // An unregistered param gets an empty code, so its failure below is logged but not reported.
  std::string type = it != units_.end() ? it->second.type : "";
  // Only the two rewarded codes wait for a load. Other units can be shown as soon as they are
  // registered, even if their load is still running or found no ad.
  bool needsLoad = type == "40" || type == "140";
  bool ready = it != units_.end() && (!needsLoad || it->second.loaded);
  if (settings_.failShow || !ready) {
    engine::Log::Info(engine::Str("Desktop channel: ", method, " ", param, " has no ad to show"));
    if (!type.empty()) Report("onAdFailed", type, param, "no ad");
    return;
  }
  if (kind->banner) {
    // Takes the place of a banner already up, without a close report for the old one.
    banner_ = Banner{kind->kind, param, type};
    SyncObjects();
    Report("onAdShow", type, param, "shown");
    return;
  }
  Card c;
  c.kind = kind->kind;
  c.method = std::string(method);
  c.param = param;
  c.type = type;
  c.rewarded = needsLoad;
  bool video = needsLoad || c.kind == "full video";
  // With the default settings a rewarded or full video runs 5 seconds and other cards hold for 1.
  c.remaining = video ? settings_.videoLength : settings_.closeDelay;
  // A rewarded card starts closed to the player even when its length is 0, because the reward is
  // reported by the Tick that ends the countdown. Closable from the start, it would skip that
  // step.
  c.closable = c.remaining <= 0 && !c.rewarded;
  if (needsLoad) StartLoad(it->second);  // the next one loads after this one is used
  ShowCard(c);
  // Sent after ShowCard, so the close of a replaced card is reported before the show of the new
  // one.
  Report("onAdShow", type, param, "shown");
}

void DesktopChannel::ShowCard(Card card) {
  // A card that takes another's place closes that one, and says so as a native side does.
  if (card_) {
    // Another card over the quit card withdraws the question, so a late answer does nothing; a
    // second quit card keeps it open.
    if (card_->kind == "quit") quitAsked_ = card.kind == "quit";
    if (!card_->type.empty()) Report("onAdClose", card_->type, card_->param, "replaced");
  }
  card_ = std::move(card);
  SyncObjects();
}

// Moves loads and the card's countdown on by the given seconds.
void DesktopChannel::Tick(float realDelta) {
  for (auto& [param, unit] : units_) {
    if (unit.loadLeft < 0) continue;
    unit.loadLeft -= realDelta;
    if (unit.loadLeft > 0) continue;
    // Ends the load whatever the outcome. After a miss nothing here tries again: a rewarded unit
    // stays unloaded until it is registered once more.
    unit.loadLeft = -1.0f;
    // A load is filled when the random draw is at most fillRate, so 0.25 fills about one in four.
    // failLoad decides before a number is drawn.
    bool filled = !settings_.failLoad && engine::Random::Range(0.0f, 1.0f) <= settings_.fillRate;
    if (!filled) {
      // Other units miss in silence. ZEQBridge::onAdFailed passes a failure of 60, 80, 61, 120 or
      // 30 on as a close, so a report here would look like the end of an ad that was not shown.
      if (unit.type == "40" || unit.type == "140")
        Report("onAdFailed", unit.type, param, "no fill");
      continue;
    }
    unit.loaded = true;
    if (unit.type == "40" || unit.type == "140") Report("onAdReady", unit.type, param, "loaded");
  }
  // The countdown stops once the card is closable, which also keeps onAdComplete to one report per
  // card.
  if (card_ && !card_->closable) {
    card_->remaining -= realDelta;
    if (card_->remaining <= 0) {
      // Held at 0 so that the progress bar ends exactly full.
      card_->remaining = 0;
      card_->closable = true;
      if (card_->rewarded) {
        card_->completed = true;
        Report("onAdComplete", card_->type, card_->param, "rewarded");
      }
    }
  }
  // Comes after the countdown, so an unattended rewarded card reports onAdComplete and then
  // onAdClose within the same Tick. The quit card is left out because it needs an answer.
  if (card_ && card_->closable && settings_.autoClose && card_->kind != "quit") CloseCard();
}

void DesktopChannel::CloseCard() {
  if (!card_ || !card_->closable) return;
  // Copied because the reset destroys the card. It is gone before the report goes out, so code
  // that answers by showing another ad finds no card to replace.
  Card c = *card_;
  card_.reset();
  SyncObjects();
  // Closing the quit card without an answer counts as playing on.
  if (c.kind == "quit") {
    quitAsked_ = false;
    return;
  }
  if (!c.type.empty()) Report("onAdClose", c.type, c.param, "closed");
}

// Unlike the close methods in Call, this tells the game: a native banner reports 60, and a banner
// with an empty code goes silently.
void DesktopChannel::CloseBannerByPlayer() {
  if (!banner_) return;
  Banner b = *banner_;
  banner_.reset();
  SyncObjects();
  if (!b.type.empty()) Report("onAdClose", b.type, b.param, "closed");
}

void DesktopChannel::AnswerQuit(bool quit) {
  // Drops answers to a question that is no longer open, so a stray QuitYes cannot end the game.
  if (!quitAsked_) return;
  quitAsked_ = false;
  if (card_ && card_->kind == "quit") card_.reset();
  SyncObjects();
  if (quit) engine::World::Get().Quit();
}

// Creates or destroys the two screen objects to match card_ and banner_. It compares presence
// alone: when one card replaces another the object stays, and DesktopAdCard::Update picks up the
// new contents.
void DesktopChannel::SyncObjects() {
  engine::World& world = engine::World::Get();
  auto sync = [&world](engine::Ref<engine::GameObject>& ref, bool want, const char* name,
                       bool isBanner) {
    if (want && !ref) {
      engine::GameObject* obj = world.CreateObject(name);
      obj->SetActive(false);  // so the card knows its kind when it builds itself
      obj->AddComponent<DesktopAdCard>()->isBanner = isBanner;
      obj->SetActive(true);
      // Keeps the ad on screen when the game loads another scene.
      world.DontDestroyOnLoad(obj);
      ref = obj;
    } else if (!want && ref) {
      world.Destroy(ref.get());
      // Cleared at once so that the next card gets a new object and not the one being destroyed.
      ref = nullptr;
    }
  };
  sync(cardObj_, card_.has_value(), "ZEQTestCard", false);
  sync(bannerObj_, banner_.has_value(), "ZEQTestBanner", true);
}

namespace {
// What the card says a kind of ad is.
std::string KindTitle(const std::string& kind) {
  struct Name {
    const char* kind;
    const char* title;
  };
  static const Name names[] = {{"video", "激励视频  Rewarded video"},
                               {"waterfall video", "激励视频  Rewarded video"},
                               {"interstitial", "插屏广告  Interstitial"},
                               {"native interstitial", "原生插屏  Native interstitial"},
                               {"waterfall interstitial", "插屏广告  Interstitial"},
                               {"full video", "全屏视频  Full-screen video"},
                               {"native patch", "原生贴片  Native patch"},
                               {"waterfall patch", "贴片广告  Patch"},
                               {"floating icon", "悬浮图标  Floating icon"},
                               {"more games", "更多游戏  More games"},
                               {"quit", "确定要退出游戏吗？  Quit the game?"}};
  for (auto& n : names)
    if (kind == n.kind) return n.title;
  // Kinds without a title, such as "special", show their own name.
  return kind;
}
}  // namespace

// Builds one layout that serves both ads and the quit question; the changing texts start empty and
// Update fills them.
void DesktopAdCard::BuildCard() {
  using namespace engine;
  // Has to come before the Find below, which looks up a sprite drawn there.
  MakeZEQArt();
  // Higher than the banner's 950, so a card covers a banner that is up at the same time.
  gameObject().AddComponent<Canvas>()->sortingOrder(1000);
  Transform* root = &transform();
  ui::MakeImage("Dim", root, nullptr, Color{0, 0, 0, 0.6f})
      ->GetComponent<RectTransform>()
      ->Stretch();
  Image* card = ui::MakeImage("Card", root, Sprites::Find("zeq/card"));
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1100, 640});
  Text* mark =
      ui::MakeText("Mark", &card->transform(), "测试广告  TEST AD", 60, Color::Rgb(0xffd23f));
  mark->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -120}, {1000, 90});
  mark->outlineWidth(3);
  Text* channel = ui::MakeText("Channel", &card->transform(), "", 30, Color{1, 1, 1, 0.7f});
  channel->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -180}, {1000, 50});
  if (auto* ch = DesktopChannel::Current())
    channel->text(std::string("桌面模拟渠道 Desktop stand-in: ") +
                  std::string(ZEQType::ToString(ch->channel())));
  kind_ = ui::MakeText("Kind", &card->transform(), "", 48);
  kind_->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 40}, {1000, 80});
  countdown_ = ui::MakeText("Countdown", &card->transform(), "", 40, Color::Rgb(0xbfd4ff));
  countdown_->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -40}, {1000, 60});
  Image* bar = ui::MakeImage("ProgressBack", &card->transform(), Sprites::Find("rounded"),
                             Color{1, 1, 1, 0.15f});
  bar->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 200}, {800, 28});
  progress_ = ui::MakeImage("Progress", &bar->transform(), nullptr, Color::Rgb(0xffd23f));
  progress_->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
  // Filled lets Update grow the bar through fillAmount.
  progress_->type(ImageType::Filled);
  progress_->fillAmount(0);
  close_ = ui::MakeButton("CloseButton", &card->transform(), "关闭  Close", Color::Rgb(0xe8663d));
  close_->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 50}, {360, 100}, {0.5f, 0});
  // The channel is looked up at the click and not captured, so a button that outlives its channel
  // finds none or the new one.
  close_->onClick.AddListener([] {
    if (auto* ch = DesktopChannel::Current()) ch->CloseCard();
  });
  // Sits in the same place as the close button; Update shows one or the other. Two buttons of 360
  // in a width of 800 leave a gap of 80.
  RectTransform* quit = ui::MakeRect("QuitButtons", &card->transform());
  quit->Place({0.5f, 0}, {0, 50}, {800, 100}, {0.5f, 0});
  quitButtons_ = &quit->gameObject();
  Button* yes = ui::MakeButton("QuitYes", &quit->transform(), "退出  Quit", Color::Rgb(0xe8663d));
  yes->GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {360, 100}, {0, 0.5f});
  yes->onClick.AddListener([] {
    if (auto* ch = DesktopChannel::Current()) ch->AnswerQuit(true);
  });
  Button* no = ui::MakeButton("QuitNo", &quit->transform(), "继续  Play on", Color::Rgb(0x3f8fdc));
  no->GetComponent<RectTransform>()->Place({1, 0.5f}, {0, 0}, {360, 100}, {1, 0.5f});
  no->onClick.AddListener([] {
    if (auto* ch = DesktopChannel::Current()) ch->AnswerQuit(false);
  });
}

// The strip has the 1000 by 150 size of the picture it shows, so the picture is not distorted.
void DesktopAdCard::BuildBanner() {
  using namespace engine;
  MakeZEQArt();
  gameObject().AddComponent<Canvas>()->sortingOrder(950);
  Image* strip = ui::MakeImage("Strip", &transform(), Sprites::Find("zeq/test_ad_1"));
  strip->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 0}, {1000, 150}, {0.5f, 0});
  Text* mark = ui::MakeText("Mark", &strip->transform(), "测试横幅  TEST BANNER", 40);
  mark->GetComponent<RectTransform>()->Stretch(160, 0, 240, 0);
  mark->outlineWidth(3);
  Image* x =
      ui::MakeImage("Close", &strip->transform(), Sprites::Find("circle"), Color{0, 0, 0, 0.55f});
  x->GetComponent<RectTransform>()->Place({1, 1}, {-8, -8}, {44, 44}, {1, 1});
  ui::MakeText("X", &x->transform(), "×", 36)->GetComponent<RectTransform>()->Stretch();
  x->gameObject().AddComponent<Button>()->onClick.AddListener([] {
    if (auto* ch = DesktopChannel::Current()) ch->CloseBannerByPlayer();
  });
}

void DesktopAdCard::Update() {
  DesktopChannel* ch = DesktopChannel::Current();
  // Banners have nothing that changes. The card test covers the time when the card is gone but its
  // object is not yet destroyed.
  if (isBanner || !ch || !ch->card() || !kind_) return;
  const DesktopChannel::Card& c = *ch->card();
  bool quit = c.kind == "quit";
  kind_->text(KindTitle(c.kind));
  quitButtons_->SetActive(quit);
  close_->gameObject().SetActive(!quit);
  close_->interactable(c.closable);
  // Must pick the same length as DesktopChannel::Show did, or the bar would not start empty.
  float total =
      c.rewarded || c.kind == "full video" ? ch->settings().videoLength : ch->settings().closeDelay;
  // With 2 of 5 seconds left the bar is 0.6 full; a length of 0 shows it full and avoids the
  // division.
  progress_->fillAmount(total > 0 ? 1.0f - c.remaining / total : 1.0f);
  // The seconds are rounded up, so 0.3 reads as 1 and the text does not reach 0 while the card is
  // still locked.
  if (quit)
    countdown_->text("");
  else if (!c.closable)
    countdown_->text(engine::Str(static_cast<int>(std::ceil(c.remaining)), " 秒后可关闭  ",
                                 static_cast<int>(std::ceil(c.remaining)), " s"));
  else
    countdown_->text(c.rewarded ? "奖励已发放  Reward granted" : "可以关闭  You may close");
}

// Which form to build is settled here once, so isBanner must be set before the object becomes
// active.
void DesktopAdCard::Awake() {
  if (isBanner)
    BuildBanner();
  else
    BuildCard();
  // The same actions as the buttons, reachable by message, so a close sent during the countdown is
  // ignored as well.
  RegisterMessage("Close", [this](const std::string&) {
    if (auto* ch = DesktopChannel::Current()) {
      if (isBanner)
        ch->CloseBannerByPlayer();
      else
        ch->CloseCard();
    }
  });
  RegisterMessage("QuitYes", [](const std::string&) {
    if (auto* ch = DesktopChannel::Current()) ch->AnswerQuit(true);
  });
  RegisterMessage("QuitNo", [](const std::string&) {
    if (auto* ch = DesktopChannel::Current()) ch->AnswerQuit(false);
  });
}

}  // namespace ZEQAdManager
