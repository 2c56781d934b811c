// Text forms of the shared enumerations: the member names, both ways.
#include <gtest/gtest.h>

#include "flow/the_enum_manager.h"

using namespace TheEnumManager;

// Walks one enumeration from value to name and back. The count doubles as the first value past the
// end, so this fits enumerations numbered from 0 without gaps.
template <class E>
void ExpectRoundTrip(int count) {
  EXPECT_EQ(Count<E>(), count);
  for (E v : AllValues<E>()) {
    std::string_view name = ToString(v);
    // ASSERT leaves only this helper, so the caller still goes on to the next enumeration.
    ASSERT_FALSE(name.empty()) << static_cast<int>(v);
    EXPECT_EQ(FromString<E>(name), v) << name;
  }
  EXPECT_EQ(ToString(static_cast<E>(count)), "");
  EXPECT_EQ(ToString(static_cast<E>(-1)), "");
  // Unknown text gives no value rather than a default member, so a bad name stays distinct from
  // value 0.
  EXPECT_EQ(FromString<E>(""), std::nullopt);
  EXPECT_EQ(FromString<E>("no_such_member"), std::nullopt);
}

TEST(EnumTest, EveryMemberNameReadsBackAsItsValue) {
  // The counts are literals: adding or removing a member fails here until its number is updated.
  ExpectRoundTrip<GAME_MODE>(2);
  ExpectRoundTrip<MODE>(2);
  ExpectRoundTrip<WEAPON>(25);
  ExpectRoundTrip<SHIELD>(9);
  ExpectRoundTrip<HAT>(9);
  ExpectRoundTrip<ARMOR>(7);
  ExpectRoundTrip<SUPPORT>(4);
  ExpectRoundTrip<KIND_OF_ITEM>(4);
  ExpectRoundTrip<KIND_OF_ITEM_STRONG>(3);
  ExpectRoundTrip<KIND_OF_ARROW>(2);
  ExpectRoundTrip<KIND_OF_CHARACTER>(4);
  ExpectRoundTrip<IAP_PACKAGE>(6);
  ExpectRoundTrip<SPEED>(3);
}

TEST(EnumTest, NamesAndValuesAsTheSaveFileWritesThem) {
  struct Case {
    std::string_view name;
    int value;
  };
  // Reordering members would pass the round trip but shift these numbers. The digits in a name are
  // not its value: weapon_14 is 13.
  for (Case c : {Case{"weapon_defaul", 0}, Case{"weapon_14", 13}, Case{"fireball_yellow", 14},
                 Case{"soldier_weapon_1", 15}, Case{"soldier_weapon_7", 21},
                 Case{"fireball_blue", 22}, Case{"fireball_boss", 24}})
    EXPECT_EQ(FromString<WEAPON>(c.name), static_cast<WEAPON>(c.value)) << c.name;
  EXPECT_EQ(ToString(SHIELD::shield_3), "shield_3");
  EXPECT_EQ(static_cast<int>(HAT::hat_8), 8);
  EXPECT_EQ(ToString(ARMOR::none), "none");
  EXPECT_EQ(ToString(SUPPORT::supper_arrow), "supper_arrow");
  EXPECT_EQ(ToString(GAME_MODE::campain), "campain");
  EXPECT_EQ(ToString(IAP_PACKAGE::pack_FreeCoin), "pack_FreeCoin");
  // Names are exact: case and spacing matter.
  EXPECT_EQ(FromString<GAME_MODE>("Campain"), std::nullopt);
  EXPECT_EQ(FromString<GAME_MODE>(" campain"), std::nullopt);
  EXPECT_EQ(SupportFromString("freeze"), SUPPORT::freeze);
}
