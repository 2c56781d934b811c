#pragma once
// The ad layer's tools object: timers on real time, toasts, the remote switch fetch and the
// compliance panels.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"

namespace ZEQAdManager {

struct HttpData {
  std::string show_blank;
  std::string id;
  std::string product_name;
  std::string switch_;  // "switch" on the wire
  std::string time_switch;
  float rate = 0.0f;
  std::string show_rate;
  std::string show_limit;
  std::string area;
  int is_free = 0;
  std::string is_hide;
  std::string interval;
  std::string close_count;
  std::string ad_switch;
  std::string ad_area;
};

struct HttpRes {
  int code = 0;
  HttpData data;
  std::string error;
};

// Reads a switch answer. A missing member keeps its default; text that is not JSON, or a
// member of another type, answers none and the reason in error.
std::optional<HttpRes> ParseSwitchAnswer(std::string_view body, std::string& error);

// Where the switch configuration comes from (Ad/ZEQTools.json).
struct SwitchSettings {
  std::string server;            // "https://host[:port]"; empty: no switch server
  float timeoutSeconds = 10.0f;  // the whole request, connection included
  std::string caFile;            // extra certificate authority (tests); empty: the system's
};

class ZEQTools : public engine::Component {
 public:
  struct ZEQEventPool {
    float time = 0.0f;
    float intervalTime = 0.0f;
    bool isOnce = false;
    std::function<void()> action;
  };

  static SwitchSettings& switchSettings();
  // The screen in pixels: these when set (tests), else the display's.
  static inline int screenWidth = 0;
  static inline int screenHeight = 0;
  static std::pair<int, int> ScreenSize();
  static float MatchWidthOrHeight(int width, int height);

  engine::Ref<engine::GameObject> privacyPolicyObj;
  engine::Ref<engine::GameObject> AgeAppropriateTipsObj;
  std::map<std::string, ZEQEventPool> eventPool;
  float matchWidthOrHeight = 0.0f;

  void Awake() override;
  void Update() override;

  engine::Routine AddEvent(std::function<void()> action, float intervalTime, std::string key,
                           bool isOnce, float dealyTime);
  void Execute(std::function<void()> action, float intervalTime, const std::string& key,
               bool isOnce, float dealyTime);
  void RemoveKey(const std::string& key);
  void ShowToast(const std::string& text, int fontSize);
  // Blocking GET of the switch configuration; none on any failure (reason in error).
  std::optional<HttpRes> Request(const std::string& openId, std::string* error = nullptr);
  void ShowPrivacyPolicy();
  void ShowAgeAppropriateTips();
  // Closes the panel on top (the one opened last of those showing); false when none shows.
  bool CloseTopPanel();

  // The address asked for an openId (percent-encoded, so it stays in the query).
  static std::optional<std::string> SwitchUrl(const std::string& server, const std::string& openId);

 private:
  void ShowPanel(engine::Ref<engine::GameObject>& panel, const char* templatePath);
};

}  // namespace ZEQAdManager
