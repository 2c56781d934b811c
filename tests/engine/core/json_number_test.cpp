// The one rule for numbers in the files the game reads: a number of its field's kind, within
// the field's bounds, or refused with a reason that shows the bounds and the value.
#include "engine/core/json_number.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;

TEST(JsonNumberTest, NumbersOutsideTheirBoundsOrOfAnotherKindAreRefused) {
  struct Case {
    const char* text;
    std::optional<double> number;  // ReadNumber(-100, 100)
    std::optional<int> whole;      // ReadWholeNumber(0, 86400)
  };
  for (const Case& c : {
           Case{"12", 12.0, 12},
           Case{"-100", -100.0, std::nullopt},
           Case{"86400", std::nullopt, 86400},
           Case{"2.5", 2.5, std::nullopt},
           Case{"1e2", 100.0, std::nullopt},  // whole in value, but written as a float
           Case{"1e300", std::nullopt, std::nullopt},
           Case{"-1e300", std::nullopt, std::nullopt},
           Case{"1e39", std::nullopt, std::nullopt},  // beyond a float: infinity once narrowed
           Case{"18446744073709551615", std::nullopt, std::nullopt},
           Case{"-9223372036854775808", std::nullopt, std::nullopt},
           Case{"99999999999999999999999", std::nullopt, std::nullopt},
           Case{"\"3\"", std::nullopt, std::nullopt},
           Case{"true", std::nullopt, std::nullopt},
           Case{"null", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    json v = json::parse(c.text);
    std::string why;
    EXPECT_EQ(engine::ReadNumber(v, -100, 100, why), c.number);
    EXPECT_EQ(why.empty(), c.number.has_value()) << why;
    why.clear();
    EXPECT_EQ(engine::ReadWholeNumber(v, 0, 86400, why), c.whole);
    EXPECT_EQ(why.empty(), c.whole.has_value()) << why;
  }
}

TEST(JsonNumberTest, TheReasonShowsTheBoundsAndTheValue) {
  std::string why;
  engine::ReadNumber(json::parse("1e300"), -100, 100, why);
  EXPECT_EQ(why, "must be a number from -100 to 100, not 1e+300");
  engine::ReadNumber(json::parse("-1"), 0.001, 3600, why);
  EXPECT_EQ(why, "must be a number from 0.001 to 3600, not -1");
  engine::ReadWholeNumber(json::parse("\"three\""), 0, 1000000, why);
  EXPECT_EQ(why, "must be a whole number from 0 to 1000000, not \"three\"");
  engine::ReadWholeNumber(json(std::string(60, 'x')), 0, 1, why);
  EXPECT_EQ(why, "must be a whole number from 0 to 1, not \"" + std::string(36, 'x') + "...");
}

}  // namespace
