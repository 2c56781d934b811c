#pragma once
// The coin packs' store. There is none: the game sells nothing for money, so a paid pack is
// never bought here. A store, if one were ever added, would grant a pack (shop::GetPack) once
// its payment went through.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "flow/the_enum_manager.h"

class InAppPurchaseManager : public engine::Component,
                             public engine::SingleInstance<InAppPurchaseManager> {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Looks the pack up; answers whether it was bought, which without a store it never is.
  bool BuyIAP(TheEnumManager::IAP_PACKAGE pack);
  // The pack's price in the store's own currency, once a store has told it; never here.
  std::optional<std::string> LocalPrice(TheEnumManager::IAP_PACKAGE pack) const;

  void InitializePurchasing() {}
  void BuyProductID(const std::string& productId) { (void)productId; }
  void RestorePurchases() {}
};
