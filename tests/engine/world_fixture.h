#pragma once
// A clean world and a private data folder for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Clear();
    engine::World::Get().ClearRegistrations();
    dir_ = std::filesystem::temp_directory_path() /
           ("arrowduel-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Paths::dataDir(dir_);
    engine::Random::Seed(1);
  }
  void TearDown() override {
    engine::World::Get().Clear();
    engine::World::Get().ClearRegistrations();
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(dir_);
  }
  // Runs frames of 1/60 s, as a headless run does.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
  }
  engine::World& world() { return engine::World::Get(); }
  std::filesystem::path dir_;
  std::vector<std::string> j;  // callbacks journal; outlives the objects
};

// Records the callbacks it receives into a shared journal, tagged with its name.
class Probe : public engine::Component {
 public:
  Probe(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(tag) {}
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("update");
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  int updates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};
