#include "battle/game_manager.h"

#include <string>

#include "engine/core/trace.h"

void GameManager::SetStatus(GAME_STATUS _gamestatus) {
  bool changed = !_statusSet || _gamestatus != CURRENT_GAME_STATUS;
  CURRENT_GAME_STATUS = _gamestatus;
  _statusSet = true;
  if (changed && engine::Trace::enabled())
    engine::Trace::Event("status", {{"status", std::string(engine::MemberName(_gamestatus))}});
}
