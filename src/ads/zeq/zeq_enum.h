#pragma once
// Enumerations declared from one list of member names, so a member's value and its text come
// from the same place: ZEQ_ENUM(Name, LIST) where LIST(X) is X(first) X(second) ... declares
// enum class Name with those members (valued 0, 1, ... in order) and their names.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#define ZEQ_ENUM_MEMBER_(name) name,
#define ZEQ_ENUM_TEXT_(name) #name,
#define ZEQ_ENUM(Name, LIST)                                                       \
  enum class Name { LIST(ZEQ_ENUM_MEMBER_) };                                      \
  inline constexpr std::string_view Name##MemberNames_[] = {LIST(ZEQ_ENUM_TEXT_)}; \
  constexpr std::span<const std::string_view> MemberNames(Name) { return Name##MemberNames_; }

namespace ZEQType {

template <class E>
concept NamedEnum = requires(E e) {
  MemberNames(e);
};

template <NamedEnum E>
constexpr size_t MemberCount() {
  return MemberNames(E{}).size();
}

// The member's name; empty for a value that is no member.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
  auto names = MemberNames(value);
  auto i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : std::string_view{};
}

// The member of that exact name, or none.
template <NamedEnum E>
constexpr std::optional<E> Parse(std::string_view name) {
  auto names = MemberNames(E{});
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace ZEQType
