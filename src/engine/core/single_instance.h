#pragma once
// The one live instance of a manager: the first created wins, a later duplicate removes
// itself, and a destroyed one counts as none.
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class SingleInstance {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  // From the manager's creation step. Answers true when it became the instance (marked to
  // survive scene changes when asked); a duplicate destroys its own object and answers false.
  bool ClaimInstance(T* self, bool survivesScenes) {
    if (instance_ && instance_.get() != self) {
      World::Get().Destroy(&self->gameObject());
      return false;
    }
    instance_ = Ref<T>(self);
    claimed_ = self;
    if (survivesScenes) World::Get().DontDestroyOnLoad(&self->gameObject());
    return true;
  }
  // True for the live instance, and for the instance in its own disable and destruction
  // callbacks (when Instance() already reads none), so that it can save on its way out.
  bool IsInstance(const T* self) const {
    return self && self == claimed_ && (instance_ || self->gameObject().destroyed());
  }
  void ReleaseInstance(const T* self) {
    if (!IsInstance(self)) return;
    instance_ = nullptr;
    claimed_ = nullptr;
  }

 private:
  static inline Ref<T> instance_;
  static inline const T* claimed_ = nullptr;  // identity only; never read through
};

}  // namespace engine
