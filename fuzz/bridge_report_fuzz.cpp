// Any text the native side sends as a report: decoded, routed, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/zeq/zeq_bridge.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::printLevel(engine::LogLevel::Off), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto info = ZEQAdManager::ZEQBridge::Decode(text, error)) {
    // A decoded param is always a whole number that fits an int.
    if (info->param.empty() || std::stoll(info->param) > 2147483647LL) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  static ZEQAdManager::ZEQBridge bridge;  // not on an object: reports only raise events
  static int raised = 0;
  static bool hooked = [] {
    bridge.RewardCompleteCallBack.Connect([](const std::string&) { ++raised; });
    bridge.NativeBannerCloseCallBack.Connect([](const std::string&) { ++raised; });
    return true;
  }();
  (void)hooked;
  bridge.onAdReady(text);
  bridge.onAdComplete(text);
  bridge.onAdClose(text);
  bridge.onAdFailed(text);
  bridge.onAdShow(text);
  bridge.onAdClick(text);
  return 0;
}
