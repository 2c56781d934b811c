// Damaged files are kept beside themselves before anything replaces them, and the settings
// store tells a damaged file from an absent one.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/storage.h"
#include "engine/world_fixture.h"

namespace fs = std::filesystem;
using engine::Settings;
using engine::SettingsFile;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// The copies kept beside a file, by name.
std::vector<fs::path> CopiesOf(const fs::path& file) {
  std::vector<fs::path> out;
  // The iterator throws if the parent folder is not there, so this helper needs the folder but not
  // the file itself. A name counts only when the whole file name stands in front of ".damaged-".
  for (auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().filename().string().starts_with(file.filename().string() + ".damaged-"))
      out.push_back(e.path());
  // Directory order is unspecified; sorting gives callers a stable list.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

using DamagedFilesTest = WorldTest;

TEST_F(DamagedFilesTest, ACopyNamedAfterTheTimeIsKeptBesideTheFile) {
  fs::path file = dir_ / "PlayerData.xml";
  Write(file, "garbage\n");
  // std::tm counts years from 1900 and months from 0, so the fields hold 126 and 2 for March 2026,
  // while the name expected below spells them 2026 and 03.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;  // March
  when.tm_mday = 14;
  when.tm_hour = 9;
  when.tm_min = 30;
  when.tm_sec = 5;
  // With -1 mktime works out for itself whether summer time applies. The moment is 09:30:05 in the
  // machine's own zone, so the expected name holds in any zone as long as KeepAside writes local
  // time.
  when.tm_isdst = -1;
  std::time_t at = std::mktime(&when);
  engine::Log::Capture log;
  auto first = engine::KeepAside(file, at);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, dir_ / "PlayerData.xml.damaged-20260314-093005");
  auto second = engine::KeepAside(file, at);  // the same second: the name is taken
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, dir_ / "PlayerData.xml.damaged-20260314-093005-2");
  EXPECT_EQ(ReadAll(*first), "garbage\n");
  EXPECT_EQ(ReadAll(*second), "garbage\n");
  EXPECT_EQ(ReadAll(file), "garbage\n") << "the file itself stays as it was";
  EXPECT_TRUE(log.entries().empty()) << "the caller says why it kept the copy";

  // Now, by default.
  auto now = engine::KeepAside(file);
  ASSERT_TRUE(now);
  std::smatch m;
  std::string name = now->filename().string();
  ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(PlayerData\.xml\.damaged-(\d{8}-\d{6}))")))
      << name;
}

TEST_F(DamagedFilesTest, NothingToKeepIsSaid) {
  engine::Log::Capture log;
  // Nothing at the path and a folder at the path both give an empty result, but the log is only
  // asked to name the folder.
  EXPECT_FALSE(engine::KeepAside(dir_ / "missing.json"));
  fs::create_directory(dir_ / "folder.json");
  EXPECT_FALSE(engine::KeepAside(dir_ / "folder.json"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.json")) << "a folder is never moved";
  EXPECT_TRUE(log.ContainsSubstring("folder.json"));
  EXPECT_TRUE(CopiesOf(dir_ / "folder.json").empty());
}

TEST_F(DamagedFilesTest, TheSettingsStoreTellsAbsentWholeAndDamagedFiles) {
  // No settings file has been written in this test yet, so the first Reload has to report absent
  // and must not make a copy of nothing.
  Settings::Reload();
  EXPECT_EQ(Settings::fileState(), SettingsFile::absent);
  EXPECT_TRUE(CopiesOf(Settings::filePath()).empty());
  Settings::SetInt("firsttime", 1);
  Settings::SetString("Sound", "off");
  ASSERT_TRUE(Settings::Save());
  Settings::Reload();
  EXPECT_EQ(Settings::fileState(), SettingsFile::ok);
  EXPECT_TRUE(CopiesOf(Settings::filePath()).empty());

  struct Case {
    const char* what;
    std::string bytes;
    const char* sound;  // what "Sound" reads afterwards
  };
  // The first three inputs give no usable object, so "Sound" falls back to the caller's "on". The
  // other four parse as objects with one bad value, and the good "off" beside it has to survive.
  // 1.5 must not be cut to 1, true must not pass for 1, and 99999999999 lies beyond the 2147483647
  // a 32-bit int can hold.
  for (const Case& c : std::vector<Case>{
           {"garbage", "\x01\x02not json at all", "on"},
           {"cut short", "{\"firsttime\": 1, \"Sound\": \"of", "on"},
           {"not an object", "[1, 2, 3]", "on"},
           {"a fraction", "{\"firsttime\": 1.5, \"Sound\": \"off\"}", "off"},
           {"a truth value", "{\"firsttime\": true, \"Sound\": \"off\"}", "off"},
           {"out of range", "{\"firsttime\": 99999999999, \"Sound\": \"off\"}", "off"},
           {"a list", "{\"Sound\": \"off\", \"Music\": [\"off\"]}", "off"},
       }) {
    SCOPED_TRACE(c.what);
    // Copies from the round before would break the count of exactly one below. CopiesOf has
    // finished its list before the first removal, so the folder is not changed while it is being
    // walked.
    for (const fs::path& p : CopiesOf(Settings::filePath())) fs::remove(p);
    Write(Settings::filePath(), c.bytes);
    engine::Log::Capture log;
    Settings::Reload();
    EXPECT_EQ(Settings::fileState(), SettingsFile::damaged);
    EXPECT_EQ(Settings::GetString("Sound", "on"), c.sound) << "what could be read is kept";
    // In the last case "firsttime" is simply not in the file; the bad value there is the list
    // under "Music".
    EXPECT_EQ(Settings::GetInt("firsttime", 7), 7) << "a bad value reads as none";
    auto copies = CopiesOf(Settings::filePath());
    ASSERT_EQ(copies.size(), 1u);
    // The copy has to match the damaged bytes exactly, so it cannot be written from whatever part
    // was parsed.
    EXPECT_EQ(ReadAll(copies[0]), c.bytes);
    EXPECT_TRUE(log.ContainsSubstring("damaged")) << c.what;
    EXPECT_TRUE(log.ContainsSubstring(copies[0].string())) << "the log names the copy";
  }
  // A whole file again is read as whole, and keeps nothing aside.
  for (const fs::path& p : CopiesOf(Settings::filePath())) fs::remove(p);
  // The stored 0 differs from the default 7 asked for below, which shows that a zero in the file
  // is not taken for a missing value.
  Write(Settings::filePath(), "{\"firsttime\": 0, \"Sound\": \"off\"}");
  Settings::Reload();
  EXPECT_EQ(Settings::fileState(), SettingsFile::ok);
  EXPECT_EQ(Settings::GetInt("firsttime", 7), 0);
  EXPECT_TRUE(CopiesOf(Settings::filePath()).empty());
}
