#pragma once
// The ad layer's vocabulary: channels, unit kinds, placement actions and small records.
#include <optional>
#include <string>
#include <string_view>

#include "ads/zeq/zeq_enum.h"

namespace ZEQAdManager {
class ZEQShowAD;
}

namespace ZEQType {

#define ZEQ_CHANNELS(X) X(NONE) X(OPPO) X(VIVO) X(XIAOMI) X(HUAWEI) X(TOPON) X(P_233) X(P_4399)
NAMED_ENUM(Channel, ZEQ_CHANNELS)

// clang-format off
#define ZEQ_INIT_AD_TYPES(X)                                                                  \
  X(initBanner) X(initInterstitialAd) X(initNativeBanner) X(initNativeInterstitialAd)         \
  X(initRewardVideo) X(initNativePatch) X(initNativeInterstitialTemplate)                     \
  X(initNativeBannerTemplate) X(initIcon) X(initFullVideo) X(initInterstitialVideoAd)         \
  X(initFallsBanner) X(initFallsInterstitial) X(initFallsRewardVideo) X(initFallsFloat)       \
  X(initFallsPatch)
NAMED_ENUM(InitAdType, ZEQ_INIT_AD_TYPES)

#define ZEQ_SHOW_AD_TYPES(X)                                                                  \
  X(showBanner) X(closeBanner) X(showNativeBanner) X(showNativeBannerTemplate)                \
  X(closeNativeBanner) X(closeNativeBannerTemplate) X(showInterstitialAd) X(showRewardVideo)  \
  X(showNativeInterstitialAd) X(showInterstitialVideoAd) X(showSplashAd) X(showNativePatch)   \
  X(closeNativePatch) X(showNativeInterstitialTemplate) X(showIcon) X(showFullVideo)          \
  X(showFallsBanner) X(closeFallsBanner) X(showFallsInterstitial) X(showFallsRewardVideo)     \
  X(closeIcon) X(showFallsFloat) X(closeFallsFloat) X(showFallsPatch) X(closeFallsPatch)
// clang-format on
NAMED_ENUM(ShowAdType, ZEQ_SHOW_AD_TYPES)

// Editor vocabulary; nothing acts on these.
#define ZEQ_ALIGN_AD_TYPES(X) \
  X(TOP_LEFT) X(TOP_RIGHT) X(TOP_CENTER) X(BOTTOM_LEFT) X(BOTTOM_RIGHT) X(BOTTOM_CENTER)
NAMED_ENUM(AlignAdType, ZEQ_ALIGN_AD_TYPES)
#define ZEQ_BANNER_TYPES(X) X(NORMAL) X(NATIVE)
NAMED_ENUM(BannerType, ZEQ_BANNER_TYPES)
#define ZEQ_EDITOR_AD_TYPES(X) X(BANNER) X(NATIVEBANNER) X(NATIVEPATCH)
NAMED_ENUM(EditorAdType, ZEQ_EDITOR_AD_TYPES)

struct CallType {
  std::string key;
  const ZEQAdManager::ZEQShowAD* call = nullptr;
};
struct ShowAdParam {
  std::string key;
  const ZEQAdManager::ZEQShowAD* showAdParam = nullptr;
};
struct SceneBanner {
  std::string sceneName;
  int bannerId = 0;
  int interval = 0;
};

// The registration of one ad unit.
struct Ads {
  int param = 0;
  InitAdType adType = InitAdType::initBanner;
  std::string openId;
};

// The channel of that member name (the text form of every enumeration here is its member name:
// ToString and Parse of zeq_enum.h).
inline std::optional<Channel> ParseChannel(std::string_view name) { return Parse<Channel>(name); }

}  // namespace ZEQType

namespace ZEQConfig {
struct ZEQConfig {
  static constexpr std::string_view Version = "Version-3.1.5";
};
}  // namespace ZEQConfig
