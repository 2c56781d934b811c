#pragma once
// Room on the bus for objects made long before they go live together: a level's enemies, a
// pool's instances. Each goes live as it is made, then is parked; a room notes the most one of
// them adds to each of the bus's lists, then makes every list room for many of them live at
// once, on top of the room the battle's earlier rooms made, so that nothing the battle brings
// onto the field allocates there.
#include <algorithm>
#include <vector>

#include "flow/the_event_manager.h"

class BusRoom {
 public:
  BusRoom() {
    TheEventManager::ForEachEvent([this](const auto& event) { before_.push_back(event.size()); });
    most_.assign(before_.size(), 0);
  }
  // After one of the objects went live (and before it is parked).
  void Note() {
    size_t k = 0;
    TheEventManager::ForEachEvent([this, &k](const auto& event) {
      if (event.size() > before_[k]) most_[k] = std::max(most_[k], event.size() - before_[k]);
      ++k;
    });
  }
  // Room for that many of them live at once, with those of the battle's earlier rooms.
  void Make(size_t live) const {
    std::vector<size_t>& planned = Planned();
    planned.resize(before_.size(), 0);
    size_t k = 0;
    TheEventManager::ForEachEvent([this, &k, &planned, live](auto& event) {
      planned[k] += live * most_[k];
      event.Reserve(before_[k] + planned[k]);
      ++k;
    });
  }
  // A new battle: what earlier battles' objects were promised no longer adds up.
  static void NewBattle() { Planned().clear(); }

 private:
  static std::vector<size_t>& Planned() {
    static std::vector<size_t> planned;  // per list, the listeners promised to parked objects
    return planned;
  }
  std::vector<size_t> before_, most_;
};
