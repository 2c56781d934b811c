#pragma once
// The ad layer's vocabulary: channels, unit kinds, placement actions and small records.
#include <optional>
#include <string>
#include <string_view>

namespace ZEQAdManager {
class ZEQShowAD;
}

namespace ZEQType {

enum class Channel { NONE, OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399 };

enum class InitAdType {
  initBanner,
  initInterstitialAd,
  initNativeBanner,
  initNativeInterstitialAd,
  initRewardVideo,
  initNativePatch,
  initNativeInterstitialTemplate,
  initNativeBannerTemplate,
  initIcon,
  initFullVideo,
  initInterstitialVideoAd,
  initFallsBanner,
  initFallsInterstitial,
  initFallsRewardVideo,
  initFallsFloat,
  initFallsPatch,
};

enum class ShowAdType {
  showBanner,
  closeBanner,
  showNativeBanner,
  showNativeBannerTemplate,
  closeNativeBanner,
  closeNativeBannerTemplate,
  showInterstitialAd,
  showRewardVideo,
  showNativeInterstitialAd,
  showInterstitialVideoAd,
  showSplashAd,
  showNativePatch,
  closeNativePatch,
  showNativeInterstitialTemplate,
  showIcon,
  showFullVideo,
  showFallsBanner,
  closeFallsBanner,
  showFallsInterstitial,
  showFallsRewardVideo,
  closeIcon,
  showFallsFloat,
  closeFallsFloat,
  showFallsPatch,
  closeFallsPatch,
};

// Editor vocabulary; nothing acts on these.
enum class AlignAdType {
  TOP_LEFT,
  TOP_RIGHT,
  TOP_CENTER,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  BOTTOM_CENTER
};
enum class BannerType { NORMAL, NATIVE };
enum class EditorAdType { BANNER, NATIVEBANNER, NATIVEPATCH };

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

// Text forms are the member names.
std::string_view ToString(Channel c);
std::string_view ToString(InitAdType t);
std::string_view ToString(ShowAdType t);
std::string_view ToString(AlignAdType t);
std::optional<Channel> ParseChannel(std::string_view name);
std::optional<InitAdType> ParseInitAdType(std::string_view name);
std::optional<AlignAdType> ParseAlignAdType(std::string_view name);

}  // namespace ZEQType

namespace ZEQConfig {
struct ZEQConfig {
  static constexpr std::string_view Version = "Version-3.1.5";
};
}  // namespace ZEQConfig
