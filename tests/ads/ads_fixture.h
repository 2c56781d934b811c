/*
 * Gives each ad test its own content and data folders, a default editor configuration and an ad
 * layer not yet started. A test writes its unit assets, calls Start, moves time on with Seconds,
 * plays the native side's part with Report, and checks the recorded Java calls. The accessors for
 * manager and bridge need Start to have run. The init flag and channel are static and outlive a
 * test, so they are reset both before and after it.
 */
#pragma once
// A clean world with the ad layer started on a channel whose unit assets the test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_bridge.h"
#include "ads/zeq/zeq_global.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "ads/zeq/zeq_panels.h"
#include "ads/zeq/zeq_tools.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/storage.h"
#include "support/fresh_state.h"

// Records every Java call, as a native side would receive it.
class RecordingActivity : public engine::JavaActivity {
 public:
  struct Entry {
    std::string method;
    std::vector<engine::JavaArg> args;
  };
  // The log is borrowed, not owned, and must outlive the activity; the fixture passes its own
  // calls member.
  explicit RecordingActivity(std::vector<Entry>* log) : log_(log) {}
  void Call(std::string_view method, const std::vector<engine::JavaArg>& args) override {
    log_->push_back({std::string(method), args});
  }

 private:
  std::vector<Entry>* log_;
};

class AdsTest : public FreshStateTest {
 protected:
  using Channel = ZEQType::Channel;

  void SetUp() override {
    FreshStateTest::SetUp();
    std::filesystem::create_directories(dir_ / "content" / "Ad");
    engine::Paths::dataDir(dir_ / "data");
    engine::Content::folder(dir_ / "content");
    calls.clear();
    ZEQAdManager::ZEQInit::isInit = false;
    ZEQAdManager::ZEQInit::channel.reset();
    // A default that a test may replace by calling Editor again, since Write overwrites the file.
    Editor(R"({"channel":"VIVO","isRefresh":true,"setBannerIntervalTime":30,"isLog":true})");
  }
  void TearDown() override {
    FreshStateTest::TearDown();
    ZEQAdManager::ZEQInit::isInit = false;
    ZEQAdManager::ZEQInit::channel.reset();
  }

  void Write(const std::filesystem::path& relative, const std::string& text) {
    auto p = dir_ / "content" / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next step reads it.
    std::ofstream(p) << text;
  }
  void Editor(const std::string& json) { Write("Ad/ZEQOrbelAdEditor.json", json); }
  // One unit asset of a channel's folder.
  void Asset(const std::string& name, const std::string& json, const char* channel = "VIVO") {
    Write(std::string("Ad/Init/") + channel + "/" + name + ".json", json);
  }

  // Starts the ad layer with a recording native side.
  ZEQAdManager::ZEQOrbelAdManager& Start(bool withActivity = true) {
    // The activity goes in before the ad layer starts, so calls made during the start are recorded
    // too.
    if (withActivity) engine::JavaBridge::activity(std::make_unique<RecordingActivity>(&calls));
    ZEQAdManager::ZEQInit::AdManageInit();
    auto* m = ZEQAdManager::ZEQOrbelAdManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  ZEQAdManager::ZEQOrbelAdManager& manager() {
    return *ZEQAdManager::ZEQOrbelAdManager::Instance();
  }
  ZEQAdManager::ZEQBridge& bridge() { return *manager().zeqBridge; }

  // Counts 60 frames to a second and rounds to the nearest: 0.33 s is 19.8 frames, so 20 are run.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // How many calls of a Java method were made (optionally with a first int argument).
  int CallCount(const std::string& method) const {
    // Matches on the method name alone; the arguments are not compared.
    int n = 0;
    for (auto& c : calls)
      if (c.method == method) ++n;
    return n;
  }
  const RecordingActivity::Entry* LastCall(const std::string& method) const {
    // Searches from the newest call back. The pointer leads into calls, so it is valid only until
    // another call is recorded; null means the method was never called.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return &*it;
    return nullptr;
  }
  // A report as the native side sends it, delivered on the next frame.
  void Report(const std::string& method, const std::string& type, int param) {
    // The type is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
    // number is sent as a string.
    engine::JavaBridge::Report(
        "SDKManager", method,
        R"({"type":")" + type + R"(","param":")" + std::to_string(param) + R"(","msg":""})");
    Frames(1);
  }
  int ParamOf(const std::string& key) {
    auto r = manager().SearchAdParam(key);
    // An unknown key fails the test but does not stop it, so the return below still needs its 0.
    EXPECT_NE(r, nullptr) << key;
    return r ? r->param : 0;
  }

  std::vector<RecordingActivity::Entry> calls;
};

inline int IntArg(const RecordingActivity::Entry& e, size_t i) {
  // A missing argument or one of another type gives -999, so the test's comparison fails instead
  // of std::get throwing.
  return i < e.args.size() && std::holds_alternative<int>(e.args[i]) ? std::get<int>(e.args[i])
                                                                     : -999;
}
inline std::string TextArg(const RecordingActivity::Entry& e, size_t i) {
  return i < e.args.size() && std::holds_alternative<std::string>(e.args[i])
             ? std::get<std::string>(e.args[i])
             : "<none>";
}
