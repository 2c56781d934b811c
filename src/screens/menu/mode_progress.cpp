#include "screens/menu/mode_progress.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "progression/the_data_manager.h"

int ModeProgress::PassedInStretch(int nextLevel) {
  return nextLevel < 1 ? 0 : (nextLevel - 1) % kLevelsToBoss;
}

void ModeProgress::OnEnable() {
  HandleUpdateInfo();
  TheEventManager::OnUpdateInfo += GameEvent(this, &ModeProgress::HandleUpdateInfo);
}

void ModeProgress::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &ModeProgress::HandleUpdateInfo);
}

void ModeProgress::HandleUpdateInfo() {
  TheDataManager* data = TheDataManager::Instance();
  if (!data) return;
  const ThePlayerData& p = data->THE_DATA_PLAYER;
  int next = eMode == TheEnumManager::GAME_MODE::campain ? p.iCampaint_CurrentLevel
                                                         : p.iNightmare_CurrentLevel;
  int passed = PassedInStretch(next);
  for (size_t i = 0; i < LIST_PIP.size(); ++i) {
    engine::Image* pip = LIST_PIP[i].get();
    if (!pip) continue;
    const int n = static_cast<int>(i);
    if (n == kLevelsToBoss - 1) {
      pip->sprite(engine::Sprites::Find("Menu/pip_boss"));
      pip->color(passed == n ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.5f, 0.55f, 1});
    } else {
      pip->sprite(engine::Sprites::Find(n < passed ? "Menu/pip_done" : "Menu/pip"));
    }
  }
}
