#pragma once
// A list of callbacks with connection ids, for engine notifications (scene loaded, ...).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  int Connect(Callback cb) {
    slots_.emplace_back(++lastId_, std::move(cb));
    return lastId_;
  }
  void Disconnect(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->first == id) {
        slots_.erase(it);
        return;
      }
  }
  void Emit(Args... args) {
    auto copy = slots_;  // callbacks may connect or disconnect while we run
    for (auto& [id, cb] : copy) cb(args...);
  }
  size_t size() const { return slots_.size(); }
  void Clear() { slots_.clear(); }

 private:
  std::vector<std::pair<int, Callback>> slots_;
  int lastId_ = 0;
};

}  // namespace engine
