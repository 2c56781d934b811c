/*
 * Checks that an enum's values, names, count, iteration and parser agree, because one macro list
 * generates them all.
 */
#include "engine/core/named_enum.h"

#include <gtest/gtest.h>

namespace fruit {
// List order sets the values: apple is 0, pear 1 and quince 2.
#define FRUIT_MEMBERS(X) X(apple) X(pear) X(quince)
NAMED_ENUM(Fruit, FRUIT_MEMBERS)
}  // namespace fruit

using fruit::Fruit;

TEST(NamedEnumTest, ValuesNamesAndParsingComeFromTheOneList) {
  static_assert(static_cast<int>(Fruit::apple) == 0 && static_cast<int>(Fruit::quince) == 2);
  static_assert(engine::MemberCount<Fruit>() == 3);
  static_assert(engine::MemberName(Fruit::pear) == "pear");
  int i = 0;
  for (Fruit f : engine::AllMembers<Fruit>()) {
    EXPECT_EQ(static_cast<int>(f), i++);
    EXPECT_EQ(engine::ParseMember<Fruit>(engine::MemberName(f)), f);
  }
  EXPECT_EQ(i, 3);
}

TEST(NamedEnumTest, NoMemberReadsAsEmptyAndNone) {
  // With valid values 0 to 2, 3 and -1 are the nearest misses on either side.
  EXPECT_EQ(engine::MemberName(static_cast<Fruit>(3)), "");
  EXPECT_EQ(engine::MemberName(static_cast<Fruit>(-1)), "");
  for (const char* bad : {"", "Apple", " apple", "apple ", "banana"})
    EXPECT_EQ(engine::ParseMember<Fruit>(bad), std::nullopt) << bad;
}
