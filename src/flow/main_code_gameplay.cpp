#include "flow/main_code_gameplay.h"

void UiBar::SetFillmount(float) {}
void UiBar::SetText(const std::string&) {}
void MainCode_Gameplay::SetScore(TheEnumManager::SCORE) {}
void MainCode_Gameplay::SetTextDamage(int, engine::Vec2) {}
void MainCode_Gameplay::ShowHeadshotLable() {}
void MainCode_Gameplay::ContinueGame() {}
void MainCode_Gameplay::HandleGameWin() {}
void MainCode_Gameplay::HandleGameOver() {}
void MainCode_Gameplay::HandleShowPopup() {}
void MainCode_Gameplay::HandleHidePopup() {}
void MainCode_Gameplay::HandleUpdateInfo() {}
void MainCode_Gameplay::HandlePlayerHealth() {}
void MainCode_Gameplay::HandleLevelLoadDone() {}
void MainCode_Gameplay::Awake() {}
void MainCode_Gameplay::OnEnable() {}
void MainCode_Gameplay::Start() {}
void MainCode_Gameplay::Update() {}
void MainCode_Gameplay::OnDisable() {}
void MainCode_Gameplay::OnDestroy() {}
void MainCode_Gameplay::OnMouseDown() {}
void MainCode_Gameplay::LoadBg() {}
void MainCode_Gameplay::LoadLevel(int) {}
int MainCode_Gameplay::BackgroundIndex(int) { return 0; }
engine::Routine MainCode_Gameplay::IeWaitToShowWin() { co_return; }
void MainCode_Gameplay::OnPauseClicked() {}
void MainCode_Gameplay::CreatePlayer() {}
