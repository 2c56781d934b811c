#pragma once
// What the result popups read of the level they close: the battle's score and whether an
// enemy still stands. The battle's level answers while it lives.
#include "engine/core/object.h"
#include "flow/held.h"

class LevelResult : public flow::Answered<LevelResult> {
 public:
  virtual int PlayerScore() const = 0;
  virtual bool CheckEnemyAlive() const = 0;

 protected:
  ~LevelResult() = default;
};
