#include "progression/shop.h"

#include "ads/the_ads_manager.h"
#include "ads/zeq/zeq_global.h"
#include "engine/core/math.h"
#include "flow/the_event_manager.h"
#include "progression/in_app_purchase_manager.h"

namespace shop {

bool BuySupport(TheDataManager& data, const SupportData& support) {
  ThePlayerData& profile = data.THE_DATA_PLAYER;
  if (profile.iCoin < support.iPrice) return false;
  profile.iCoin -= support.iPrice;
  data.SetSupportValue(support, engine::SaturatingAdd(support.GetCurrentValue(profile), 1));
  return true;
}

PackPurchase BuyPack(TheDataManager& data, const IAPdata& pack) {
  using IAP_PACKAGE = TheEnumManager::IAP_PACKAGE;
  if (pack.eIapPackage == IAP_PACKAGE::pack_FreeCoin) {
    ZEQAdManager::ZEQGlobal::StartAds().CallAds("video", [] {
      if (TheAdsManager* ads = TheAdsManager::Instance())
        ads->WatchRewardedVideo(TheAdsManager::REWARED_VIDEO::free_gem);
    });
    return PackPurchase::video;
  }
  if (data.eMode == TheEnumManager::MODE::Debug) {
    GetPack(data, pack);
    return PackPurchase::granted;
  }
  InAppPurchaseManager* store = InAppPurchaseManager::Instance();
  if (store && store->BuyIAP(pack.eIapPackage)) {
    GetPack(data, pack);
    return PackPurchase::granted;
  }
  return PackPurchase::no_store;
}

void GetPack(TheDataManager& data, const IAPdata& pack) {
  ThePlayerData& profile = data.THE_DATA_PLAYER;
  profile.iCoin = engine::SaturatingAdd(profile.iCoin, pack.iCoinToAdd);
  data.SaveDataPlayer();
  TheEventManager::PostGameEvent_OnUpdateInfo();
}

}  // namespace shop
