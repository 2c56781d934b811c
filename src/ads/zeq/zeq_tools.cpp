#include "ads/zeq/zeq_tools.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <nlohmann/json.hpp>
#include <vector>

#include "ads/zeq/zeq_panels.h"
#include "engine/core/content.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/https.h"
#include "engine/platform/services.h"
#include "engine/ui/ui.h"

namespace ZEQAdManager {
namespace {

using nlohmann::json;

constexpr size_t kMaxAnswerBytes = 1 << 20;  // a switch answer is a few hundred bytes

// A missing member counts as success and leaves out untouched, so only a wrong type, null
// included, returns false with the reason in error.
bool ReadText(const json& obj, const char* name, std::string& out, std::string& error) {
  auto it = obj.find(name);
  if (it == obj.end()) return true;
  if (!it->is_string()) return error = std::string("'") + name + "' is not text", false;
  out = it->get<std::string>();
  return true;
}

// A JSON whole number as a 32-bit int; none when it does not fit.
std::optional<int> ToInt(const json& v) {
  // Unsigned values are compared as unsigned, since one above the signed 64-bit range would turn
  // negative in the read below. 2147483648 gives none here.
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    return u <= static_cast<unsigned long long>(INT_MAX) ? std::optional<int>(static_cast<int>(u))
                                                         : std::nullopt;
  }
  long long n = v.get<long long>();
  if (n < INT_MIN || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

SwitchSettings LoadSwitchSettings() {
  SwitchSettings s;
  const char* file = "Ad/ZEQTools.json";
  auto text = engine::Content::ReadText(file);
  if (!text) return s;
  json doc = json::parse(*text, nullptr, false);
  auto bad = [&](const std::string& why) {
    engine::Log::Error(engine::Str("Ad settings ", file, ": ", why, "; using defaults"));
    return SwitchSettings{};
  };
  if (!doc.is_object()) return bad("not a JSON object");
  if (auto it = doc.find("switchServer"); it != doc.end()) {
    if (!it->is_string()) return bad("'switchServer' is not text");
    s.server = it->get<std::string>();
  }
  if (auto it = doc.find("switchTimeout"); it != doc.end()) {
    // Seconds, from a millisecond to an hour.
    std::string why;
    std::optional<double> t = engine::ReadNumber(*it, 0.001, 3600, why);
    if (!t) return bad("'switchTimeout' " + why);
    s.timeoutSeconds = static_cast<float>(*t);
  }
  if (auto it = doc.find("switchCaFile"); it != doc.end()) {
    if (!it->is_string()) return bad("'switchCaFile' is not text");
    s.caFile = it->get<std::string>();
  }
  return s;
}

}  // namespace

std::optional<HttpRes> ParseSwitchAnswer(std::string_view body, std::string& error) {
  error.clear();
  json doc = json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded()) return error = "the answer is not JSON", std::nullopt;
  if (!doc.is_object()) return error = "the answer is not a JSON object", std::nullopt;
  HttpRes res;
  if (auto it = doc.find("code"); it != doc.end()) {
    if (!it->is_number_integer()) return error = "'code' is not a whole number", std::nullopt;
    auto c = ToInt(*it);
    if (!c) return error = "'code' is out of range", std::nullopt;
    res.code = *c;
  }
  if (auto it = doc.find("data"); it != doc.end()) {
    if (!it->is_object()) return error = "'data' is not an object", std::nullopt;
    const json& d = *it;
    HttpData& h = res.data;
    auto text = [&](const char* name, std::string& out) { return ReadText(d, name, out, error); };
    if (!text("show_blank", h.show_blank) || !text("id", h.id) ||
        !text("product_name", h.product_name) || !text("switch", h.switch_) ||
        !text("time_switch", h.time_switch))
      return std::nullopt;
    if (auto r = d.find("rate"); r != d.end()) {
      // Nothing reads it; a float all the same.
      std::optional<double> rate = engine::ReadNumber(*r, -FLT_MAX, FLT_MAX, error);
      if (!rate) return error = "'rate' " + error, std::nullopt;
      h.rate = static_cast<float>(*rate);
    }
    if (!text("show_rate", h.show_rate) || !text("show_limit", h.show_limit)) return std::nullopt;
    if (auto f = d.find("is_free"); f != d.end()) {
      if (!f->is_number_integer()) return error = "'is_free' is not a whole number", std::nullopt;
      auto v = ToInt(*f);
      if (!v) return error = "'is_free' is out of range", std::nullopt;
      h.is_free = *v;
    }
    if (!text("area", h.area) || !text("is_hide", h.is_hide) ||
        !text("close_count", h.close_count) || !text("interval", h.interval) ||
        !text("ad_switch", h.ad_switch) || !text("ad_area", h.ad_area))
      return std::nullopt;
  }
  if (auto it = doc.find("error"); it != doc.end()) {
    if (!it->is_string()) return error = "'error' is not text", std::nullopt;
    res.error = it->get<std::string>();
  }
  return res;
}

// The file is read on the first call only. The reference is to shared, changeable state: an edit
// made through it affects later requests, while one in progress works on its own copy.
SwitchSettings& ZEQTools::switchSettings() {
  static SwitchSettings settings = LoadSwitchSettings();
  return settings;
}

// The override counts only when both numbers are positive; setting just one leaves the display in
// charge. A display that reports no usable size is replaced by kOffScreen.
std::pair<int, int> ZEQTools::ScreenSize() {
  if (screenWidth > 0 && screenHeight > 0) return {screenWidth, screenHeight};
  engine::Resolution r = engine::Display::currentResolution();
  if (r.width <= 0 || r.height <= 0) r = engine::Display::kOffScreen;
  return {r.width, r.height};
}

// Works on the longer side, so rotating the screen changes nothing. 2400x1080 gives 1 - 1920/2400
// = 0.2, a longer side of 1920 gives 0, and 1280 gives -0.5.
float ZEQTools::MatchWidthOrHeight(int width, int height) {
  int longer = std::max(width, height);
  if (longer <= 0) return 0.0f;
  return 1.0f - 1920.0f / static_cast<float>(longer);
}

void ZEQTools::Awake() {
  engine::World& world = engine::World::Get();
  // Another object already holding the name wins and this one is destroyed. Returning here keeps
  // the duplicate from registering the messages below.
  if (engine::GameObject* other = world.FindIncludingInactive("ZEQTools");
      other && other != &gameObject()) {
    engine::Destroy(&gameObject());
    return;
  }
  // Taking the name is what lets the check above find this object when a later copy wakes.
  gameObject().name("ZEQTools");
  auto [w, h] = ScreenSize();
  matchWidthOrHeight = MatchWidthOrHeight(w, h);
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->matchWidthOrHeight(matchWidthOrHeight);
  world.DontDestroyOnLoad(&gameObject());
  RegisterMessage("ShowPrivacyPolicy", [this](const std::string&) { ShowPrivacyPolicy(); });
  RegisterMessage("ShowAgeAppropriateTips",
                  [this](const std::string&) { ShowAgeAppropriateTips(); });
}

void ZEQTools::Update() {
  float real = engine::Time::unscaledDeltaTime();
  std::vector<std::string> keys;
  keys.reserve(eventPool.size());
  // Actions may add or erase entries while this runs, which could invalidate a map iterator.
  // Walking a copy of the keys avoids that, and a key first filed during the loop waits for the
  // next frame.
  for (auto& [key, entry] : eventPool) keys.push_back(key);
  for (auto& key : keys) {
    auto it = eventPool.find(key);
    if (it == eventPool.end()) continue;  // an earlier action cancelled it
    it->second.time += real;
    if (it->second.time < it->second.intervalTime) continue;
    // The overshoot is dropped: with an interval of 1.0, an entry reaching 1.3 fires once and
    // restarts from 0, not 0.3.
    it->second.time = 0;
    bool once = it->second.isOnce;
    auto action = it->second.action;  // the action may cancel or refile its own key
    // Erased before the action runs, so a one-shot action finds its key free and can file itself
    // again.
    if (once) eventPool.erase(it);
    if (action) action();
  }
}

// The key is taken by value because the coroutine may still be waiting after the caller's string
// is gone.
engine::Routine ZEQTools::AddEvent(std::function<void()> action, float intervalTime,
                                   std::string key, bool isOnce, float dealyTime) {
  if (dealyTime > 0) co_await engine::WaitForSeconds(dealyTime);
  // Checked after the delay, so of two calls sharing a key, the one whose delay ends first gets
  // the slot.
  if (eventPool.count(key)) co_return;  // the first entry under a key stays
  eventPool[key] = ZEQEventPool{0.0f, intervalTime, isOnce, std::move(action)};
}

void ZEQTools::Execute(std::function<void()> action, float intervalTime, const std::string& key,
                       bool isOnce, float dealyTime) {
  StartCoroutine(AddEvent(std::move(action), intervalTime, key, isOnce, dealyTime));
}

// Reaches only entries already in the pool; one still waiting out its delay is filed afterwards.
void ZEQTools::RemoveKey(const std::string& key) { eventPool.erase(key); }

void ZEQTools::ShowToast(const std::string& text, int fontSize) {
  RegisterZEQPanelTemplates();
  const engine::Template* t = engine::LoadTemplate("ZEQToast");
  if (!t) return;
  engine::GameObject* obj = engine::Instantiate(*t, &transform());
  if (!obj) return;
  if (auto* toast = obj->GetComponent<ZEQToast>()) {
    toast->text = text;
    toast->fontSize = fontSize;
    toast->lineSpacing = static_cast<float>(fontSize);
  }
}

std::optional<std::string> ZEQTools::SwitchUrl(const std::string& server,
                                               const std::string& openId) {
  if (server.rfind("https://", 0) != 0) return std::nullopt;
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/index.php/getNewSwitch?id=" + engine::UrlEscape(openId) + "value=3";
}

std::optional<HttpRes> ZEQTools::Request(const std::string& openId, std::string* errorOut) {
  std::string scratch;
  std::string& error = errorOut ? *errorOut : scratch;
  const SwitchSettings settings = switchSettings();
  if (settings.server.empty()) return error = "no switch server is set", std::nullopt;
  auto url = SwitchUrl(settings.server, openId);
  if (!url) return error = "the switch server must be an https:// address", std::nullopt;

  auto answer =
      engine::Https::Get({*url, settings.timeoutSeconds, settings.caFile, kMaxAnswerBytes}, error);
  if (!answer) return std::nullopt;
  const long status = answer->status;
  if (status < 200 || status >= 300)
    return error = engine::Str("the switch server answered HTTP ", status), std::nullopt;
  return ParseSwitchAnswer(answer->body, error);
}

// The panel is passed by reference so a new object is stored in the caller's field and reused next
// time. Scale, order and active state are set on every call, for a reused object as well.
void ZEQTools::ShowPanel(engine::Ref<engine::GameObject>& panel, const char* templatePath) {
  RegisterZEQPanelTemplates();
  if (!panel) {
    if (auto* t = engine::LoadTemplate(templatePath)) panel = engine::Instantiate(*t, &transform());
  }
  if (engine::GameObject* p = panel.get()) {
    p->transform().localScale({1, 1});
    p->transform().SetAsLastSibling();  // the one opened last is on top
    p->SetActive(true);
  }
}

void ZEQTools::ShowPrivacyPolicy() { ShowPanel(privacyPolicyObj, "ZEQPrivacyPolicy"); }
void ZEQTools::ShowAgeAppropriateTips() { ShowPanel(AgeAppropriateTipsObj, "ZEQAgeAppropriate"); }

// Sibling indexes are comparable because ShowPanel puts both panels under this transform. With
// both showing at indexes 2 and 5, the one at 5 closes.
bool ZEQTools::CloseTopPanel() {
  ZEQPanel* top = nullptr;
  size_t topIndex = 0;
  for (engine::GameObject* p : {privacyPolicyObj.get(), AgeAppropriateTipsObj.get()}) {
    if (!p || !p->activeInHierarchy()) continue;
    size_t index = p->transform().GetSiblingIndex();
    if (auto* panel = p->GetComponent<ZEQPanel>(); panel && (!top || index > topIndex))
      top = panel, topIndex = index;
  }
  if (!top) return false;
  top->ClosePanel();
  return true;
}

}  // namespace ZEQAdManager
