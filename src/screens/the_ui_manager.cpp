#include "screens/the_ui_manager.h"

void TheUiManager::ShowPopup(POP_UP) {}
void TheUiManager::ShowPopup(POP_UP, float) {}
void TheUiManager::HidePopup(POP_UP) {}
void TheUiManager::HideAll() {}
bool TheUiManager::isShowing() const { return false; }
bool TheUiManager::isShowing(POP_UP) const { return false; }
void TheUiManager::LoadScene(SCENE) {}
void TheUiManager::LoadLink(const std::string&) {}
void TheUiManager::ReportEmail() {}
void TheUiManager::AutoUpdateListEnum() {}
void TheUiManager::Awake() {}
void TheUiManager::OnDestroy() {}
engine::Routine TheUiManager::IeShowPopup(POP_UP, float) { co_return; }
engine::Routine TheUiManager::IeLoadScene(SCENE) { co_return; }
