#pragma once
// The ad layer as a run starts it, on a channel chosen by the test: NONE completes every video
// at once; a stand-in plays each for half a second and closes it, and its start-up card goes
// as soon as it is up. The channel adapter sits on the reports' object, as at start-up.
#include <optional>
#include <string>

#include "ads/sdk_manager.h"
#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/ui/input.h"
#include "engine/ui/ui.h"

namespace testchannel {

inline void Start(ZEQType::Channel channel) {
  ZEQAdManager::DesktopChannelSettings ads;
  ads.loadTime = 0.1f;
  ads.videoLength = 0.5f;
  ads.closeDelay = 0.0f;
  ads.autoClose = true;
  ZEQAdManager::ZEQInit::isInit = false;
  ZEQAdManager::ZEQInit::channel = channel;
  ZEQAdManager::DesktopChannel::Install(channel, ads);
  ZEQAdManager::ZEQInit::AdManageInit();
  StartChannelAdapter();
}

inline void Stop() {
  ZEQAdManager::ZEQInit::isInit = false;
  ZEQAdManager::ZEQInit::channel.reset();
  engine::JavaBridge::activity(nullptr);
}

inline std::string Name(ZEQType::Channel channel) {
  return std::string(ZEQType::ToString(channel));
}

}  // namespace testchannel

// A tap on the middle of the named object, as a player's finger: pressed in one frame, released
// in the next (`frame` runs one). False, with a test failure, when there is no such object.
template <class Frame>
bool TapNamed(const std::string& name, Frame&& frame) {
  engine::GameObject* obj = engine::World::Get().Find(name);
  auto rect = obj ? engine::ui::ScreenRectOf(*obj) : std::nullopt;
  if (!rect) {
    ADD_FAILURE() << "no " << name << " to tap";
    return false;
  }
  engine::Vec2 at = rect->center();
  engine::Input::PushPointerMove(at);
  engine::Input::PushPointerDown(at);
  frame();
  engine::Input::PushPointerUp(at);
  frame();
  return true;
}
