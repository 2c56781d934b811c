/*
 * Converts a battle support to and from text, with the name search comparing against ToString so
 * that both directions share one spelling.
 */
#include "progression/the_enum_manager.h"

namespace TheEnumManager {

std::string_view ToString(SUPPORT v) {
  switch (v) {
    case SUPPORT::supper_arrow:
      return "supper_arrow";
    case SUPPORT::freeze:
      return "freeze";
    case SUPPORT::more_hp:
      return "more_hp";
    case SUPPORT::shield:
      return "shield";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::optional<SUPPORT> SupportFromString(std::string_view name) {
  for (SUPPORT s : {SUPPORT::supper_arrow, SUPPORT::freeze, SUPPORT::more_hp, SUPPORT::shield})
    if (ToString(s) == name) return s;
  return std::nullopt;
}

}  // namespace TheEnumManager
