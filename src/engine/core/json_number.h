#pragma once
// Numbers read from the files the game reads (content, settings, answers): one rule for all.
// A number outside its field's bounds is refused where it is read, so a value such as 1e300
// never becomes infinity in a float, nor a count that overflows the sums made with it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// A number from least to most; none, with the reason in why, for anything else.
std::optional<double> ReadNumber(const nlohmann::json& value, double least, double most,
                                 std::string& why);
// A whole number from least to most (a number with a fraction is refused too).
std::optional<int> ReadWholeNumber(const nlohmann::json& value, int least, int most,
                                   std::string& why);

}  // namespace engine
