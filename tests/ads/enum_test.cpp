// The ad layer's enumerations: every member's text is its name and reads back as its value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/zeq/zeq_enum.h"
#include "ads/zeq/zeq_panels.h"
#include "ads/zeq/zeq_type.h"

using namespace ZEQAdManager;
using namespace ZEQType;

namespace {

// Works for enumerations whose values run from 0 without gaps, because it casts each index to a
// member. The caller gives the count and the two end names, so a member added or dropped shows up.
// For Channel: 8 members, 0 is "NONE" and 7 is "P_4399".
template <class E>
void ExpectRoundTrip(size_t count, std::string_view first, std::string_view last) {
  ASSERT_EQ(MemberCount<E>(), count);
  std::set<std::string_view> seen;
  for (size_t i = 0; i < count; ++i) {
    E value = static_cast<E>(i);
    std::string_view name = ToString(value);
    ASSERT_FALSE(name.empty()) << i;
    // insert reports false for a name already in the set, so two members cannot share a text.
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(Parse<E>(name), value) << name;
  }
  EXPECT_EQ(ToString(static_cast<E>(0)), first);
  EXPECT_EQ(ToString(static_cast<E>(count - 1)), last);
  // Both neighbours of the range, count and -1, give an empty text, and an empty text parses to
  // nothing. Parsing is exact: a trailing space is enough to be refused.
  EXPECT_EQ(ToString(static_cast<E>(count)), "");
  EXPECT_EQ(ToString(static_cast<E>(-1)), "");
  EXPECT_EQ(Parse<E>(""), std::nullopt);
  EXPECT_EQ(Parse<E>(std::string(first) + " "), std::nullopt);
}

TEST(ZEQEnums, EveryMemberNameReadsBackAsItsValue) {
  ExpectRoundTrip<Channel>(8, "NONE", "P_4399");
  ExpectRoundTrip<InitAdType>(16, "initBanner", "initFallsPatch");
  ExpectRoundTrip<ShowAdType>(25, "showBanner", "closeFallsPatch");
  ExpectRoundTrip<AlignAdType>(6, "TOP_LEFT", "BOTTOM_CENTER");
  ExpectRoundTrip<BannerType>(2, "NORMAL", "NATIVE");
  ExpectRoundTrip<EditorAdType>(3, "BANNER", "NATIVEPATCH");
  ExpectRoundTrip<ZEQWordColor>(2, "BLACK", "WHITE");
  ExpectRoundTrip<BtnType>(5, "AGE", "MORE_GAME");
  ExpectRoundTrip<UseType>(2, "OGUI", "COLLISION");
}

// The round trip alone would still pass if two middle members changed places, since only the ends
// are pinned there. These checks pin values inside the lists.
TEST(ZEQEnums, ValuesAreTheDocumentedOnes) {
  EXPECT_EQ(static_cast<int>(Channel::TOPON), 5);
  EXPECT_EQ(Parse<Channel>("P_233"), Channel::P_233);
  EXPECT_EQ(static_cast<int>(InitAdType::initFullVideo), 9);
  EXPECT_EQ(static_cast<int>(ShowAdType::showFallsInterstitial), 18);
  EXPECT_EQ(ToString(ShowAdType::closeIcon), "closeIcon");
  EXPECT_EQ(static_cast<int>(ShowAdType::closeIcon), 20);
  EXPECT_EQ(static_cast<int>(AlignAdType::BOTTOM_LEFT), 3);
  EXPECT_EQ(static_cast<int>(BtnType::ACCOMPANYING), 3);
  EXPECT_EQ(Parse<BtnType>("PRIVACY"), BtnType::PRIVACY);
}

}  // namespace
