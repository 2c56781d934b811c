#pragma once
// A handler list of the event bus. A handler is a receiving object and one of its member
// operations; two handlers are equal when both match. A raise calls the list as it stood when
// the raise began; subscribing swaps in a new list.
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace flow {

template <class... Args>
class Delegate {
 public:
  template <class R>
  Delegate(R* receiver, void (R::*op)(Args...)) : receiver_(receiver), type_(&typeid(op)) {
    static_assert(sizeof(op) <= sizeof(opBytes_), "member pointer too large");
    std::memcpy(opBytes_.data(), &op, sizeof(op));
    call_ = [](void* r, const std::array<unsigned char, 16>& bytes, Args... args) {
      void (R::*fn)(Args...);
      std::memcpy(&fn, bytes.data(), sizeof(fn));
      (static_cast<R*>(r)->*fn)(args...);
    };
  }

  void operator()(Args... args) const { call_(receiver_, opBytes_, args...); }
  bool operator==(const Delegate& o) const {
    return receiver_ == o.receiver_ && *type_ == *o.type_ && opBytes_ == o.opBytes_;
  }
  void* receiver() const { return receiver_; }

 private:
  void* receiver_;
  const std::type_info* type_;
  std::array<unsigned char, 16> opBytes_{};
  void (*call_)(void*, const std::array<unsigned char, 16>&, Args...);
};

template <class D>
class Event;

template <class... Args>
class Event<Delegate<Args...>> {
 public:
  using Handler = Delegate<Args...>;

  void Subscribe(const Handler& h) {
    auto next = std::make_shared<std::vector<Handler>>(list_ ? *list_ : std::vector<Handler>{});
    next->push_back(h);
    list_ = std::move(next);
  }
  // Removes the last occurrence of an equal handler; an absent handler changes nothing.
  void Unsubscribe(const Handler& h) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == h) {
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->erase(next->begin() + static_cast<long>(i));
        list_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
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
    std::shared_ptr<const std::vector<Handler>> snapshot = list_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot) h(args...);
  }

  size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  void Clear() { list_.reset(); }

 private:
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace flow
