#pragma once
// A handler list of the event bus. A handler is a receiving object and one of its member
// operations. Two handlers are equal as C# delegates are: the same object and the same
// operation, where a virtual operation named through a base class and through a derived one
// is the same operation. A raise calls the list as it stood when the raise began; subscribing
// swaps in a new list. A handler on a component (or on a record owned by one) is never called
// once that component's object has been destroyed, and it leaves the list at the next change.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace flow {

namespace detail {
// A member operation as the call sees it from the receiver's most-derived object: the
// function (or vtable slot), and where in the object its `this` lies. Naming one virtual
// operation through any class of the receiver's primary-base chain gives the same key.
struct OpKey {
  const void* self = nullptr;
  std::uintptr_t fn = 0;
  std::intptr_t thisOffset = 0;
  bool isVirtual = false;
  bool operator==(const OpKey&) const = default;
};

#if defined(_MSC_VER) && !defined(__clang__)
#error "handler equality reads member pointers as the Itanium C++ ABI lays them out"
#endif

template <class R, class C, class Op>
OpKey KeyOf(R* receiver, Op op) {
  // A function address or a vtable offset, and an adjustment of `this`.
  struct Layout {
    std::uintptr_t ptr;
    std::intptr_t adj;
  };
  static_assert(sizeof(Op) == sizeof(Layout), "member pointers of the Itanium C++ ABI expected");
  Layout raw;
  std::memcpy(&raw, &op, sizeof raw);
  OpKey key;
  key.fn = raw.ptr;
#if defined(__arm__) || defined(__aarch64__) || defined(__mips__) || defined(__wasm__)
  key.isVirtual = (raw.adj & 1) != 0;  // these targets keep the virtual flag in the adjustment
  std::intptr_t adj = raw.adj >> 1;
#else
  key.isVirtual = (raw.ptr & 1) != 0;
  std::intptr_t adj = raw.adj;
#endif
  if constexpr (std::is_polymorphic_v<R>)
    key.self = dynamic_cast<const void*>(receiver);
  else
    key.self = receiver;
  const C* part = receiver;
  key.thisOffset = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(part) -
                                              reinterpret_cast<std::uintptr_t>(key.self)) +
                   adj;
  return key;
}
}  // namespace detail

template <class... Args>
class Delegate {
 public:
  // The operation may belong to any base of the receiver's class.
  template <class R, class C>
  requires std::is_base_of_v<C, R> Delegate(R* receiver, void (C::*op)(Args...))
      : Delegate(Bind(receiver, op)) {
    if constexpr (std::is_base_of_v<engine::Component, R>) Track(*receiver);
  }
  // A handler on a plain record that lives as long as the component that owns it.
  template <class R, class C>
  requires std::is_base_of_v<C, R> Delegate(R* receiver, void (C::*op)(Args...),
                                            const engine::Component& owner)
      : Delegate(Bind(receiver, op)) {
    Track(owner);
  }

  void operator()(Args... args) const { call_(target_, opBytes_, args...); }
  bool operator==(const Delegate& o) const { return key_ == o.key_; }
  // False once the receiving component's object, or the owner's, has been destroyed.
  bool alive() const { return !object_ || (!life_.expired() && !object_->destroyed()); }

 private:
  using OpBytes = std::array<unsigned char, 16>;
  Delegate() = default;

  template <class R, class C>
  static Delegate Bind(R* receiver, void (C::*op)(Args...)) {
    static_assert(sizeof(op) <= sizeof(OpBytes), "member pointer too large");
    Delegate d;
    C* part = receiver;
    d.target_ = part;
    d.key_ = detail::KeyOf<R, C>(receiver, op);
    std::memcpy(d.opBytes_.data(), &op, sizeof(op));
    d.call_ = [](void* target, const OpBytes& bytes, Args... args) {
      void (C::*fn)(Args...);
      std::memcpy(&fn, bytes.data(), sizeof(fn));
      (static_cast<C*>(target)->*fn)(args...);
    };
    return d;
  }
  void Track(const engine::Component& c) {
    object_ = &c.gameObject();
    life_ = object_->lifeToken();
  }

  void* target_ = nullptr;  // the receiver, as the class the operation belongs to
  detail::OpKey key_;
  OpBytes opBytes_{};
  void (*call_)(void*, const OpBytes&, Args...) = nullptr;
  const engine::GameObject* object_ = nullptr;  // none: the receiver's life is not tracked
  std::weak_ptr<engine::LifeToken> life_;
};

template <class D>
class Event;

template <class... Args>
class Event<Delegate<Args...>> {
 public:
  using Handler = Delegate<Args...>;
  using List = std::vector<Handler>;

  void Subscribe(const Handler& h) {
    if (List* own = Unshared()) {
      std::erase_if(*own, [](const Handler& x) { return !x.alive(); });
      const size_t had = own->capacity();
      own->push_back(h);
      if (own->capacity() != had) RoomInSpare(own->capacity());
      return;
    }
    auto next = LiveCopy();
    next->push_back(h);
    Replace(std::move(next));
  }
  // Removes the last occurrence of an equal handler; an absent handler changes nothing.
  void Unsubscribe(const Handler& h) {
    if (!list_) return;
    bool found = false, dead = false;
    for (const Handler& x : *list_) {
      found = found || x == h;
      dead = dead || !x.alive();
    }
    if (!found && !dead) return;
    if (List* own = Unshared()) {
      std::erase_if(*own, [](const Handler& x) { return !x.alive(); });
      for (size_t i = own->size(); i-- > 0;) {
        if ((*own)[i] == h) {
          own->erase(own->begin() + static_cast<long>(i));
          break;
        }
      }
      return;
    }
    auto next = LiveCopy();
    for (size_t i = next->size(); i-- > 0;) {
      if ((*next)[i] == h) {
        next->erase(next->begin() + static_cast<long>(i));
        break;
      }
    }
    if (next->empty())
      Replace(nullptr);
    else
      Replace(std::move(next));
  }
  Event& operator+=(const Handler& h) {
    Subscribe(h);
    return *this;
  }
  Event& operator-=(const Handler& h) {
    Unsubscribe(h);
    return *this;
  }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot)
      if (h.alive()) h(args...);
  }

  // Room for n handlers, so that subscribing up to that many allocates nothing, during a raise
  // too: the spare list a change mid-raise is given gets the same room.
  void Reserve(size_t n) {
    RoomInSpare(std::max(n, list_ ? list_->capacity() : 0));
    if (list_ ? list_->capacity() >= n : n == 0) return;
    if (List* own = Unshared()) {
      own->reserve(n);
      return;
    }
    auto next = LiveCopy();
    next->reserve(n);
    Replace(std::move(next));
  }

  // Entries in the list; those of destroyed components go at the next change.
  size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  void Clear() {
    list_.reset();
    spare_.reset();
  }

 private:
  // The list itself when no raise is going through it: changed in place, it keeps its room,
  // so subscribing and unsubscribing in a steady battle allocate nothing. A raise holds its
  // own reference and is given a copy to change instead.
  List* Unshared() {
    return list_ && list_.use_count() == 1 ? const_cast<List*>(list_.get()) : nullptr;
  }
  // The copy a change mid-raise is given: the list left by the last such change once the
  // raises that went through it are over (kept with its room), else a new one.
  std::shared_ptr<List> LiveCopy() {
    std::shared_ptr<List> next;
    if (spare_ && spare_.use_count() == 1) {
      next = std::move(spare_);
      next->clear();
    } else {
      next = std::make_shared<List>();
    }
    if (!list_) return next;
    // With the room the list had: what was made room for still fits after a change mid-raise.
    next->reserve(std::max(list_->capacity(), list_->size() + 1));
    for (const Handler& h : *list_)
      if (h.alive()) next->push_back(h);
    return next;
  }

  // The spare list as roomy as the list: the next change mid-raise copies into it, allocating
  // nothing. Called when room is made anyway.
  void RoomInSpare(size_t n) {
    if (!spare_) spare_ = std::make_shared<List>();
    if (spare_.use_count() == 1 && spare_->capacity() < n) spare_->reserve(n);
  }

  void Replace(std::shared_ptr<List> next) {
    std::shared_ptr<List> old = std::const_pointer_cast<List>(std::move(list_));
    list_ = std::move(next);
    if (old) spare_ = std::move(old);
  }

  std::shared_ptr<const List> list_;
  std::shared_ptr<List> spare_;  // a raise may still go through it
};

}  // namespace flow
