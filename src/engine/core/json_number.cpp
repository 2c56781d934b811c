#include "engine/core/json_number.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// A bound as a designer wrote it: 86400, 0.5, -100.
std::string Shown(double x) {
  char text[32];
  if (x == std::floor(x) && std::fabs(x) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", x);
  else
    std::snprintf(text, sizeof text, "%g", x);
  return text;
}

std::string Refused(const char* kind, double least, double most, const nlohmann::json& value) {
  std::string got = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (got.size() > 40) got = got.substr(0, 37) + "...";
  return std::string("must be ") + kind + " from " + Shown(least) + " to " + Shown(most) +
         ", not " + got;
}

}  // namespace

std::optional<double> ReadNumber(const nlohmann::json& value, double least, double most,
                                 std::string& why) {
  double x = value.is_number() ? value.get<double>() : NAN;
  // NaN fails both comparisons; no JSON number is NaN, but a caller's default may be.
  if (!(x >= least && x <= most)) {
    why = Refused("a number", least, most, value);
    return std::nullopt;
  }
  return x;
}

std::optional<int> ReadWholeNumber(const nlohmann::json& value, int least, int most,
                                   std::string& why) {
  // Whole numbers too large for 64 bits arrive as floats: they are out of bounds all the same.
  bool whole = value.is_number_integer();
  double x = !whole                       ? NAN
             : value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                          : static_cast<double>(value.get<std::int64_t>());
  if (!(x >= least && x <= most)) {
    why = Refused("a whole number", least, most, value);
    return std::nullopt;
  }
  return static_cast<int>(x);
}

}  // namespace engine
