#include "ads/sdk_manager.h"

SDKManager* SDKManager::GetInstance() { return nullptr; }
void SDKManager::onAdShow(const std::string&) {}
void SDKManager::onAdClose(const std::string&) {}
void SDKManager::onAdClick(const std::string&) {}
void SDKManager::onAdComplete(const std::string&) {}
void SDKManager::Awake() {}
void SDKManager::OnDestroy() {}
