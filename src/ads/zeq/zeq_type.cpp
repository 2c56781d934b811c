/*
 * Converts four enumerations to and from their member names through constant tables indexed by
 * enumerator value. The ToString overloads go through Name and the parsers through Parse, so both
 * directions share one table and agree with each other. Adding, removing or reordering an
 * enumerator in zeq_type.h means making the same change in its table here.
 */
#include "ads/zeq/zeq_type.h"

#include <array>

namespace ZEQType {
namespace {

// Position is meaning: OPPO sits at index 1 because it is the second channel listed in
// ZEQ_CHANNELS. Too many names for the stated size fail to compile, but too few leave empty
// entries at the end, which Name would return and Parse would match against empty text.
constexpr std::array<std::string_view, 8> kChannels = {"NONE",   "OPPO",  "VIVO",  "XIAOMI",
                                                       "HUAWEI", "TOPON", "P_233", "P_4399"};
// Follows the order of ZEQ_INIT_AD_TYPES. Swapping two entries would still compile, yet text would
// then parse to the wrong kind of unit.
constexpr std::array<std::string_view, 16> kInitAdTypes = {"initBanner",
                                                           "initInterstitialAd",
                                                           "initNativeBanner",
                                                           "initNativeInterstitialAd",
                                                           "initRewardVideo",
                                                           "initNativePatch",
                                                           "initNativeInterstitialTemplate",
                                                           "initNativeBannerTemplate",
                                                           "initIcon",
                                                           "initFullVideo",
                                                           "initInterstitialVideoAd",
                                                           "initFallsBanner",
                                                           "initFallsInterstitial",
                                                           "initFallsRewardVideo",
                                                           "initFallsFloat",
                                                           "initFallsPatch"};
// Show and close actions are interleaved as in ZEQ_SHOW_AD_TYPES, not paired throughout: closeIcon
// is at index 20 while showIcon is at 14.
constexpr std::array<std::string_view, 25> kShowAdTypes = {"showBanner",
                                                           "closeBanner",
                                                           "showNativeBanner",
                                                           "showNativeBannerTemplate",
                                                           "closeNativeBanner",
                                                           "closeNativeBannerTemplate",
                                                           "showInterstitialAd",
                                                           "showRewardVideo",
                                                           "showNativeInterstitialAd",
                                                           "showInterstitialVideoAd",
                                                           "showSplashAd",
                                                           "showNativePatch",
                                                           "closeNativePatch",
                                                           "showNativeInterstitialTemplate",
                                                           "showIcon",
                                                           "showFullVideo",
                                                           "showFallsBanner",
                                                           "closeFallsBanner",
                                                           "showFallsInterstitial",
                                                           "showFallsRewardVideo",
                                                           "closeIcon",
                                                           "showFallsFloat",
                                                           "closeFallsFloat",
                                                           "showFallsPatch",
                                                           "closeFallsPatch"};
constexpr std::array<std::string_view, 6> kAligns = {
    "TOP_LEFT", "TOP_RIGHT", "TOP_CENTER", "BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER"};

// A value outside the table gives "?" rather than reading past its end. A negative value becomes a
// huge size_t in the cast and fails the same test. The returned view points at a string literal,
// so it stays valid for the whole run.
template <class E, size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<size_t>(value);
  return i < N ? names[i] : std::string_view("?");
}

// Compares whole names, case included, and turns the matching index back into the enumerator:
// "VIVO" matches at index 2, while "vivo" gives none. The "?" from Name is in no table, so it does
// not parse back. Callers must name E, as it appears only in the return type.
template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ToString(Channel c) { return Name(kChannels, c); }
std::string_view ToString(InitAdType t) { return Name(kInitAdTypes, t); }
// ShowAdType is only turned into text here; the other three enumerations also have a parser below.
std::string_view ToString(ShowAdType t) { return Name(kShowAdTypes, t); }
std::string_view ToString(AlignAdType t) { return Name(kAligns, t); }
// Unknown text gives an empty optional, not NONE, so a caller can tell a misspelt channel from a
// deliberate NONE.
std::optional<Channel> ParseChannel(std::string_view name) {
  return Parse<Channel>(kChannels, name);
}
std::optional<InitAdType> ParseInitAdType(std::string_view name) {
  return Parse<InitAdType>(kInitAdTypes, name);
}
std::optional<AlignAdType> ParseAlignAdType(std::string_view name) {
  return Parse<AlignAdType>(kAligns, name);
}

}  // namespace ZEQType
