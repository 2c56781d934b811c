// The ad layer's stored templates and the channel looks of its panels.
#include "ads/zeq/zeq_bridge.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "ads/zeq/zeq_panels.h"
#include "ads/zeq/zeq_tools.h"
#include "engine/world.h"

namespace ZEQAdManager {
namespace {

const char* kPrivacyText =
    "隐私政策\n\n我们重视您的隐私。本游戏仅在您同意后使用必要的设备信息来提供广告与统计服务，"
    "不会出售您的个人信息。您可以随时在设置中撤回同意。";
const char* kAgeText =
    "适龄提示\n\n本游戏适合8周岁以上的用户。游戏中包含轻度卡通暴力内容，"
    "请合理安排游戏时间，注意休息。";

ZEQPanelConfig Look(const char* channel, const std::string& text, int w, int h, ZEQWordColor color,
                    int margin) {
  ZEQPanelConfig c;
  c.content = text;
  c.panel = {std::string("zeq/panel_") + channel, {static_cast<float>(w), static_cast<float>(h)}};
  c.close = {std::string("zeq/close_") + channel, {64, 64}};
  c.top = margin + 40;
  c.bottom = margin;
  c.left = margin;
  c.right = margin;
  c.color = color;
  return c;
}

std::vector<ZEQPanelConfig> Looks(const std::string& text) {
  return {Look("huawei", text, 900, 600, ZEQWordColor::BLACK, 60),
          Look("xiaomi", text, 860, 580, ZEQWordColor::BLACK, 56),
          Look("vivo", text, 920, 620, ZEQWordColor::WHITE, 64),
          Look("oppo", text, 880, 600, ZEQWordColor::BLACK, 58),
          Look("p_4399", text, 840, 560, ZEQWordColor::WHITE, 52)};
}

}  // namespace

std::vector<ZEQPanelConfig> PrivacyLooks() { return Looks(kPrivacyText); }
std::vector<ZEQPanelConfig> AgeLooks() { return Looks(kAgeText); }

void RegisterZEQTemplates() {
  engine::World& world = engine::World::Get();
  if (!world.LoadTemplate("ZEQOrbelAdMananger"))
    world.RegisterTemplate("ZEQOrbelAdMananger", [](engine::GameObject& root) {
      auto* m = root.AddComponent<ZEQOrbelAdManager>();
      m->adEditor = LoadAdEditor();
      if (ZEQInit::channel) m->adEditor.channel = *ZEQInit::channel;
    });
  if (!world.LoadTemplate("ZEQAdBridge"))
    world.RegisterTemplate("ZEQAdBridge",
                           [](engine::GameObject& root) { root.AddComponent<ZEQBridge>(); });
  if (!world.LoadTemplate("ZEQTools"))
    world.RegisterTemplate("ZEQTools",
                           [](engine::GameObject& root) { root.AddComponent<ZEQTools>(); });
  RegisterZEQPanelTemplates();
}

void RegisterZEQPanelTemplates() {
  engine::World& world = engine::World::Get();
  if (!world.LoadTemplate("ZEQPrivacyPolicy"))
    world.RegisterTemplate("ZEQPrivacyPolicy", [](engine::GameObject& root) {
      root.name("ZEQPrivacyPolicy");
      root.AddComponent<ZEQPrivacyPolicy>()->configs = PrivacyLooks();
    });
  if (!world.LoadTemplate("ZEQAgeAppropriate"))
    world.RegisterTemplate("ZEQAgeAppropriate", [](engine::GameObject& root) {
      root.name("ZEQAgeAppropriate");
      root.AddComponent<ZEQAgeAppropriate>()->configs = AgeLooks();
    });
  if (!world.LoadTemplate("ZEQToast"))
    world.RegisterTemplate("ZEQToast", [](engine::GameObject& root) {
      root.name("ZEQToast");
      root.AddComponent<ZEQToast>();
    });
  if (!world.LoadTemplate("ZEQTestAds"))
    world.RegisterTemplate("ZEQTestAds", [](engine::GameObject& root) {
      root.name("ZEQTestAds");
      auto* t = root.AddComponent<ZEQTestAds>();
      auto part = [&root](const char* name) {
        engine::GameObject* o = engine::CreateObject(name, &root.transform());
        o->SetActive(false);
        return o;
      };
      t->nativeBanner = part("nativeBanner");
      t->nativeInterstitial = part("nativeInterstitial");
      engine::CreateObject("Panel", &t->nativeInterstitial->transform());
      t->nativePatch = part("nativePatch");
      t->fullVideo = part("fullVideo");
      for (int i = 0; i < 4; ++i)
        t->ads.push_back({"zeq/test_ad_" + std::to_string(i), {1000, 150}});
    });
}

}  // namespace ZEQAdManager
