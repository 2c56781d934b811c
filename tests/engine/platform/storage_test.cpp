#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/storage.h"
#include "engine/world_fixture.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::Settings;

using StorageTest = WorldTest;

TEST_F(StorageTest, SettingsKeepIntsAndStringsAcrossASaveAndReload) {
  EXPECT_EQ(Settings::GetInt("firsttime", -1), -1);
  EXPECT_EQ(Settings::GetString("Sound", "on"), "on");
  Settings::SetInt("firsttime", 1);
  Settings::SetString("Music", "off");
  ASSERT_TRUE(Settings::Save());
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("firsttime"), 1);
  EXPECT_EQ(Settings::GetString("Music"), "off");
  EXPECT_TRUE(fs::exists(dir_ / "settings.json"));
  EXPECT_EQ(Settings::GetString("firsttime", "x"), "x");  // wrong type reads as the default
}

TEST_F(StorageTest, ChangesWithoutSaveAreNotKept) {
  Settings::SetInt("tongyi", 1);
  Settings::Reload();
  EXPECT_FALSE(Settings::HasKey("tongyi"));
}

TEST_F(StorageTest, DeleteAllAndDeleteKey) {
  Settings::SetInt("a", 1);
  Settings::SetInt("b", 2);
  Settings::DeleteKey("a");
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_TRUE(Settings::HasKey("b"));
  Settings::DeleteAll();
  ASSERT_TRUE(Settings::Save());
  Settings::Reload();
  EXPECT_FALSE(Settings::HasKey("b"));
}

TEST_F(StorageTest, DamagedSettingsFileStartsFromDefaults) {
  std::ofstream(dir_ / "settings.json") << "{not json";
  engine::Log::Capture log;
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("firsttime", 5), 5);
  EXPECT_TRUE(log.ContainsSubstring("damaged"));
}

TEST_F(StorageTest, DataFolderFiles) {
  EXPECT_FALSE(DataFolder::Exists("PlayerData.xml"));
  EXPECT_FALSE(DataFolder::ReadAllText("PlayerData.xml"));
  ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", std::string("abc\0def", 7)));
  EXPECT_TRUE(DataFolder::Exists("PlayerData.xml"));
  EXPECT_EQ(*DataFolder::ReadAllText("PlayerData.xml"), std::string("abc\0def", 7));
  EXPECT_EQ(DataFolder::PathOf("PlayerData.xml"), dir_ / "PlayerData.xml");
  EXPECT_TRUE(DataFolder::Delete("PlayerData.xml"));
  EXPECT_FALSE(DataFolder::Exists("PlayerData.xml"));
  EXPECT_FALSE(DataFolder::Delete("PlayerData.xml"));
}

TEST_F(StorageTest, AFailedWriteIsLoggedAndChangesNothingOnDisk) {
  ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", "old profile"));
  // The temporary file cannot be made: the write must fail without touching the old file.
  fs::create_directories(dir_ / "PlayerData.xml.tmp");
  engine::Log::Capture log;
  EXPECT_FALSE(DataFolder::WriteAllBytes("PlayerData.xml", "new profile"));
  EXPECT_EQ(*DataFolder::ReadAllText("PlayerData.xml"), "old profile");
  EXPECT_TRUE(log.ContainsSubstring("PlayerData.xml"));
  ASSERT_FALSE(log.entries().empty());
  EXPECT_EQ(log.entries().back().level, engine::LogLevel::Error);
}

TEST_F(StorageTest, WritesLeaveNoTemporaryFileBehind) {
  ASSERT_TRUE(DataFolder::WriteAllBytes("a.txt", "1"));
  ASSERT_TRUE(DataFolder::WriteAllBytes("a.txt", "2"));
  EXPECT_FALSE(fs::exists(dir_ / "a.txt.tmp"));
  EXPECT_EQ(*DataFolder::ReadAllText("a.txt"), "2");
}

TEST_F(StorageTest, DataDirHoldsBothSettingsAndData) {
  EXPECT_EQ(engine::Paths::configFolder(), dir_);
  EXPECT_EQ(engine::Paths::dataFolder(), dir_);
  engine::Paths::ResetToDefaults();
  EXPECT_NE(engine::Paths::dataFolder(), dir_);
  EXPECT_EQ(engine::Paths::dataFolder().filename(), "arrowduel");
  engine::Paths::dataDir(dir_);
}

TEST(LogTest, CapturesNestAndRecordEveryLevel) {
  engine::Log::Capture outer;
  {
    engine::Log::Capture inner;
    engine::Log::Debug("Set win");
    EXPECT_TRUE(inner.Contains("Set win"));
  }
  engine::Log::Error("after");
  EXPECT_EQ(outer.Count("Set win"), 1u);
  EXPECT_TRUE(outer.Contains("after"));
  EXPECT_FALSE(outer.Contains("Set"));
  EXPECT_TRUE(outer.ContainsSubstring("Set"));
}
