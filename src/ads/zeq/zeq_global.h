#pragma once
// What game code uses of the ad layer: the request chain and short accessors.
#include <functional>
#include <optional>
#include <string>

#include "ads/zeq/zeq_tools.h"
#include "ads/zeq/zeq_type.h"
#include "engine/core/signal.h"

namespace ZEQAdManager {

class ZEQResolve {
 public:
  ZEQResolve CallAds(const std::string& key, std::function<void()> completion = {},
                     std::function<void()> failure = {}) const;
  ZEQResolve CallRefreshBanner(const std::string& key, bool show) const;
};

class ZEQGlobal {
 public:
  static ZEQResolve StartAds() { return {}; }
  static ZEQType::Channel GetChannel();
  static bool IsRewardAdAvaliable(const std::string& key);
  static void ShowToast(const std::string& text, int fontSize = 70);
  static void MoreGame();
  static void Schedule(const std::string& key, std::function<void()> action, float intervalTime,
                       float dealyTime);
  static void ScheduleOnce(const std::string& key, std::function<void()> action, float intervalTime,
                           float dealyTime);
  static void CancelSchedule(const std::string& key);
  // The back key went down with no panel to close and no native side to ask about quitting:
  // the game may ask the player itself.
  static engine::Signal<>& BackKeyWithoutNative();
  // Blocking fetch of the switch configuration; none without the tools object or on failure.
  static std::optional<HttpRes> GetServeData(const std::string& openId,
                                             std::string* error = nullptr);
};

}  // namespace ZEQAdManager
