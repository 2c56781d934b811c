// The profile through the real program: printing it, and the save at the end of a run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "progression/player_data_xml.h"
#include "progression/the_encryption_manager.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {
using testsupport::Outcome;
using testsupport::RunCommand;

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file below a folder with its content, to see that nothing was written.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // The map is sorted by path, so two snapshots compare equal whatever order the folder is walked
  // in. Folders get a marker, so a new empty folder shows up as well.
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    files[e.path().string()] = e.is_regular_file() ? ReadAll(e.path()) : "<dir>";
  return files;
}

// Each test runs the built program as a process of its own on a private data folder, then judges
// it by exit code, output, messages and the files it leaves. The process id and the test name in
// the folder's name keep parallel runs apart.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("arrowduel-program-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since these tests
    // depend on which files exist.
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    data_ = root_ / "data";
  }
  void TearDown() override { fs::remove_all(root_); }
  // The messages go to a file beside data_, not inside it, so they cannot show up in
  // Snapshot(data_).
  Outcome Program(const std::string& args) {
    return RunCommand(std::string(ARROWDUEL_BINARY) + " --data-dir " + data_.string() + " " + args,
                      root_ / "stderr.txt");
  }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the program is started.
  void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path root_, data_;
};
}  // namespace

TEST_F(ProgramTest, PrintProfileShowsTheDecryptedDocument) {
  ThePlayerData p;
  p.iCoin = 31337;
  p.SetItemActive(TheEnumManager::HAT::hat_4, true);
  std::string xml = progression::PlayerDataToXml(p);
  // The test encrypts with its own linked copy of the encryption code, so this passes only if the
  // program uses the same key.
  Write(data_ / "PlayerData.xml", TheEncryptionManager::EncryptData(xml));
  auto before = Snapshot(data_);
  Outcome r = Program("--print-profile");
  EXPECT_EQ(r.code, 0) << r.err;
  // The output has to match byte for byte; one extra line or heading on standard output would fail
  // here.
  EXPECT_EQ(r.out, xml);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Snapshot(data_), before) << "printing writes nothing";
}

TEST_F(ProgramTest, PrintProfileRefusesAMissingOrDamagedFile) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    const char* says;
  };
  // Each row stops at a later stage: finding the file, decoding the Base64, removing the padding.
  // The last text decodes to one whole 16-byte block, so it gets past the length check and fails
  // on its padding.
  for (Case c : {Case{"missing", nullptr, "no save file at"},
                 Case{"plain text", "<ThePlayerData/>", "not Base64"},
                 Case{"wrong key or damage", "AAAAAAAAAAAAAAAAAAAAAA==", "wrong padding"}}) {
    SCOPED_TRACE(c.what);
    // The folder serves all rows, so the file of the row before has to go first, above all for the
    // row that has none.
    fs::remove(data_ / "PlayerData.xml");
    if (c.bytes) Write(data_ / "PlayerData.xml", c.bytes);
    auto before = Snapshot(data_);
    Outcome r = Program("--print-profile");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(data_), before);
  }
  // A folder as the save file cannot be read either.
  fs::remove(data_ / "PlayerData.xml");
  // The path exists now, but as a folder; the program must report it like an absent file and not
  // take existence as enough.
  fs::create_directory(data_ / "PlayerData.xml");
  Outcome r = Program("--print-profile");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no save file"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, AHeadlessRunLoadsTheProfileAndSavesItAtTheEnd) {
  // The data folder is empty, so the save file found afterwards can only come from this run.
  Outcome first = Program("--headless --frames 1");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_TRUE(fs::exists(data_ / "PlayerData.xml"));
  Outcome fresh = Program("--print-profile");
  // The text includes the line break and the indentation between the two elements, which ties the
  // 2 to freeze and not to another support.
  EXPECT_NE(fresh.out.find("<_support>freeze</_support>\n      <iValue>2</iValue>"),
            std::string::npos)
      << "the first frame gives a new profile its supports\n"
      << fresh.out;
  // A profile of few elements: the run's end rewrites it whole, keeping the values.
  std::string sparse = "<ThePlayerData><iCoin>4242</iCoin></ThePlayerData>";
  Write(data_ / "PlayerData.xml", TheEncryptionManager::EncryptData(sparse));
  Outcome run = Program("--headless --frames 5");
  ASSERT_EQ(run.code, 0) << run.err;
  Outcome printed = Program("--print-profile");
  ASSERT_EQ(printed.code, 0) << printed.err;
  // The coins come from the sparse file, while CURRENT_LEVEL was not in it; finding both shows
  // that the file was read and then written out in full.
  EXPECT_NE(printed.out.find("<iCoin>4242</iCoin>"), std::string::npos) << printed.out;
  EXPECT_NE(printed.out.find("<CURRENT_LEVEL>1</CURRENT_LEVEL>"), std::string::npos) << printed.out;
}

TEST_F(ProgramTest, HelpNamesPrintProfile) {
  // Calls the binary directly, because Program would add --data-dir, which help does not need.
  Outcome r = RunCommand(std::string(ARROWDUEL_BINARY) + " --help", root_ / "stderr.txt");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("--print-profile"), std::string::npos);
}

TEST_F(ProgramTest, ConfigureRefusesASaveKeyOfTheWrongLength) {
  // The keys have 5 and 19 characters, one well short and one just a single character too long, so
  // both sides of the limit are tried.
  for (const char* key : {"short", "ArrowDuelSaveKey267"}) {
    Outcome r = RunCommand("cmake -S " + std::string(ARROWDUEL_SOURCE_DIR) + " -B " +
                               (root_ / "build").string() +
                               " -DARROWDUEL_BENCH=OFF -DARROWDUEL_SAVE_KEY=" + key,
                           root_ / "cmake-err.txt");
    EXPECT_NE(r.code, 0) << key;
    EXPECT_NE((r.out + r.err).find("ARROWDUEL_SAVE_KEY must be exactly 18 characters"),
              std::string::npos)
        << key << ": " << r.err;
    // Without this the second key would be configured on top of the first one's build folder.
    fs::remove_all(root_ / "build");
  }
}

TEST_F(ProgramTest, ABadContentFileStopsStartUpWithOneMessage) {
  fs::path content = root_ / "content";
  fs::copy(fs::path(ARROWDUEL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  std::string text = ReadAll(content / "catalogue" / "hats.json");
  size_t at = text.find("\"hat_4\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 7, "\"hat_44\"");
  Write(content / "catalogue" / "hats.json", text);
  Outcome r =
      RunCommand("ARROWDUEL_CONTENT=" + content.string() + " " + std::string(ARROWDUEL_BINARY) +
                     " --headless --frames 2 --data-dir " + data_.string(),
                 root_ / "stderr.txt");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find((content / "catalogue" / "hats.json").string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("entry 5 (hat_44)"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(data_ / "PlayerData.xml")) << "nothing started";
}

// Content that would crash the battle or overflow its sums is refused at the start: an enemy
// that is a level (which would hold itself without end) and numbers beyond their field's
// bounds (1e300 becomes infinity in a float).
TEST_F(ProgramTest, HostileContentIsRefusedAtTheStartWithOneLine) {
  const fs::path source = fs::path(ARROWDUEL_SOURCE_DIR) / "content";
  struct Case {
    const char* what;
    const char* file;
    std::function<void(nlohmann::json&)> change;
    std::string says;  // after the file's path
  };
  auto enemy = [](nlohmann::json& j, int level) -> nlohmann::json& {
    for (auto& l : j["levels"])
      if (l["level"] == level) return l["enemies"][0];
    throw std::runtime_error("no such level");
  };
  const std::vector<Case> cases = {
      {"an enemy that is its own level", "levels/levels.json",
       [&](nlohmann::json& j) { enemy(j, 2)["template"] = "Levels/Level_2"; },
       ": level 2, enemy 1 (Levels/Level_2): \"template\" names a level"},
      {"two levels that hold each other", "levels/levels.json",
       [&](nlohmann::json& j) {
         enemy(j, 2)["template"] = "Levels/Level_3";
         enemy(j, 3)["template"] = "Levels/Level_2";
       },
       ": level 2, enemy 1 (Levels/Level_3): \"template\" names a level"},
      {"a place far beyond the field", "levels/levels.json",
       [&](nlohmann::json& j) { enemy(j, 2)["x"] = 1e300; },
       ": level 2, enemy 1 (Characters/enemy_archer_2/no_move): \"x\" must be a number from "
       "-100 to 100, not 1e+300"},
      {"a support lasting beyond a float", "catalogue/supports.json",
       [](nlohmann::json& j) { j[1]["fProccessTime"] = 1e300; },
       ": entry 2 (freeze): \"fProccessTime\" must be a number from 0 to 3600, not 1e+300"},
      {"a percent that overflows the health", "catalogue/hats.json",
       [](nlohmann::json& j) { j[2]["iConfig_HpExtral"] = 2000000000; },
       ": entry 3 (hat_2): \"iConfig_HpExtral\" must be a whole number from 0 to 1000"},
      {"a coin pack past the coins", "catalogue/coin_packs.json",
       [](nlohmann::json& j) { j[0]["iCoinToAdd"] = 2147483647; },
       ": entry 1 (pack_FreeCoin): \"iCoinToAdd\" must be a whole number from 0 to 100000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path content = root_ / "content";
    fs::remove_all(content);
    fs::remove_all(data_);
    fs::copy(source, content, fs::copy_options::recursive);
    nlohmann::json j = nlohmann::json::parse(ReadAll(content / c.file));
    c.change(j);
    Write(content / c.file, j.dump(1));
    // Level 2 is played, so that without the refusal the battle meets the content.
    Outcome r = RunCommand(
        "ARROWDUEL_CONTENT=" + content.string() + " " + std::string(ARROWDUEL_BINARY) +
            " --headless --scene Gameplay --level 2 --frames 300 --data-dir " + data_.string(),
        root_ / "stderr.txt");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("bad content file: " + (content / c.file).string() + c.says),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(data_ / "PlayerData.xml")) << "nothing started";
  }
}

// What a player finds after a run that met damaged files: nothing of theirs is lost.
TEST_F(ProgramTest, ARunKeepsDamagedFilesAsideAndTheSaveOfADamagedInstall) {
  // Collects the files whose names start with the prefix, with their contents. The rest of a
  // copy's name is not known beforehand, so copies are found this way.
  auto copies = [&](const std::string& prefix) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(data_))
      if (e.path().filename().string().starts_with(prefix))
        out[e.path().filename().string()] = ReadAll(e.path());
    return out;
  };
  // An unreadable save: copied aside, then replaced by a new profile.
  Write(data_ / "settings.json", "{\"firsttime\": 1}");
  const std::string unreadable = "not a profile at all\n";
  Write(data_ / "PlayerData.xml", unreadable);
  Outcome run = Program("--headless --frames 3");
  ASSERT_EQ(run.code, 0) << run.err;
  auto kept = copies("PlayerData.xml.damaged-");
  ASSERT_EQ(kept.size(), 1u) << run.err;
  EXPECT_EQ(kept.begin()->second, unreadable);
  EXPECT_NE(run.err.find("kept a copy as " + (data_ / kept.begin()->first).string()),
            std::string::npos)
      << run.err;
  // Printing succeeds only on a file that decodes and decrypts, which the old text did not.
  Outcome printed = Program("--print-profile");
  EXPECT_EQ(printed.code, 0) << "a new profile was saved over it";

  // A damaged settings file: the player's save stays and the settings are whole again.
  ThePlayerData p;
  p.iCoin = 9090;
  Write(data_ / "PlayerData.xml",
        TheEncryptionManager::EncryptData(progression::PlayerDataToXml(p)));
  Write(data_ / "settings.json", "{\"firsttime\": 1, \"Sound\": ");
  run = Program("--headless --frames 3");
  ASSERT_EQ(run.code, 0) << run.err;
  // A settings file that cannot be read must not count as a first start, since a first start would
  // replace the save holding the 9090 coins.
  EXPECT_NE(run.err.find("not a first start"), std::string::npos) << run.err;
  printed = Program("--print-profile");
  EXPECT_NE(printed.out.find("<iCoin>9090</iCoin>"), std::string::npos) << printed.out;
  EXPECT_EQ(copies("settings.json.damaged-").size(), 1u);
  EXPECT_EQ(copies("settings.json.damaged-").begin()->second, "{\"firsttime\": 1, \"Sound\": ");
  EXPECT_NE(ReadAll(data_ / "settings.json").find("\"firsttime\": 1"), std::string::npos);
  // The settings were rebuilt by the run before, so this one finds a whole file: the count of
  // copies stays at 1 and the word "damaged" does not appear.
  run = Program("--headless --frames 1");
  EXPECT_EQ(copies("settings.json.damaged-").size(), 1u) << "a whole file is not kept again";
  EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
}
