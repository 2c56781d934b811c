// The Java bridge on the desktop: a stand-in activity answers on the main loop.
#include <fstream>
#include <optional>

#include "engine/core/trace.h"
#include "engine/platform/java_bridge.h"
#include "engine/world_fixture.h"

namespace {

// Adds up the frame times in a float that belongs to the test, so the sum can still be read after
// the bridge has let go of the activity. The float must outlive the activity. CallString is left
// as the base class has it.
class TickingActivity : public engine::JavaActivity {
 public:
  explicit TickingActivity(float* total) : total_(total) {}
  void Call(std::string_view, const std::vector<engine::JavaArg>&) override {}
  void Tick(float realDelta) override { *total_ += realDelta; }

 private:
  float* total_;
};

// A native side whose methods with a result answer with a text made from the arguments.
class AnsweringActivity : public engine::JavaActivity {
 public:
  void Call(std::string_view, const std::vector<engine::JavaArg>&) override {}
  std::optional<std::string> CallString(std::string_view method,
                                        const std::vector<engine::JavaArg>& args) override {
    // Only this method with exactly two arguments gets an answer; both must hold an int, or
    // std::get throws. For example {0, 2} gives "adid-2" and {1, 5} gives "openid-5".
    if (method != "getWaterFallSetting" || args.size() != 2) return std::nullopt;
    return std::string(std::get<int>(args[0]) == 0 ? "adid-" : "openid-") +
           std::to_string(std::get<int>(args[1]));
  }
};

using JavaBridgeTest = WorldTest;

TEST_F(JavaBridgeTest, ActivityIsOneOfTheFramesSystems) {
  float total = 0, next = 0;
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&total));
  // The world ticks it as any system of the frame, and knows nothing more of it.
  engine::System* system = engine::JavaBridge::activity();
  // Six frames add up to 0.1 s, so one frame of the fixture lasts 1/60 s; the three frames further
  // down give 0.05 s.
  Frames(6);
  EXPECT_NEAR(total, 0.1f, 1e-4);
  // Taking the system out stops the ticks while the bridge still has its activity, so the ticks
  // come from the world's list and not from the bridge.
  world().RemoveSystem(system);
  Frames(6);
  EXPECT_NEAR(total, 0.1f, 1e-4);
  world().AddSystem(system);
  // A new activity takes the old one's place in the frame.
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&next));
  // The old sum stays at 0.1 while the new one grows, so only one activity is ticked at a time.
  Frames(3);
  EXPECT_NEAR(total, 0.1f, 1e-4);
  EXPECT_NEAR(next, 0.05f, 1e-4);
  engine::JavaBridge::activity(nullptr);
  Frames(3);
  EXPECT_NEAR(next, 0.05f, 1e-4);
}

TEST_F(JavaBridgeTest, MethodsWithAResultAnswerWhatTheNativeSideReturns) {
  auto file = dir_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(file));
  // Without an activity there is no answer and no trace line either, which is why five calls in
  // this test leave only four lines.
  EXPECT_EQ(engine::JavaBridge::CallString("getWaterFallSetting", {0, 2}), std::nullopt);
  engine::JavaBridge::activity(std::make_unique<AnsweringActivity>());
  EXPECT_EQ(engine::JavaBridge::CallString("getWaterFallSetting", {0, 2}), "adid-2");
  EXPECT_EQ(engine::JavaBridge::CallString("getWaterFallSetting", {1, 5}), "openid-5");
  EXPECT_EQ(engine::JavaBridge::CallString("noSuchMethod", {}), std::nullopt);
  // An activity that only knows methods without a result answers none.
  float total = 0;
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&total));
  EXPECT_EQ(engine::JavaBridge::CallString("getWaterFallSetting", {0, 2}), std::nullopt);
  // The trace is closed before it is read back. The activity is dropped too, since it points at a
  // local variable of this test.
  engine::Trace::Close();
  engine::JavaBridge::activity(nullptr);
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["method"], "getWaterFallSetting");
  EXPECT_EQ(lines[0]["answer"], "adid-2");
  EXPECT_EQ(lines[2]["answer"], nullptr);  // none
}

TEST_F(JavaBridgeTest, ActivityTicksOnceAFrameInRealTime) {
  float total = 0;
  engine::JavaBridge::activity(std::make_unique<TickingActivity>(&total));
  // With the game clock stopped, scaled time would add nothing. The 30 frames still have to give
  // 30/60 = 0.5 s, so Tick is handed unscaled time.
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
  // The activity's Call does nothing and returns nothing, so true means only that there was an
  // activity to call.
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
  // Strings and numbers keep their own JSON types and their order, and the empty string is kept as
  // an argument rather than left out.
  EXPECT_EQ(lines[0]["args"], nlohmann::json::parse(R"(["id","",7,-1])"));
  EXPECT_EQ(lines[1]["event"], "report");
  EXPECT_EQ(lines[1]["method"], "onAdComplete");
  // The report's payload is traced as one string, exactly as it came in, and not as a nested
  // object.
  EXPECT_EQ(lines[1]["json"], R"({"type":"40"})");
}

}  // namespace
