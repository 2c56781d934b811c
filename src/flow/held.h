#pragma once
// A pointer to something that lives as long as a component does: an interface the component
// implements, or a plain record it owns. It reads as none from the moment the component's
// object is destroyed, so whatever holds it may outlive its target. This is how a lower layer
// reaches the piece above it that answers for it (the battle controller, the level, the
// aiming input) without knowing its class.
#include "engine/core/object.h"

namespace flow {

template <class T>
class Held {
 public:
  Held() = default;
  Held(T* target, const engine::Component& owner) : target_(target), owner_(&owner) {}
  T* get() const { return owner_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  engine::Ref<const engine::Component> owner_;
};

// The base of an interface that a lower layer owns and one piece above answers at a time:
// `class Hud : public flow::Answered<Hud>`. The piece that answers says so from its creation;
// askers get none once its object has gone.
template <class I>
class Answered {
 public:
  static I* Current() { return current_.get(); }
  static void AnsweredBy(I& answerer, const engine::Component& owner) {
    current_ = Held<I>(&answerer, owner);
  }

 protected:
  ~Answered() = default;

 private:
  static inline Held<I> current_;
};

}  // namespace flow
