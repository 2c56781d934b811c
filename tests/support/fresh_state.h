#pragma once
// The base of the test fixtures: every test starts from the state a fresh program starts in
// and leaves it that way, with a data folder of its own that goes away after it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/program_state.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"

// A new empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(std::string label) {
    std::replace_if(
        label.begin(), label.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; }, '_');
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("arrowduel-" + label + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Empty when the folder could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class FreshStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProgramState::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::make_unique<TempFolder>(info ? info->name() : "test");
    ASSERT_FALSE(folder_->path().empty()) << "no temporary folder";
    dir_ = folder_->path();
    engine::Paths::dataDir(dir_);
  }
  void TearDown() override {
    // Objects go first, while their data folder is still theirs (a manager saves on the way).
    engine::ProgramState::Reset();
    folder_.reset();
  }
  // Runs frames of 1/60 s, as a headless run does.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
  }
  engine::World& world() { return engine::World::Get(); }

  std::filesystem::path dir_;  // the test's data folder (settings and data files)

 private:
  std::unique_ptr<TempFolder> folder_;
};
