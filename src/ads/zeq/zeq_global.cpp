#include "ads/zeq/zeq_global.h"

#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "engine/core/world.h"

namespace ZEQAdManager {
namespace {
// The manager's own tools object comes first. The search by name still finds one when there is no
// manager or its object lacks the component.
ZEQTools* Tools() {
  auto* m = ZEQOrbelAdManager::Instance();
  if (m && m->zeqToolsObj)
    if (auto* t = m->zeqToolsObj->GetComponent<ZEQTools>()) return t;
  engine::GameObject* obj = engine::World::Get().Find("ZEQTools");
  return obj ? obj->GetComponent<ZEQTools>() : nullptr;
}
}  // namespace

ZEQResolve ZEQResolve::CallAds(const std::string& key, std::function<void()> completion,
                               std::function<void()> failure) const {
  // The actions are moved into the manager; without one they are dropped unrun. Returning a copy
  // lets calls be chained.
  if (auto* m = ZEQOrbelAdManager::Instance())
    m->ShowAD(key, std::move(completion), std::move(failure));
  return *this;
}

ZEQResolve ZEQResolve::CallRefreshBanner(const std::string& key, bool show) const {
  if (auto* m = ZEQOrbelAdManager::Instance()) m->ShowBannerAble({key, show});
  return *this;
}

ZEQType::Channel ZEQGlobal::GetChannel() {
  auto* m = ZEQOrbelAdManager::Instance();
  return m ? m->channel : ZEQType::Channel::NONE;
}

bool ZEQGlobal::IsRewardAdAvaliable(const std::string& key) {
  auto* m = ZEQOrbelAdManager::Instance();
  return m && m->IsRewardAdAvaliable(key);
}

void ZEQGlobal::ShowToast(const std::string& text, int fontSize) {
  if (auto* m = ZEQOrbelAdManager::Instance()) m->ShowToast(text, fontSize);
}

void ZEQGlobal::MoreGame() {
  if (auto* m = ZEQOrbelAdManager::Instance()) m->ShowMoreGame();
}

void ZEQGlobal::Schedule(const std::string& key, std::function<void()> action, float intervalTime,
                         float dealyTime) {
  if (auto* t = Tools()) t->Execute(std::move(action), intervalTime, key, false, dealyTime);
}

void ZEQGlobal::ScheduleOnce(const std::string& key, std::function<void()> action,
                             float intervalTime, float dealyTime) {
  if (auto* t = Tools()) t->Execute(std::move(action), intervalTime, key, true, dealyTime);
}

void ZEQGlobal::CancelSchedule(const std::string& key) {
  if (auto* t = Tools()) t->RemoveKey(key);
}

engine::Signal<>& ZEQGlobal::BackKeyWithoutNative() {
  return ZEQOrbelAdManager::BackKeyWithoutNative();
}

std::optional<HttpRes> ZEQGlobal::GetServeData(const std::string& openId, std::string* error) {
  if (auto* t = Tools()) return t->Request(openId, error);
  // error is optional, so it is tested before writing.
  if (error) *error = "the ad tools are not there";
  return std::nullopt;
}

}  // namespace ZEQAdManager
