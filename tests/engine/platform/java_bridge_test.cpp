// The Java bridge on the desktop: a stand-in activity answers on the main loop.
#include <fstream>

#include "engine/core/trace.h"
#include "engine/platform/java_bridge.h"
#include "engine/world_fixture.h"

namespace {

class TickingActivity : public engine::JavaActivity {
 public:
  explicit TickingActivity(float* total) : total_(total) {}
  void Call(std::string_view, const std::vector<engine::JavaArg>&) override {}
  void Tick(float realDelta) override { *total_ += realDelta; }

 private:
  float* total_;
};

using JavaBridgeTest = WorldTest;

TEST_F(JavaBridgeTest, ActivityTicksOnceAFrameInRealTime) {
  float total = 0;
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&total));
  engine::Time::timeScale(0);
  Frames(30);
  engine::Time::timeScale(1);
  EXPECT_NEAR(total, 0.5f, 1e-4);
  engine::JavaBridge::activity(nullptr);
}

TEST_F(JavaBridgeTest, CallsAndReportsAreTracedWithTheirArguments) {
  float total = 0;
  auto file = dir_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(file));
  EXPECT_FALSE(engine::JavaBridge::Call("untraced", {1}));  // no activity: nothing called
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&total));
  EXPECT_TRUE(
      engine::JavaBridge::Call("initRewardVideo", {std::string("id"), std::string(""), 7, -1}));
  engine::JavaBridge::Report("SDKManager", "onAdComplete", R"({"type":"40"})");
  engine::Trace::Close();
  engine::JavaBridge::activity(nullptr);
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "java");
  EXPECT_EQ(lines[0]["method"], "initRewardVideo");
  EXPECT_EQ(lines[0]["args"], nlohmann::json::parse(R"(["id","",7,-1])"));
  EXPECT_EQ(lines[1]["event"], "report");
  EXPECT_EQ(lines[1]["method"], "onAdComplete");
  EXPECT_EQ(lines[1]["json"], R"({"type":"40"})");
}

}  // namespace
