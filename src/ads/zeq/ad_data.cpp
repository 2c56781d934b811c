#include "ads/zeq/ad_data.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"

namespace ZEQAdManager {
namespace {

using nlohmann::json;

// Reads members of one JSON object into fields; the first problem is kept in error.
class Reader {
 public:
  // Both arguments are held by reference and must outlive the reader. The error has to be empty at
  // this point, since a text already in it turns each read into a no-op.
  Reader(const json& obj, std::string& error) : obj_(obj), error_(error) {}
  bool ok() const { return error_.empty(); }

  void Text(const char* name, std::string& out) {
    if (auto* v = Member(name)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        Fail(name, "should be text");
    }
  }
  void Bool(const char* name, bool& out) {
    if (auto* v = Member(name)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        Fail(name, "should be true or false");
    }
  }
  // Numbers follow the rule of every file the game reads: within their field's bounds.
  void Int(const char* name, int& out, int least, int most) {
    if (auto* v = Member(name)) {
      std::string why;
      if (std::optional<int> n = engine::ReadWholeNumber(*v, least, most, why))
        out = *n;
      else
        Fail(name, why);
    }
  }
  void Float(const char* name, float& out, float least, float most) {
    if (auto* v = Member(name)) {
      std::string why;
      if (std::optional<double> x = engine::ReadNumber(*v, least, most, why))
        out = static_cast<float>(*x);
      else
        Fail(name, why);
    }
  }
  template <class E, class ParseFn>
  void Enum(const char* name, E& out, ParseFn parse) {
    if (auto* v = Member(name)) {
      if (!v->is_string()) return Fail(name, "should be a member name");
      auto e = parse(v->get<std::string>());
      if (!e) return Fail(name, "has no member '" + v->get<std::string>() + "'");
      out = *e;
    }
  }

 private:
  // Answers null for an absent member, so the field keeps its default, and also once an error is
  // set, so later reads do nothing. A member present with the JSON value null is found and then
  // fails its type check.
  const json* Member(const char* name) {
    if (!ok()) return nullptr;
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Fail(const char* name, const std::string& why) {
    if (ok()) error_ = std::string("'") + name + "' " + why;
  }
  const json& obj_;
  std::string& error_;
};

std::optional<json> ParseObject(std::string_view text, std::string& error) {
  // The final false turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "is not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  return doc;
}

// A day is longer than any wait of an ad (seconds); a million requests are more than any skip.
constexpr int kLongest = 86400;
constexpr int kMostSkipped = 1000000;

// The rules, by the names of their fields; counts and times are never negative.
void ReadRules(Reader& r, ZEQPlacementRules& rules) {
  r.Int("param", rules.param, 0, INT_MAX);
  r.Bool("isFirst", rules.isFirst);
  r.Bool("isInterval", rules.isInterval);
  r.Int("interval", rules.interval, 0, kMostSkipped);
  r.Bool("stopInterval", rules.stopInterval);
  r.Bool("isPause", rules.isPause);
  r.Bool("isCD", rules.isCD);
  r.Int("CDTime", rules.CDTime, 0, kLongest);
  r.Bool("stopCDTime", rules.stopCDTime);
  r.Bool("isDealyTime", rules.isDealyTime);
  r.Int("delayTime", rules.delayTime, 0, kLongest);
  r.Bool("isRefresh", rules.isRefresh);
  r.Int("refreshTime", rules.refreshTime, 0, kLongest);
  r.Bool("isRemoveKey", rules.isRemoveKey);
  r.Text("removeKey", rules.removeKey);
  r.Bool("isBannerRefreshForScene", rules.isBannerRefreshForScene);
  r.Text("sceneName", rules.sceneName);
}

int g_nextIdentity = 10000;

}  // namespace

// Increments before answering, so the first identity is 10001 and the next 10002.
int NextRunIdentity() { return ++g_nextIdentity; }

// Has to run after the fields are read, because a handle given in the asset is kept and only 0 is
// replaced. The channel comes from the object's kind, as ParseAdData reads no channel member.
void ChannelAdData::OnLoaded() {
  channel = own_;
  if (param == 0) param = std::abs(NextRunIdentity());
}

std::unique_ptr<AdData> MakeAdData(Channel c) {
  switch (c) {
    case Channel::OPPO:
      return std::make_unique<OPPOData>();
    case Channel::VIVO:
      return std::make_unique<VIVOData>();
    case Channel::XIAOMI:
      return std::make_unique<XMData>();
    case Channel::HUAWEI:
      return std::make_unique<HWData>();
    case Channel::TOPON:
      return std::make_unique<TOPONData>();
    case Channel::P_233:
      return std::make_unique<P_233Data>();
    case Channel::P_4399:
      return std::make_unique<P_4399Data>();
    case Channel::NONE:
      // Falls to the plain AdData below, whose OnLoaded does nothing: its channel stays NONE and a
      // handle of 0 stays 0.
      break;
  }
  return std::make_unique<AdData>();
}

std::unique_ptr<AdData> ParseAdData(Channel folder, std::string_view text, std::string& error) {
  error.clear();
  auto doc = ParseObject(text, error);
  if (!doc) return nullptr;
  auto a = MakeAdData(folder);
  Reader r(*doc, error);
  r.Enum("adType", a->adType, ZEQType::Parse<InitAdType>);
  r.Text("showKey", a->showKey);
  r.Text("closeKey", a->closeKey);
  r.Text("openId", a->openId);
  r.Int("limit", a->limit, INT_MIN, INT_MAX);  // the channel's own, passed on as it is
  r.Text("style", a->style);
  r.Text("adId", a->adId);
  r.Text("testAdId", a->testAdId);
  ReadRules(r, *a);
  r.Text("height", a->height);
  r.Text("width", a->width);
  r.Enum("alignAdType", a->alignAdType, ZEQType::Parse<ZEQType::AlignAdType>);
  r.Text("top", a->top);
  r.Text("left", a->left);
  r.Text("bottom", a->bottom);
  r.Text("right", a->right);
  if (!r.ok()) return nullptr;
  a->OnLoaded();
  return a;
}

std::vector<std::unique_ptr<AdData>> LoadAdAssets(Channel c) {
  std::vector<std::unique_ptr<AdData>> out;
  std::string folder = "Ad/Init/" + std::string(ZEQType::ToString(c));
  std::filesystem::path dir = engine::Content::PathOf(folder);
  std::error_code ec;
  // A channel without a folder simply has no assets, so nothing is logged.
  if (!std::filesystem::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order. Sorting fixes the order of the result and of the
  // handles given out while parsing. The comparison is by character, so "10.json" comes before
  // "2.json".
  std::sort(names.begin(), names.end());
  for (auto& name : names) {
    std::string file = folder + "/" + name;
    auto text = engine::Content::ReadText(file);
    // This text survives only when the file gives no text; otherwise ParseAdData clears it and
    // sets its own reason.
    std::string error = "cannot be read";
    std::unique_ptr<AdData> asset = text ? ParseAdData(c, *text, error) : nullptr;
    if (!asset) {
      engine::Log::Error(engine::Str("Ad asset ", file, ": ", error, "; skipped"));
      continue;
    }
    out.push_back(std::move(asset));
  }
  return out;
}

std::optional<ZEQOrbelAdEditor> ParseAdEditor(std::string_view text, std::string& error) {
  error.clear();
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  ZEQOrbelAdEditor e;
  Reader r(*doc, error);
  r.Enum("channel", e.channel, ZEQType::Parse<Channel>);
  r.Bool("isTest", e.isTest);
  r.Bool("isRefresh", e.isRefresh);
  r.Float("setBannerIntervalTime", e.setBannerIntervalTime, 0, kLongest);
  r.Bool("testAds", e.testAds);
  r.Bool("isLog", e.isLog);
  if (!r.ok()) return std::nullopt;
  return e;
}

ZEQOrbelAdEditor LoadAdEditor() {
  const char* file = "Ad/ZEQOrbelAdEditor.json";
  auto text = engine::Content::ReadText(file);
  // Missing settings give the defaults without a log entry, while settings that fail to parse are
  // logged below. One bad member drops the whole file, good members included.
  if (!text) return {};
  std::string error;
  auto e = ParseAdEditor(*text, error);
  if (!e) {
    engine::Log::Error(engine::Str("Ad settings ", file, ": ", error, "; using defaults"));
    return {};
  }
  return *e;
}

// Any direction other than 1 counts as close. Kinds with no close action ignore the direction:
// initBanner with 0 gives closeBanner, but initRewardVideo with 0 still gives showRewardVideo.
ShowAdType ZEQEditorTools::GetTyep(InitAdType type, int direction) {
  bool show = direction == 1;
  switch (type) {
    case InitAdType::initBanner:
      return show ? ShowAdType::showBanner : ShowAdType::closeBanner;
    case InitAdType::initInterstitialAd:
      return ShowAdType::showInterstitialAd;
    case InitAdType::initNativeBanner:
      return show ? ShowAdType::showNativeBanner : ShowAdType::closeNativeBanner;
    case InitAdType::initNativeInterstitialAd:
      return ShowAdType::showNativeInterstitialAd;
    case InitAdType::initRewardVideo:
      return ShowAdType::showRewardVideo;
    case InitAdType::initNativePatch:
      return show ? ShowAdType::showNativePatch : ShowAdType::closeNativePatch;
    case InitAdType::initNativeInterstitialTemplate:
      return ShowAdType::showNativeInterstitialTemplate;
    case InitAdType::initNativeBannerTemplate:
      return show ? ShowAdType::showNativeBannerTemplate : ShowAdType::closeNativeBannerTemplate;
    case InitAdType::initIcon:
      return show ? ShowAdType::showIcon : ShowAdType::closeIcon;
    case InitAdType::initFullVideo:
      return ShowAdType::showFullVideo;
    case InitAdType::initInterstitialVideoAd:
      return ShowAdType::showInterstitialVideoAd;
    case InitAdType::initFallsBanner:
      return show ? ShowAdType::showFallsBanner : ShowAdType::closeFallsBanner;
    case InitAdType::initFallsInterstitial:
      return ShowAdType::showFallsInterstitial;
    case InitAdType::initFallsRewardVideo:
      return ShowAdType::showFallsRewardVideo;
    case InitAdType::initFallsFloat:
      return show ? ShowAdType::showFallsFloat : ShowAdType::closeFallsFloat;
    case InitAdType::initFallsPatch:
      return show ? ShowAdType::showFallsPatch : ShowAdType::closeFallsPatch;
  }
  // Reached only by a value that matches none of the cases above.
  return ShowAdType::showBanner;
}

}  // namespace ZEQAdManager
