#pragma once
// The battle's status, held by the battle controller and read by the level and the supports.
#include "engine/core/named_enum.h"

namespace game_manager_names {
#define ARROWDUEL_GAME_STATUS_MEMBERS(X) X(loading) X(playing) X(gameover) X(victory)
NAMED_ENUM(GAME_STATUS, ARROWDUEL_GAME_STATUS_MEMBERS)
}  // namespace game_manager_names

struct GameManager {
  using GAME_STATUS = game_manager_names::GAME_STATUS;

  GAME_STATUS CURRENT_GAME_STATUS = GAME_STATUS::loading;

  // Every change is traced ({"event":"status","status":"playing"}), the first setting too.
  void SetStatus(GAME_STATUS _gamestatus);
  bool IsCurrent(GAME_STATUS _gamestatus) const { return CURRENT_GAME_STATUS == _gamestatus; }

 private:
  bool _statusSet = false;
};
