#pragma once
// Program-wide state as lines of text, so that a test can compare what two runs start from;
// and a way to run a body as one test of a fixture runs, set-up to tear-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/render.h"
#include "engine/ui/input.h"

template <class... T>
std::string Line(const char* name, const T&... values) {
  std::ostringstream s;
  s << name << " =";
  ((s << ' ' << values), ...);
  return s.str();
}

// What the engine-wide state reads as now. Draws from the generator (take it last).
inline std::vector<std::string> EngineSnapshot() {
  namespace fs = std::filesystem;
  engine::World& w = engine::World::Get();
  fs::path data = engine::Paths::dataFolder();
  std::error_code ec;
  bool dataEmpty = !fs::exists(data, ec) || fs::is_empty(data, ec);
  engine::Vec2 g = engine::Physics2D::gravity();
  return {
      Line("time", engine::Time::time(), engine::Time::unscaledTime(), engine::Time::frameCount()),
      Line("time scale", engine::Time::timeScale()),
      Line("fixed step", engine::Time::fixedDeltaTime()),
      Line("objects", w.objectCount()),
      Line("survivor", w.FindIncludingInactive("Survivor") != nullptr),
      Line("template", w.LoadTemplate("Leftover") != nullptr),
      Line("scene", w.HasScene("Leftover"), w.activeScene()),
      Line("scene listeners", w.sceneLoaded.size()),
      Line("quit", w.quitRequested()),
      Line("gravity", g.x, g.y),
      Line("layers 3 and 4 collide", !engine::Physics2D::GetIgnoreLayerCollision(3, 4)),
      Line("screen", engine::Screen::width(), engine::Screen::height(),
           engine::Screen::letterbox()),
      Line("data folder empty", dataEmpty),
      Line("setting", engine::Settings::HasKey("leftover")),
      Line("content folder there", fs::is_directory(engine::Content::folder(), ec)),
      Line("java activity", engine::JavaBridge::activity() != nullptr),
      Line("input", engine::Input::queued(), engine::Input::GetKey(engine::KeyCode::Escape)),
      Line("trace", engine::Trace::enabled()),
      Line("run config", engine::Runtime::config().headless, engine::Runtime::config().frames),
      Line("audio", engine::Audio::output() != engine::AudioOutput::None),
      Line("platform", engine::Platform::Get() != nullptr),
      Line("random", engine::Random::Range(0, 1000000), engine::Random::Range(0, 1000000)),
  };
}

// Leaves every engine-wide state changed, as a careless test would.
inline void DirtyEngineState() {
  namespace fs = std::filesystem;
  engine::World& w = engine::World::Get();
  engine::Time::timeScale(0.0f);
  engine::Time::fixedDeltaTime(0.05f);
  w.Step(0.1f);
  engine::Physics2D::gravity({0.0f, -1.0f});
  engine::Physics2D::IgnoreLayerCollision(3, 4);
  w.RegisterTemplate("Leftover", [](engine::GameObject&) {});
  w.RegisterScene("Leftover", [] {});
  engine::GameObject* survivor = w.CreateObject("Survivor");
  w.DontDestroyOnLoad(survivor);
  w.LoadSceneNow("Leftover");
  w.sceneLoaded.Connect([](const std::string&) {});
  w.Quit();
  engine::Screen::letterbox(false);
  engine::Screen::Set(640, 480);
  engine::Settings::SetString("leftover", "yes");
  engine::Settings::Save();
  engine::DataFolder::WriteAllBytes("leftover.txt", "yes");
  engine::Trace::Open(engine::Paths::dataFolder() / "trace.jsonl");
  engine::Content::folder("/no/such/content");
  struct Silent : engine::JavaActivity {
    void Call(std::string_view, const std::vector<engine::JavaArg>&) override {}
  };
  engine::JavaBridge::activity(std::make_unique<Silent>());
  engine::Input::PushKey(engine::KeyCode::Escape, true);
  engine::RunConfig run;
  run.headless = true;
  run.frames = 1;
  engine::Runtime::Run(run);
  engine::Audio::Open(engine::AudioOutput::Dummy);
  engine::Random::Seed(99);
  engine::Random::Range(0, 10);
}

// Runs body as GoogleTest runs one test of Fixture: set-up, the body, tear-down.
template <class Fixture>
void RunAsTestOf(const std::function<void()>& body) {
  struct Run : Fixture {
    void TestBody() override {}
    void Go(const std::function<void()>& b) {
      this->SetUp();
      if (!::testing::Test::HasFatalFailure()) b();
      this->TearDown();
    }
  };
  Run run;
  run.Go(body);
}

// A test of Clean, then one of Dirty that leaves the state changed by dirty(), then Clean
// again: the second clean test must see what the first saw, and the dirty test's data folder
// must be gone.
template <class Dirty, class Clean>
void ExpectCleanAfterDirty(const std::function<std::vector<std::string>()>& snapshot,
                           const std::function<void()>& dirty) {
  std::vector<std::string> fresh, after;
  std::filesystem::path dirtyFolder;
  RunAsTestOf<Clean>([&] { fresh = snapshot(); });
  RunAsTestOf<Dirty>([&] {
    dirtyFolder = engine::Paths::dataFolder();
    dirty();
  });
  RunAsTestOf<Clean>([&] { after = snapshot(); });
  EXPECT_EQ(after, fresh);
  EXPECT_FALSE(std::filesystem::exists(dirtyFolder)) << "a test's data folder goes with it";
}
