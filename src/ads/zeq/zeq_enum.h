#pragma once
// The ad layer's enumerations use the engine's named enumerations: one list gives each
// member its value and its text. These are the ad layer's short names for the lookups.
#include <optional>
#include <string_view>

#include "engine/core/named_enum.h"

namespace ZEQType {

template <engine::NamedEnum E>
constexpr int MemberCount() {
  return engine::MemberCount<E>();
}

// The member's name; empty for a value that is no member.
template <engine::NamedEnum E>
constexpr std::string_view ToString(E value) {
  return engine::MemberName(value);
}

// The member of that exact name, or none.
template <engine::NamedEnum E>
constexpr std::optional<E> Parse(std::string_view name) {
  return engine::ParseMember<E>(name);
}

}  // namespace ZEQType
