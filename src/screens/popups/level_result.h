#pragma once
// What the result popups read of the level they close: the battle's score and whether an
// enemy still stands. The battle's level answers while it lives.
#include "engine/core/object.h"
#include "flow/held.h"

class LevelResult {
 public:
  virtual int PlayerScore() const = 0;
  virtual bool CheckEnemyAlive() const = 0;

  // The level of the battle; none outside one.
  static const LevelResult* Current() { return current_.get(); }
  // Called by the level that answers, from its own creation.
  static void Current(const LevelResult& level, const engine::Component& owner) {
    current_ = flow::Held<const LevelResult>(&level, owner);
  }

 protected:
  ~LevelResult() = default;

 private:
  static inline flow::Held<const LevelResult> current_;
};
