/*
 * Links the game to the native ad side. Outgoing methods pass a Java method name and a unit's
 * integer param to JavaBridge. Reports come back as JSON messages to the object named SDKManager,
 * where Read and Decode check them and the onAd handlers turn the report code into an event for
 * the game. Two flags tie the directions together: isRequestReward marks a rewarded video the game
 * has asked for, and isComplete marks one that has just paid out. Awake has to run first, since it
 * registers the handlers.
 */
#include "ads/zeq/zeq_bridge.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/services.h"

namespace ZEQAdManager {
namespace {

void Call(std::string_view method, std::vector<engine::JavaArg> args) {
  engine::JavaBridge::Call(method, std::move(args));
}
// The order is fixed by the receiving side: DesktopChannel::Call reads the param as argument 2.
void Init4(std::string_view method, const std::string& adId, const std::string& openId, int param,
           int limit) {
  Call(method, {adId, openId, param, limit});
}

// Accepts digits alone, up to INT_MAX: "2147483647" passes, while "2147483648", "-1" and empty
// text do not. Leading zeros are allowed.
bool IsDecimal(const std::string& s) {
  // Ten digits are enough for INT_MAX, and the limit keeps strtoll far from overflow.
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return std::strtoll(s.c_str(), nullptr, 10) <= INT_MAX;
}

}  // namespace

void ZEQBridge::Awake() {
  // Native reports are addressed to this name, so it must match the one DesktopChannel::Report
  // uses.
  gameObject().name("SDKManager");
  // A second bridge, for example from a scene loaded again, removes itself before it registers
  // handlers, so reports are not handled twice.
  for (auto* other : gameObject().world().FindObjectsOfType<ZEQBridge>())
    if (other != this && other->isLoad) {
      engine::Destroy(&gameObject());
      return;
    }
  if (isLoad) {
    engine::Destroy(&gameObject());
    return;
  }
  isLoad = true;
  // Reports can arrive after a scene change, so the object has to outlive its scene.
  engine::World::Get().DontDestroyOnLoad(&gameObject());
  RegisterMessage("onAdReady", [this](const std::string& s) { onAdReady(s); });
  RegisterMessage("onAdComplete", [this](const std::string& s) { onAdComplete(s); });
  RegisterMessage("onAdClose", [this](const std::string& s) { onAdClose(s); });
  RegisterMessage("onAdFailed", [this](const std::string& s) { onAdFailed(s); });
  RegisterMessage("onAdShow", [this](const std::string& s) { onAdShow(s); });
  RegisterMessage("onAdClick", [this](const std::string& s) { onAdClick(s); });
}

void ZEQBridge::InitBanner(const std::string& a, const std::string& o, int p, int l) {
  Init4("initBanner", a, o, p, l);
}
void ZEQBridge::InitInterstitialAd(const std::string& a, const std::string& o, int p, int l) {
  Init4("initInterstitialAd", a, o, p, l);
}
void ZEQBridge::InitNativeBanner(const std::string& a, const std::string& o, int p, int l) {
  Init4("initNativeBanner", a, o, p, l);
}
void ZEQBridge::InitNativeInterstitialAd(const std::string& a, const std::string& o, int p, int l) {
  Init4("initNativeInterstitialAd", a, o, p, l);
}
void ZEQBridge::InitRewardVideo(const std::string& a, const std::string& o, int p, int l) {
  Init4("initRewardVideo", a, o, p, l);
}
void ZEQBridge::InitNativePatch(const std::string& a, const std::string& o, int p, int l) {
  Init4("initNativePatch", a, o, p, l);
}
void ZEQBridge::InitSpecAd(const std::string& a, const std::string& o, int p, int l) {
  Init4("initSpecAd", a, o, p, l);
}
void ZEQBridge::InitFullVideo(const std::string& a, const std::string& o, int p, int l) {
  Init4("initFullVideo", a, o, p, l);
}
// The waterfall methods take no open id from the caller; this one sends an empty text to keep the
// argument positions.
void ZEQBridge::InitFallsBanner(const std::string& a, int p, int l) {
  Init4("initWaterFallBannerAd", a, "", p, l);
}
void ZEQBridge::InitFallsInterstitial(const std::string& a, int p, int l) {
  Init4("initWaterFallInterstitialAd", a, "", p, l);
}
void ZEQBridge::InitFallsRewardVideo(const std::string& a, int p, int l) {
  Init4("initWaterFallRewardAd", a, "", p, l);
}
void ZEQBridge::InitFallsFloatIconAd(const std::string& a, int p, int l) {
  Init4("initWaterFallFloatIconAd", a, "", p, l);
}
void ZEQBridge::InitFallsPatch(const std::string& a, int p, int l) {
  // Sends a fixed open id where the other waterfall methods send an empty one.
  Init4("initWaterFallPatchAd", a, "16659", p, l);
}

void ZEQBridge::ShowBanner(int p) { Call("showBanner", {p}); }
void ZEQBridge::CloseBanner(int p) { Call("closeBanner", {p}); }
void ZEQBridge::ShowNativeBanner(int p) { Call("showNativeBanner", {p}); }
void ZEQBridge::CloseNativeBanner(int p) { Call("closeNativeBanner", {p}); }
void ZEQBridge::ShowInterstitialAd(int p) { Call("showInterstitialAd", {p}); }
void ZEQBridge::ShowNativeInterstitialAd(int p) { Call("showNativeInterstitialAd", {p}); }
void ZEQBridge::CloseNativeInterstitialAd(int p) { Call("closeNativeInterstitialAd", {p}); }
void ZEQBridge::ShowNativePatch(int p) { Call("showNativePatch", {p}); }
void ZEQBridge::CloseNativePatch(int p) { Call("closeNativePatch", {p}); }
void ZEQBridge::ShowSpecAd(int p) { Call("showSpecAd", {p}); }
void ZEQBridge::ShowFullVideo(int p) { Call("showFullVideo", {p}); }
void ZEQBridge::ShowRewardVideo(int p) {
  // Set before the call, so a failure reported while the call is still running already counts as
  // one the game is waiting for.
  isRequestReward = true;
  Call("showRewardVideo", {p});
}
void ZEQBridge::ShowFallsBanner(int p) { Call("showWaterFallBannerAd", {p}); }
void ZEQBridge::CloseFallsBanner(int p) {
  engine::Log::Debug("关闭banner");
  Call("closeWaterFallBannerAd", {p});
}
void ZEQBridge::ShowFallsInterstitial(int p) { Call("showWaterFallInterstitialAd", {p}); }
void ZEQBridge::ShowFallsRewardVideo(int p) { Call("showWaterFallRewardAd", {p}); }
void ZEQBridge::ShowFallsIcon(int p) { Call("showWaterFallFloatIconAd", {p}); }
void ZEQBridge::CloseFallsIcon(int p) { Call("closeWaterFallFloatIconAd", {p}); }
void ZEQBridge::ShowFallsPatch(int p) { Call("showWaterFallPatchAd", {p}); }
void ZEQBridge::CloseFallsPatch(int p) { Call("closeWaterFallPatchAd", {p}); }
void ZEQBridge::MoreGame() { Call("jump", {3}); }
void ZEQBridge::OnQuitGame() { Call("onQuitGame", {}); }

// Asks twice, with 0 for the ad id and 1 for the open id. A channel without an answer leaves that
// member empty.
ZEQBridge::param ZEQBridge::getWaterFallSetting(int type) {
  param p;
  p.adid = engine::JavaBridge::CallString("getWaterFallSetting", {0, type}).value_or("");
  p.openid = engine::JavaBridge::CallString("getWaterFallSetting", {1, type}).value_or("");
  return p;
}

std::optional<CallBackInfo> ZEQBridge::Decode(std::string_view text, std::string& error) {
  // Exceptions are off, so bad text comes back as a discarded value and gets its own message.
  auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return error = "not valid JSON", std::nullopt;
  if (!doc.is_object()) return error = "not a JSON object", std::nullopt;
  CallBackInfo info;
  auto type = doc.find("type");
  if (type == doc.end()) return error = "no member 'type'", std::nullopt;
  if (!type->is_string()) return error = "member 'type' is not text", std::nullopt;
  info.type = type->get<std::string>();
  auto param = doc.find("param");
  if (param == doc.end()) return error = "no member 'param'", std::nullopt;
  if (param->is_string()) {
    info.param = param->get<std::string>();
  } else if (param->is_number()) {
    // Some native sides send the handle as a JSON number: its decimal text is the same handle.
    double d = param->get<double>();
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. Both 3 and 3.0 become "3"; 2.5 and -1 are refused.
    if (!(d >= 0 && d <= INT_MAX && d == std::floor(d)))
      return error = "param " + param->dump() + " is not a unit handle", std::nullopt;
    info.param = std::to_string(static_cast<int>(d));
  } else {
    return error = "member 'param' is neither text nor a number", std::nullopt;
  }
  // Matters for the text form, which has not been checked so far; a param that came as a number
  // passes.
  if (!IsDecimal(info.param))
    return error = "param '" + info.param + "' is not a decimal number", std::nullopt;
  // Nothing reads msg: it may be missing, null or of any kind.
  if (auto msg = doc.find("msg"); msg != doc.end() && msg->is_string())
    info.msg = msg->get<std::string>();
  return info;
}

std::string ZEQBridge::RewardFailedText() {
  // Languages other than English get the Chinese text.
  return engine::Application::systemLanguage() == engine::SystemLanguage::English
             ? "Advertisement request failed"
             : "广告加载失败";
}

// Shared first step of the handlers: a report that cannot be read is logged with the handler's
// name and dropped, so they just return on none.
std::optional<CallBackInfo> ZEQBridge::Read(const char* method, const std::string& text) {
  std::string error;
  auto info = Decode(text, error);
  if (!info)
    engine::Log::Warning(engine::Str("ZEQAdBridge ", method, ": ignored report (", error, ")"));
  return info;
}

void ZEQBridge::onAdReady(const std::string& text) {
  auto info = Read("onAdReady", text);
  if (info && info->type == "40") IsRewardAdAvaliable.Emit(info->param);
}

void ZEQBridge::onAdComplete(const std::string& text) {
  auto info = Read("onAdComplete", text);
  if (!info || (info->type != "40" && info->type != "140")) return;
  // Arms onAdClose to swallow the banner close that follows the video.
  isComplete = true;
  // The request is fulfilled, so a later failed load of the next video does not tell the player
  // that something went wrong.
  isRequestReward = false;
  RewardCompleteCallBack.Emit(info->param);
}

// Sorts closes by report code into the game's events; 61 and 120 share one. A rewarded video's
// close matches no branch, as its result goes out through onAdComplete.
void ZEQBridge::onAdClose(const std::string& text) {
  auto info = Read("onAdClose", text);
  if (!info) return;
  const std::string& t = info->type;
  if (t == "60") {
    // The native side closes its banner after a rewarded video: that one is not a real close.
    if (isComplete) {
      // Spent on one close, so the next 60 reaches the game again.
      isComplete = false;
      return;
    }
    NativeBannerCloseCallBack.Emit(info->param);
  } else if (t == "80") {
    NativePatchCloseCallBack.Emit(info->param);
  } else if (t == "61" || t == "120") {
    NativeInterstitialCloseCallBack.Emit(info->param);
  } else if (t == "30") {
    InterstitialCloseCallBack.Emit(info->param);
  }
}

// For units that pay no reward a failure raises the same event as a close, so game code waiting
// for the ad to end goes on either way.
void ZEQBridge::onAdFailed(const std::string& text) {
  auto info = Read("onAdFailed", text);
  if (!info) return;
  const std::string& t = info->type;
  if (t == "40" || t == "140") {
    // A rewarded unit can also fail while it loads in the background; without a request from the
    // game, that stays quiet.
    if (!isRequestReward) return;
    ShowToast.Emit(RewardFailedText());
    RewardFailCallBack.Emit(info->param);
  } else if (t == "60") {
    NativeBannerCloseCallBack.Emit(info->param);
  } else if (t == "80") {
    NativePatchCloseCallBack.Emit(info->param);
  } else if (t == "61" || t == "120") {
    NativeInterstitialCloseCallBack.Emit(info->param);
  } else if (t == "30") {
    InterstitialCloseCallBack.Emit(info->param);
  }
}

// The native side sends shows and clicks too; they are received and have no effect on the game.
void ZEQBridge::onAdShow(const std::string&) {}
void ZEQBridge::onAdClick(const std::string&) {}

}  // namespace ZEQAdManager
