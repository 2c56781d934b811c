#pragma once
// Enumerations declared from one list of member names, so a member's value and its text come
// from the same place. NAMED_ENUM(Name, LIST), where LIST(X) is X(first) X(second) ..., declares
// enum class Name with those members, valued 0, 1, ... in order, and their names. The text form
// of a member is its name.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#define NAMED_ENUM_MEMBER_(name) name,
#define NAMED_ENUM_TEXT_(name) #name,
#define NAMED_ENUM(Name, LIST)                                                       \
  enum class Name : int { LIST(NAMED_ENUM_MEMBER_) };                                \
  inline constexpr std::string_view Name##MemberNames_[] = {LIST(NAMED_ENUM_TEXT_)}; \
  constexpr std::span<const std::string_view> MemberNames(Name) { return Name##MemberNames_; }

namespace engine {

template <class E>
concept NamedEnum = requires(E e) {
  MemberNames(e);
};

template <NamedEnum E>
constexpr int MemberCount() {
  return static_cast<int>(MemberNames(E{}).size());
}

// The member's name; empty for a value that is no member.
template <NamedEnum E>
constexpr std::string_view MemberName(E value) {
  auto names = MemberNames(value);
  auto i = static_cast<size_t>(static_cast<int>(value));
  return i < names.size() ? names[i] : std::string_view{};
}

// The member of that exact name, or none.
template <NamedEnum E>
constexpr std::optional<E> ParseMember(std::string_view name) {
  auto names = MemberNames(E{});
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(static_cast<int>(i));
  return std::nullopt;
}

// Every member, in value order.
template <NamedEnum E>
constexpr std::array<E, MemberNames(E{}).size()> AllMembers() {
  std::array<E, MemberNames(E{}).size()> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<E>(static_cast<int>(i));
  return out;
}

}  // namespace engine
