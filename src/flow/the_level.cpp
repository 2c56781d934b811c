#include "flow/the_level.h"

void TheLevel::Play() {}
int TheLevel::CountEnemyOnGameplay() { return 0; }
bool TheLevel::CheckArrowAlive() const { return false; }
bool TheLevel::CheckEnemyAlive() const { return false; }
void TheLevel::HandeOnCharacterDie(CharacterBase*) {}
void TheLevel::HandleOnNewArrow(Arrow*) {}
void TheLevel::HandleOnDestroyArrow(Arrow*) {}
void TheLevel::Awake() {}
void TheLevel::OnEnable() {}
void TheLevel::Start() {}
void TheLevel::OnDisable() {}
void TheLevel::OnDestroy() {}
void TheLevel::CreateLevel() {}
engine::Routine TheLevel::IePlay(float) { co_return; }
