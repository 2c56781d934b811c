// A profile save and load with every list full: the whole file written and read back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/platform/storage.h"
#include "progression/player_data_xml.h"
#include "progression/the_data_manager.h"
#include "progression/the_encryption_manager.h"

using namespace TheEnumManager;

namespace {
// Walks whatever AllValues lists for each enum, so the size of the measured document follows the
// enums.
ThePlayerData FullProfile() {
  ThePlayerData p;
  p.iCampaint_CurrentLevel = 140;
  p.iNightmare_CurrentLevel = 77;
  p.iCampaint_HighScore = 987654;
  p.iCoin = 123456;
  for (WEAPON w : AllValues<WEAPON>()) p.SetItemActive(w, true);
  for (SHIELD s : AllValues<SHIELD>()) p.SetItemActive(s, true);
  for (HAT h : AllValues<HAT>()) p.SetItemActive(h, true);
  for (ARMOR a : AllValues<ARMOR>()) p.SetItemActive(a, true);
  for (SUPPORT s : AllValues<SUPPORT>()) p.SetSupport(s, 99);
  p.WEAPON_IN_USE = WEAPON::weapon_14;
  p.SHIELD_IN_USE = SHIELD::shield_8;
  p.HAT_N_USE = HAT::hat_8;
  p.CURRENT_ARMOR = ARMOR::armor_6;
  return p;
}

// Fixture held on the stack by the save and load benchmarks. The process id keeps parallel runs
// apart, but two Folders alive in one process would share a path, and the first destroyed would
// delete the other's files.
struct Folder {
  Folder()
      : dir(std::filesystem::temp_directory_path() /
            ("arrowduel-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    // Redirected before the manager exists, so nothing it reads or writes from here on touches the
    // user's profile.
    engine::Paths::dataDir(dir);
    engine::World::Get().Clear();
    data = engine::World::Get().CreateObject("TheDataManager")->AddComponent<TheDataManager>();
    data->THE_DATA_PLAYER = FullProfile();
    // Leaves a file on disk for the load benchmark, which never saves in its loop.
    data->SaveDataPlayer();
  }
  // The world goes first, while the path still points at the temporary folder; the folder is
  // deleted last.
  ~Folder() {
    engine::World::Get().Clear();
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  // Belongs to its object in the world, so it must not be used after World::Clear.
  TheDataManager* data;
};

void BM_SaveFullProfile(benchmark::State& state) {
  Folder f;
  for (auto _ : state) benchmark::DoNotOptimize(f.data->SaveDataPlayer());
}
BENCHMARK(BM_SaveFullProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadFullProfile(benchmark::State& state) {
  Folder f;
  for (auto _ : state) {
    // Declared inside the loop, so freeing the loaded profile is timed too.
    auto loaded = f.data->DeserialzerPlayerData();
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFullProfile)->Unit(benchmark::kMicrosecond);

// The same without the disk: document, cipher and Base64 only.
void BM_EncodeFullProfile(benchmark::State& state) {
  ThePlayerData p = FullProfile();
  for (auto _ : state)
    benchmark::DoNotOptimize(TheEncryptionManager::EncryptData(progression::PlayerDataToXml(p)));
}
BENCHMARK(BM_EncodeFullProfile)->Unit(benchmark::kMicrosecond);

void BM_DecodeFullProfile(benchmark::State& state) {
  // Encoded once, outside the timing; the loop pays only for decrypting and parsing.
  std::string text = TheEncryptionManager::EncryptData(progression::PlayerDataToXml(FullProfile()));
  for (auto _ : state) {
    auto parsed = progression::PlayerDataFromXml(*TheEncryptionManager::DecryptData(text));
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_DecodeFullProfile)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
