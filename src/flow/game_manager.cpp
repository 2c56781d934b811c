#include "flow/game_manager.h"

void GameManager::SetStatus(GAME_STATUS) {}
