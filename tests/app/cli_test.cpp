// The program as a player or a tool starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"
#include "support/sanitizer.h"

namespace {
using testsupport::Outcome;

// Runs the program to its end and returns its exit code together with what it printed.
Outcome Start(const std::string& args) { return testsupport::RunProgram(args); }

// Each test names its own folder, so no profile, trace or script from another test can influence
// it.
std::filesystem::path TempDir(const char* name) {
  return testsupport::FreshTempDir(std::string("cli-") + name);
}
}  // namespace

TEST(CliTest, HeadlessRunOfAFixedNumberOfFramesExitsCleanly) {
  auto dir = TempDir("frames");
  auto trace = dir / "trace.jsonl";
  // The data folder is given explicitly so that the run leaves the user's own profile alone.
  Outcome r =
      Start("--headless --frames 120 --data-dir " + dir.string() + " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  auto lines = testsupport::ReadTrace(trace);
  ASSERT_FALSE(lines.empty());
  // The trace holds one JSON value per line. The exit event must be the last of them, so nothing
  // may be traced after it, and its frame count must match the 120 asked for.
  const nlohmann::json& json = lines.back();
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["event"], "exit");
  EXPECT_EQ(json["frames"], 120);
  std::filesystem::remove_all(dir);
}

TEST(CliTest, HelpListsTheOptions) {
  Outcome r = Start("--help");
  EXPECT_EQ(r.code, 0);
  // Just the option names are looked for, so the wording of the help text can change freely.
  for (const char* opt :
       {"--data-dir", "--seed", "--headless", "--frames", "--scene", "--trace", "--renderer"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(CliTest, BadOptionsPrintOneLineAndExitTwo) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c :
       {Case{"--bogus", "unknown option '--bogus'"},
        Case{"--frames ten", "--frames needs a whole number"},
        Case{"--frames -3", "--frames needs a whole number"},
        Case{"--seed", "--seed needs a value"}, Case{"--scene Shop", "--scene must be"},
        Case{"--headless=1", "--headless takes no value"},
        Case{"--renderer opengl", "--renderer must be auto, accelerated or software"},
        Case{"--size 1920", "--size needs a width and a height"},
        Case{"--size 100x100", "--size needs a width and a height"},
        Case{"--size 1920x1080x2", "--size needs a width and a height"}}) {
    Outcome r = Start(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
  }
}

TEST(CliTest, TheSizeOptionSetsThePictureAtStart) {
  auto dir = TempDir("size");
  auto shot = dir / "shot.png";
  Outcome r = Start("--headless --frames 2 --size 1920x1080 --data-dir " + dir.string() +
                    " --screenshot " + shot.string());
  ASSERT_EQ(r.code, 0) << r.out;
  // A PNG's size stands in its header: width and height, big-endian, from byte 16.
  std::ifstream in(shot, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  auto at = [&](int i) {
    return head[i] << 24 | head[i + 1] << 16 | head[i + 2] << 8 | head[i + 3];
  };
  EXPECT_EQ(at(16), 1920);
  EXPECT_EQ(at(20), 1080);
}

TEST(CliTest, UnknownChannelIsRefusedWithOneClearLine) {
  Outcome r = Start("--headless --frames 1 --channel NOKIA");
  // Exit code 2 is the same answer as for a malformed option, so a calling script can treat both
  // alike.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("--channel must be OPPO, VIVO"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(CliTest, ChannelRunTracesItsUnitRegistrations) {
  auto dir = TempDir("channel");
  auto trace = dir / "trace.jsonl";
  Outcome r = Start("--headless --frames 120 --channel VIVO --data-dir " + dir.string() +
                    " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  bool initVideo = false, ready = false;
  for (const auto& j : testsupport::ReadTrace(trace)) {
    // A line that did not parse comes back as a discarded value, and calling value() on something
    // that is not an object throws.
    if (j.is_discarded()) continue;
    if (j.value("event", "") == "java" && j.value("method", "") == "initRewardVideo") {
      initVideo = true;
      // The third argument must be written as a JSON integer; the same digits in quotes would fail
      // here.
      EXPECT_TRUE(j["args"][2].is_number_integer()) << j.dump();
    }
    // Registration alone is not enough: the run must also last long enough for an ad to report
    // that it is ready.
    if (j.value("event", "") == "report" && j.value("method", "") == "onAdReady") ready = true;
  }
  EXPECT_TRUE(initVideo);
  EXPECT_TRUE(ready);
  std::filesystem::remove_all(dir);
}

TEST(CliTest, BadAdSettingsFileIsRefused) {
  auto dir = TempDir("adsettings");
  // A string stands where a number belongs. The error has to name the member, so that whoever
  // edits the file knows which entry to correct.
  std::ofstream(dir / "s.json") << R"({"fillRate":"lots"})";
  Outcome r =
      Start("--headless --frames 1 --channel OPPO --ad-settings " + (dir / "s.json").string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("fillRate"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(CliTest, SandboxAdButtonPlaysARewardedVideoToItsEnd) {
  auto dir = TempDir("video");
  auto trace = dir / "trace.jsonl";
  // The start-up card ("sf") closes as soon as it is up, out of the way of the clicks.
  std::ofstream(dir / "ad.json")
      << R"({"loadTime":0.2,"videoLength":1,"autoClose":true,"closeDelay":0})";
  // A channel's first start asks for the player's consent first.
  std::ofstream(dir / "script.txt") << "20 click TiaoKuanAgree\n40 click AdButtonAd\n";
  Outcome r = Start("--headless --frames 240 --scene Sandbox --channel VIVO --data-dir " +
                    dir.string() + " --ad-settings " + (dir / "ad.json").string() + " --script " +
                    (dir / "script.txt").string() + " --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> seen;
  for (const auto& j : testsupport::ReadTrace(trace)) {
    if (j.is_discarded()) continue;
    std::string m = j.value("method", "");
    if (m == "showRewardVideo" || m == "onAdComplete" || m == "onAdClose") seen.push_back(m);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"onAdClose", "showRewardVideo", "onAdComplete",
                                            "onAdClose"}));
  std::filesystem::remove_all(dir);
}

TEST(CliTest, APlainStartOpensTheMenuAndTheSandboxStaysReachable) {
  auto dir = TempDir("first-scene");
  auto trace = dir / "trace.jsonl";
  auto scenes = [&](const std::string& extra) {
    Outcome r = Start("--headless --frames 5 --data-dir " + dir.string() + " --trace " +
                      trace.string() + extra);
    EXPECT_EQ(r.code, 0) << r.out;
    std::string found;
    for (const auto& json : testsupport::ReadTrace(trace))
      if (!json.is_discarded() && json["event"] == "scene_started") found = json["scene"];
    return found;
  };
  EXPECT_EQ(scenes(""), "Menu");
  EXPECT_EQ(scenes(" --scene Menu"), "Menu");
  EXPECT_EQ(scenes(" --scene Sandbox"), "Sandbox");
  std::filesystem::remove_all(dir);
}

namespace {
using namespace std::chrono_literals;

// A file that is missing or cannot be opened reads as an empty string, so callers can poll for a
// trace that does not exist yet.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts newline characters, so a last line without one is not counted.
size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Until the first scene is built the run may still be starting; answers whether it got there.
bool WaitForTheFirstScene(const std::filesystem::path& trace) {
  // At most 600 tries 50 ms apart, about 30 seconds. The whole trace is read again each time
  // because the other process is still adding to it.
  for (int i = 0; i < 600; ++i) {
    if (ReadAll(trace).find("scene_started") != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A file that reads on and on (a device): a memory limit keeps the old way of reading it
// from eating the machine. Sanitizer builds reserve too much address space for one.
std::string Bounded(const std::string& args) {
#if ARROWDUEL_ASAN
  const char* limit = "";
#else
  const char* limit = "ulimit -v 3000000; ";
#endif
  return limit + std::string("timeout 60 ") + ARROWDUEL_BINARY + " " + args;
}
}  // namespace

TEST(CliTest, ADataFolderThatCannotBeUsedStopsTheRunWithOneLine) {
  auto dir = TempDir("bad-data-dir");
  std::ofstream(dir / "file") << "not a folder";
  struct Case {
    std::filesystem::path dataDir;
    const char* says;
  };
  // The first path exists but is a file; the second lies beneath that file, so no folder can be
  // made there. The two need different messages, and each must contain the path as it was given.
  for (const Case& c :
       {Case{dir / "file", "is a file"}, Case{dir / "file" / "below", "cannot be created"}}) {
    Outcome r = Start("--headless --frames 5 --data-dir " + c.dataDir.string());
    EXPECT_EQ(r.code, 2) << c.dataDir;
    EXPECT_NE(r.out.find(c.dataDir.string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // One line in total means that the run stopped at this error and did not go on to print
    // others.
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
  }
  std::filesystem::remove_all(dir);
}

TEST(CliTest, FilesNamedOnTheCommandLineAreCheckedBeforeTheRun) {
  auto dir = TempDir("cli-files");
  auto data = dir / "data";
  // A regular file one byte over the limit, without taking the disk space.
  std::filesystem::path big = dir / "big.txt";
  std::ofstream(big).close();
  // The limit is 16 << 20 = 16777216 bytes and the file gets 16777217, the smallest size that must
  // be refused.
  std::filesystem::resize_file(big, (16u << 20) + 1);
  struct Case {
    std::string args;
    const char* says;
  };
  // Inputs and outputs are both covered. /dev/zero and /dev/full never reach an end and have no
  // useful size to ask for beforehand, so the limit has to hold while reading. The screenshot and
  // trace cases name a folder or a path whose parent does not exist, which must come to light at
  // the start rather than when the file is finally written.
  for (const Case& c : {
           Case{"--script " + dir.string(), "is a folder"},
           Case{"--script " + big.string(), "larger than 16 MiB"},
           Case{"--script /dev/zero", "larger than 16 MiB"},
           Case{"--channel OPPO --ad-settings /dev/full", "larger than 16 MiB"},
           Case{"--channel OPPO --ad-settings " + dir.string(), "is a folder"},
           Case{"--screenshot " + (dir / "missing" / "shot.png").string(), "screenshot"},
           Case{"--screenshot " + dir.string(), "screenshot"},
           Case{"--trace " + (dir / "missing" / "trace.jsonl").string(), "trace file"},
           Case{"--trace " + dir.string(), "trace file"},
       }) {
    // Adds the arguments to any failure below, since all cases share the same checks.
    SCOPED_TRACE(c.args);
    Outcome r = testsupport::RunCommand(
        Bounded("--headless --frames 30 --data-dir " + data.string() + " " + c.args));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
    // Refused before anything ran: no profile was made.
    EXPECT_FALSE(std::filesystem::exists(data / "PlayerData.xml"));
  }
  // A missing parent folder is reported, not created on the user's behalf.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

TEST(CliTest, AHeadlessRunEndsOnSigintAndSigtermAndSavesAsOnQuit) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
    auto dir = TempDir("signal");
    auto trace = dir / "trace.jsonl";
    auto save = dir / "PlayerData.xml";
    // No frame count is given, so nothing but the signal ends this run.
    testsupport::BackgroundProgram game(
        "--headless --data-dir " + dir.string() + " --trace " + trace.string(), dir / "log.txt");
    ASSERT_TRUE(game.started());
    // A signal sent earlier could arrive before the program is ready to handle it, and before
    // there is a profile to look at.
    ASSERT_TRUE(WaitForTheFirstScene(trace)) << ReadAll(dir / "log.txt");
    // The start wrote a new profile; the one seen after the signal comes from the quit.
    ASSERT_TRUE(std::filesystem::exists(save));
    // With the file from the start gone, finding it again later can only mean that the quit saved
    // it.
    std::filesystem::remove(save);
    game.Signal(sig);
    // Empty if the program is still running after 20 seconds.
    std::optional<int> code = game.WaitExit(20s);
    ASSERT_TRUE(code.has_value()) << "still running after the signal";
    // Code 0 shows that the signal was handled and led to a normal quit; a process killed by it
    // would not report 0.
    EXPECT_EQ(*code, 0) << ReadAll(dir / "log.txt");
    EXPECT_TRUE(std::filesystem::exists(save));
    auto lines = testsupport::ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().value("event", ""), "exit") << lines.back().dump();
    // Reading the profile back shows that the file written on quit can be loaded, not merely that
    // it exists.
    Outcome printed = Start("--print-profile --data-dir " + dir.string());
    EXPECT_EQ(printed.code, 0) << printed.out;
    std::filesystem::remove_all(dir);
  }
}

TEST(CliTest, OneGameAtATimeOnADataFolder) {
  auto dir = TempDir("lock");
  auto trace = dir / "trace.jsonl";
  // One frame is enough, because the lock decides at the start whether the run may go ahead.
  std::string second = "--headless --frames 1 --data-dir " + dir.string();
  {
    testsupport::BackgroundProgram first(
        "--headless --data-dir " + dir.string() + " --trace " + trace.string(), dir / "log.txt");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitForTheFirstScene(trace)) << ReadAll(dir / "log.txt");
    // Taken while the first game is running, to compare after the refused start.
    std::string before = ReadAll(dir / "PlayerData.xml");

    // This run gets the first game's trace path on purpose. It must find the folder in use before
    // it opens the trace, or it would wipe the events already written there.
    Outcome refused = Start(second + " --trace " + trace.string());
    EXPECT_EQ(refused.code, 2) << refused.out;
    EXPECT_NE(refused.out.find("in use"), std::string::npos) << refused.out;
    EXPECT_EQ(Lines(refused.out), 1u) << refused.out;
    // The refused run must not have written a profile over the one in use.
    EXPECT_EQ(ReadAll(dir / "PlayerData.xml"), before);
    EXPECT_NE(ReadAll(trace).find("scene_started"), std::string::npos)
        << "the refused run left the first one's trace alone";

    // Printing the profile only reads, so it needs no lock.
    Outcome printed = Start("--print-profile --data-dir " + dir.string());
    EXPECT_EQ(printed.code, 0) << printed.out;
    EXPECT_NE(printed.out.find("<ThePlayerData"), std::string::npos) << printed.out;

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitExit(20s).has_value());
  }
  // The same command that was refused above now succeeds, so the refusal came from the running
  // game and not from the folder.
  Outcome after = Start(second);
  EXPECT_EQ(after.code, 0) << "the lock ends with the game: " << after.out;

  // A crashed game holds nothing either.
  {
    // The trace from the first game already contains scene_started. Left in place, it would end
    // the wait below before this game had started.
    std::filesystem::remove(trace);
    testsupport::BackgroundProgram crashed(
        "--headless --data-dir " + dir.string() + " --trace " + trace.string(), dir / "log.txt");
    ASSERT_TRUE(WaitForTheFirstScene(trace)) << ReadAll(dir / "log.txt");
    // SIGKILL can't be caught, so the game gets no chance to clean up. The next start must succeed
    // even so, which means the lock may not depend on an orderly exit.
    crashed.Signal(SIGKILL);
    ASSERT_TRUE(crashed.WaitExit(20s).has_value());
  }
  Outcome afterCrash = Start(second);
  EXPECT_EQ(afterCrash.code, 0) << afterCrash.out;
  std::filesystem::remove_all(dir);
}

TEST(CliTest, AFifoOrAFolderWhereTheSaveOrSettingsShouldBeIsReportedNotWaitedOn) {
  struct Case {
    const char* file;
    bool fifo;
  };
  // Both files are tried in both forms. Opening a FIFO for reading normally blocks until someone
  // writes to it, and here nobody does; a folder can be opened but not read as a file.
  for (const Case& c : {Case{"PlayerData.xml", true}, Case{"settings.json", true},
                        Case{"PlayerData.xml", false}, Case{"settings.json", false}}) {
    SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder"));
    auto dir = TempDir("fifo");
    // Not a first start, so the save is read rather than deleted.
    std::ofstream(dir / "settings.json") << R"({"firsttime": 1})";
    // Clears the way for the FIFO or folder. For settings.json this removes the file just written;
    // for PlayerData.xml there is nothing to remove, which is not an error.
    std::filesystem::remove(dir / c.file);
    if (c.fifo)
      ASSERT_EQ(::mkfifo((dir / c.file).c_str(), 0600), 0);
    else
      std::filesystem::create_directory(dir / c.file);
    // The time limit is what turns a run that waits on the FIFO into a failure instead of a stuck
    // test.
    Outcome r = testsupport::RunCommand("timeout 30 " + std::string(ARROWDUEL_BINARY) +
                                        " --headless --frames 3 --data-dir " + dir.string());
    // 124 is the exit code timeout gives when it had to stop the command. Other codes are
    // accepted, since the test asks just for a report and no waiting.
    EXPECT_NE(r.code, 124) << "waited on " << c.file;
    // The message must give the full path and then the reason, so that it is clear which of the
    // two files is meant.
    EXPECT_NE(r.out.find((dir / c.file).string() + ": " +
                         (c.fifo ? "is not a regular file" : "is a folder")),
              std::string::npos)
        << r.out;
    std::filesystem::remove_all(dir);
  }
}

// A value or a script line from outside cannot steer the terminal that shows its error line.
TEST(CliTest, ErrorLinesShowControlBytesEscaped) {
  auto dir = TempDir("escaped");
  std::ofstream(dir / "script.txt") << "10 key \x1b[2J\x1b[31mRed\n";
  std::ofstream(dir / "a\x1b[1mfile") << "not a folder";
  struct Case {
    std::string args;
    const char* shows;
  };
  for (const Case& c : {
           Case{"--scene '\x1b]0;owned\x07'", "'\\x1b]0;owned\\x07'"},
           Case{"'--\x1b[2Jbogus'", "'--\\x1b[2Jbogus'"},
           Case{"--frames '1\r2'", "'1\\x0d2'"},
           Case{"--channel '\xc2\x9b"
                "31m'",
                "'\\xc2\\x9b31m'"},  // the one-byte CSI of C1
           Case{"--headless --frames 1 --script " + (dir / "script.txt").string(),
                "unknown key '\\x1b[2J\\x1b[31mRed'"},
           Case{"--headless --frames 1 --data-dir '" + (dir / "a\x1b[1mfile").string() + "'",
                "a\\x1b[1mfile' is a file"},
       }) {
    SCOPED_TRACE(c.shows);
    Outcome r = Start(c.args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
    for (char ch : r.out)
      EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch) << ": " << r.out;
    EXPECT_EQ(r.out.find("\x7f"), std::string::npos);
  }
  // Text that only looks unusual stays as it is.
  Outcome chinese = Start("--scene '关卡'");
  EXPECT_NE(chinese.out.find("got '关卡'"), std::string::npos) << chinese.out;
  std::filesystem::remove_all(dir);
}

// A save killed half way leaves its temporary file behind: the next game on the folder, once it
// holds the lock, removes those of its own files and nothing else.
TEST(CliTest, TheNextStartRemovesTheTemporaryFilesOfAKilledSave) {
  auto dir = TempDir("leftovers");
  auto trace = dir / "trace.jsonl";
  const std::vector<std::string> ours = {"PlayerData.xml.tmp-Ab12Cd", "settings.json.tmp-ZZ9zz9"};
  const std::vector<std::string> others = {"PlayerData.xml.tmp-short", "notes.txt.tmp-Ab12Cd",
                                           "PlayerData.xml.tmp-Ab12Cd.bak", "tmp-Ab12Cd",
                                           "PlayerData.xml.tmp-Ab_2Cd"};
  auto make = [&] {
    for (const auto& name : ours) std::ofstream(dir / name) << "half a save";
    for (const auto& name : others) std::ofstream(dir / name) << "someone else's";
  };
  make();
  std::filesystem::create_directory(dir / "PlayerData.xml.tmp-Folder");
  std::ofstream(dir / "outside") << "not in the folder";
  std::filesystem::create_symlink(dir / "outside", dir / "PlayerData.xml.tmp-Linked");
  {
    // While a game holds the folder, a refused start touches nothing of it.
    testsupport::BackgroundProgram first(
        "--headless --data-dir " + dir.string() + " --trace " + trace.string(), dir / "log.txt");
    ASSERT_TRUE(WaitForTheFirstScene(trace)) << ReadAll(dir / "log.txt");
    make();
    Outcome refused = Start("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(refused.code, 2) << refused.out;
    for (const auto& name : ours) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    first.Signal(SIGKILL);
    ASSERT_TRUE(first.WaitExit(20s).has_value());
  }
  Outcome next = Start("--headless --frames 1 --data-dir " + dir.string());
  EXPECT_EQ(next.code, 0) << next.out;
  for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_EQ(ReadAll(dir / name), "someone else's") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "PlayerData.xml.tmp-Folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "PlayerData.xml.tmp-Linked"));
  EXPECT_EQ(ReadAll(dir / "outside"), "not in the folder");
  std::filesystem::remove_all(dir);
}

// A trace or a screenshot that cannot be written in full is said, not taken for done.
TEST(CliTest, AnOutputFileWhoseWritingFailsIsReportedWithOneLine) {
  auto dir = TempDir("full");
  for (const char* option : {"--trace", "--screenshot"}) {
    SCOPED_TRACE(option);
    Outcome r = Start(std::string("--headless --frames 30 --data-dir ") + dir.string() + " " +
                      option + " /dev/full");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("'/dev/full': No space left on device"), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
  }
  std::filesystem::remove_all(dir);
}

// An output file of the run never overwrites a file that the run reads or keeps, however
// its path is spelled.
TEST(CliTest, AnOutputFileNamingAFileTheRunReadsOrKeepsIsRefused) {
  auto dir = TempDir("same-file");
  auto data = dir / "data";
  const std::string script = "10 press 500 450\n";
  const std::string adSettings = R"({"fillRate":1})";
  std::ofstream(dir / "script.txt") << script;
  std::ofstream(dir / "ad.json") << adSettings;
  std::filesystem::create_symlink(dir / "script.txt", dir / "script-link");
  std::filesystem::create_hard_link(dir / "script.txt", dir / "script-hard");
  ASSERT_EQ(Start("--headless --frames 1 --data-dir " + data.string()).code, 0);
  const std::string save = ReadAll(data / "PlayerData.xml");
  const std::string settings = ReadAll(data / "settings.json");
  ASSERT_FALSE(save.empty());
  const std::string s = (dir / "script.txt").string(), run = " --script " + s;
  struct Case {
    std::string args;
    std::string says;
  };
  for (const Case& c : {
           Case{run + " --trace " + s, "--trace '" + s + "' is the --script file"},
           Case{run + " --trace " + (dir / "data" / ".." / "script.txt").string(),
                "is the --script file"},
           Case{run + " --trace " + (dir / "script-link").string(), "is the --script file"},
           Case{run + " --trace " + (dir / "script-hard").string(), "is the --script file"},
           Case{run + " --screenshot " + s, "--screenshot '" + s + "' is the --script file"},
           Case{" --channel OPPO --ad-settings " + (dir / "ad.json").string() + " --trace " +
                    (dir / "ad.json").string(),
                "is the --ad-settings file"},
           Case{" --trace " + (data / "PlayerData.xml").string(), "is the save file"},
           Case{" --screenshot " + (data / "PlayerData.xml").string(), "is the save file"},
           Case{" --trace " + (data / "settings.json").string(), "is the settings file"},
           Case{" --trace " + (dir / "out").string() + " --screenshot " + (dir / "out").string(),
                "is the --trace file"},
       }) {
    SCOPED_TRACE(c.args);
    Outcome r = Start("--headless --frames 5 --data-dir " + data.string() + c.args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
    EXPECT_EQ(ReadAll(dir / "script.txt"), script);
    EXPECT_EQ(ReadAll(dir / "ad.json"), adSettings);
    EXPECT_EQ(ReadAll(data / "PlayerData.xml"), save);
    EXPECT_EQ(ReadAll(data / "settings.json"), settings);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
  // A file of the same name elsewhere is another file.
  Outcome fine = Start("--headless --frames 5 --data-dir " + data.string() + run + " --trace " +
                       (data / "script.txt").string());
  EXPECT_EQ(fine.code, 0) << fine.out;
  std::filesystem::remove_all(dir);
}
