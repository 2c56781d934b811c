#include "progression/in_app_purchase_manager.h"

#include "engine/core/log.h"
#include "progression/the_data_manager.h"

void InAppPurchaseManager::Awake() { ClaimInstance(this, true); }

void InAppPurchaseManager::OnDestroy() { ReleaseInstance(this); }

bool InAppPurchaseManager::BuyIAP(TheEnumManager::IAP_PACKAGE pack) {
  TheDataManager* data = TheDataManager::Instance();
  const IAPdata* record = data ? data->m_IapMananger.GetIapPack(pack) : nullptr;
  engine::Log::Debug(engine::Str("IAP: no store to buy ", engine::MemberName(pack),
                                 record ? "" : " (no such pack)", " from"));
  return false;
}

std::optional<std::string> InAppPurchaseManager::LocalPrice(TheEnumManager::IAP_PACKAGE) const {
  return std::nullopt;
}
