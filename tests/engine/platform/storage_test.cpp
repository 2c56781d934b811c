/*
 * Checks that settings and data files survive saving, failed writes and power cuts, and that
 * reading explains what stands in its way. Files go into the fixture's own folder, and many tests
 * compare its complete listing, so a forgotten temporary file shows up. The program's own fsync
 * records each flush while g_synced is set, which lets one test check the order of flushing and
 * renaming. Tests that move the data folder must put it back, as Paths is shared state. Reads that
 * could block for ever run under an alarm. The last test covers the log captures that the others
 * rely on.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/storage.h"
#include "engine/world_fixture.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::Settings;

using StorageTest = WorldTest;

namespace {
// Reads past DataFolder, so a check does not depend on the code it is checking. A file that cannot
// be opened reads as empty.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists one level, links and folders included. As a set it compares equal whatever order the
// directory gives.
std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What one fsync of this test program flushed, and for a folder the names it held then.
struct Synced {
  // The path the descriptor had at the moment of the flush, so a file flushed under its temporary
  // name keeps that name here after the rename.
  fs::path path;
  bool folder = false;
  std::set<std::string> entries;
};
// Null turns recording off. It points at a vector local to a test, so it has to be null again
// before that test returns. There is no lock around it.
std::vector<Synced>* g_synced = nullptr;
}  // namespace

// Every fsync of the test program passes through here on its way to the system, so a test can
// see what was flushed and in which order.
extern "C" int fsync(int fd) {
  if (g_synced) {
    Synced s;
    std::error_code ec;
    // Only the descriptor is passed in; on Linux its link under /proc/self/fd gives the path.
    s.path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    struct stat st {};
    s.folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    // Listed before the flush goes ahead, so the names show whether the rename had already been
    // done.
    if (s.folder) s.entries = Entries(s.path);
    g_synced->push_back(std::move(s));
  }
  // The raw system call is needed: calling fsync by name would enter this function again without
  // end.
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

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
  // The integer stays stored; asking for it as a string neither converts nor fails.
  EXPECT_EQ(Settings::GetString("firsttime", "x"), "x");  // wrong type reads as the default
}

TEST_F(StorageTest, ChangesWithoutSaveAreNotKept) {
  Settings::SetInt("tongyi", 1);
  // Reload replaces the values in memory with what is on disk, and nothing was written there.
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
  // Removing keys changes only memory until Save, so the reload afterwards shows that the emptied
  // state reached the disk.
  ASSERT_TRUE(Settings::Save());
  Settings::Reload();
  EXPECT_FALSE(Settings::HasKey("b"));
}

TEST_F(StorageTest, DamagedSettingsFileStartsFromDefaults) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Reload looks.
  std::ofstream(dir_ / "settings.json") << "{not json";
  engine::Log::Capture log;
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("firsttime", 5), 5);
  EXPECT_TRUE(log.ContainsSubstring("damaged"));
}

TEST_F(StorageTest, DataFolderFiles) {
  EXPECT_FALSE(DataFolder::Exists("PlayerData.xml"));
  EXPECT_FALSE(DataFolder::ReadAllText("PlayerData.xml"));
  // The explicit length keeps the zero byte and what follows; as a C string the text would stop
  // after "abc". The same seven bytes must come back.
  ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", std::string("abc\0def", 7)));
  EXPECT_TRUE(DataFolder::Exists("PlayerData.xml"));
  EXPECT_EQ(*DataFolder::ReadAllText("PlayerData.xml"), std::string("abc\0def", 7));
  EXPECT_EQ(DataFolder::PathOf("PlayerData.xml"), dir_ / "PlayerData.xml");
  EXPECT_TRUE(DataFolder::Delete("PlayerData.xml"));
  EXPECT_FALSE(DataFolder::Exists("PlayerData.xml"));
  // Deleting a file that is already gone gives false.
  EXPECT_FALSE(DataFolder::Delete("PlayerData.xml"));
}

TEST_F(StorageTest, AFailedWriteIsLoggedAndChangesNothingOnDisk) {
  ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", "old profile"));
  // The disk fills up half way through the new file.
  engine::Log::Capture log;
  // Starts as true, so the check below passes only if the write itself reported failure.
  bool written = true;
  {
    // The limit is confined to this block, so only the write runs under it and not the checks that
    // follow. The new text has 11 bytes and cannot fit.
    testsupport::FileSizeLimit full(4);
    ASSERT_TRUE(full.ok());
    written = DataFolder::WriteAllBytes("PlayerData.xml", "new profile");
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(*DataFolder::ReadAllText("PlayerData.xml"), "old profile");
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"PlayerData.xml"})) << "no half file is left";
  EXPECT_TRUE(log.ContainsSubstring("PlayerData.xml"));
  ASSERT_FALSE(log.entries().empty());
  EXPECT_EQ(log.entries().back().level, engine::LogLevel::Error);
}

TEST_F(StorageTest, WritesLeaveNoTemporaryFileBehind) {
  ASSERT_TRUE(DataFolder::WriteAllBytes("a.txt", "1"));
  ASSERT_TRUE(DataFolder::WriteAllBytes("a.txt", "2"));
  // The second write replaced an existing file, and the listing shows that neither write left
  // anything else.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.txt"}));
  EXPECT_EQ(*DataFolder::ReadAllText("a.txt"), "2");
}

TEST_F(StorageTest, EveryWriteHasATemporaryFileOfItsOwn) {
  // What may lie where a fixed temporary name would be: another writer's unfinished file, or
  // a link to some other file.
  fs::path other = dir_ / "other.txt";
  fs::path fixed = dir_ / "PlayerData.xml.tmp";
  // In the second round the usual temporary name is a link to other.txt. Writing through it would
  // change that file, and renaming it would turn the profile into a link; the checks below rule
  // out both.
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "another writer's file");
    // Removes the link or file itself, never a link's target. In the first round there is nothing
    // to remove, which is not an error.
    fs::remove(fixed);
    std::ofstream(other) << "someone else's bytes";
    if (link)
      fs::create_symlink(other, fixed);
    else
      std::ofstream(fixed) << "half of another save";
    ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", "new profile"));
    EXPECT_EQ(ReadAll(other), "someone else's bytes");
    std::error_code ec;
    if (link)
      EXPECT_EQ(fs::read_symlink(fixed, ec), other);
    else
      EXPECT_EQ(ReadAll(fixed), "half of another save");
    EXPECT_FALSE(fs::is_symlink(dir_ / "PlayerData.xml"));
    EXPECT_EQ(*DataFolder::ReadAllText("PlayerData.xml"), "new profile");
    // Exactly these three: the write's own temporary file is gone, and the one that was there
    // before has been left alone.
    EXPECT_EQ(Entries(dir_),
              (std::set<std::string>{"PlayerData.xml", "PlayerData.xml.tmp", "other.txt"}));
  }
}

TEST_F(StorageTest, TheFolderIsSyncedAfterTheRenameSoTheNewFileSurvivesAPowerCut) {
  ASSERT_TRUE(DataFolder::WriteAllBytes("PlayerData.xml", "old profile"));
  std::vector<Synced> synced;
  // Set around a single write and cleared before the first ASSERT can return, so the pointer never
  // outlives the vector. The earlier write is not recorded; it only makes this one a replacement.
  g_synced = &synced;
  bool written = DataFolder::WriteAllBytes("PlayerData.xml", "new profile");
  g_synced = nullptr;
  ASSERT_TRUE(written);
  // Both flushes are needed: the bytes alone do not make the new name last, and front() and back()
  // need a vector that is not empty.
  ASSERT_GE(synced.size(), 2u);
  // First the new file's bytes, then the folder that now names it.
  EXPECT_FALSE(synced.front().folder);
  EXPECT_NE(synced.front().path.filename(), "PlayerData.xml") << "synced before the rename";
  const Synced& last = synced.back();
  EXPECT_TRUE(last.folder);
  // The path from /proc has its links resolved, so the expected one must be resolved too.
  EXPECT_EQ(last.path, fs::canonical(dir_));
  // Only the final name was in the folder when it was flushed, so the rename came first and the
  // temporary name was gone.
  EXPECT_EQ(last.entries, (std::set<std::string>{"PlayerData.xml"}));
}

TEST_F(StorageTest, AFolderLockKeepsASecondHolderOut) {
  std::string error;
  std::unique_ptr<engine::FolderLock> first = engine::FolderLock::Take(dir_, error);
  ASSERT_TRUE(first) << error;
  // Both attempts come from one process, so the lock has to keep out a second holder even there.
  // The error names the process that has it, which here is the test itself.
  std::unique_ptr<engine::FolderLock> second = engine::FolderLock::Take(dir_, error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EXPECT_NE(error.find(std::to_string(::getpid())), std::string::npos) << error;
  // Dropping the object releases the lock; otherwise the next attempt would fail.
  first.reset();
  error.clear();
  EXPECT_TRUE(engine::FolderLock::Take(dir_, error)) << error;
  // Take does not create the folder it is asked to lock.
  EXPECT_FALSE(engine::FolderLock::Take(dir_ / "missing", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(StorageTest, TheFoldersAreMadeOrTheReasonIsGiven) {
  std::string error;
  engine::Paths::dataDir(dir_ / "new" / "deeper");
  EXPECT_TRUE(engine::Paths::CreateFolders(error)) << error;
  EXPECT_TRUE(fs::is_directory(dir_ / "new" / "deeper"));
  std::ofstream(dir_ / "file") << "x";
  // Two ways a path can be blocked: a file stands where the folder should be, or a file stands
  // where one of its parents should be. The message must give the full path and the matching
  // reason.
  for (auto [folder, says] : {std::pair{dir_ / "file", "is a file"},
                              std::pair{dir_ / "file" / "below", "cannot be created"}}) {
    engine::Paths::dataDir(folder);
    error.clear();
    EXPECT_FALSE(engine::Paths::CreateFolders(error));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
  // Back to the fixture's folder, since the last round left the setting on a path that cannot
  // exist.
  engine::Paths::dataDir(dir_);
}

TEST_F(StorageTest, ReadingTellsWhatIsInTheWay) {
  fs::path big = dir_ / "big";
  std::ofstream(big).close();
  // One byte over the limit, the smallest size that has to be refused.
  fs::resize_file(big, engine::kMaxFileBytes + 1);  // sparse: no disk space taken
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::ofstream(dir_ / "small") << "20 quit\n";
  struct Case {
    fs::path path;
    const char* says;  // nullptr: read
  };
  ::alarm(30);  // a read that waits on the FIFO ends the test program instead of hanging it
  // Nobody writes to the FIFO here, so a plain open for reading would wait for ever. The kind of
  // file has to be found out without waiting.
  for (const Case& c : {Case{dir_ / "small", nullptr}, Case{dir_ / "missing", "No such file"},
                        Case{dir_, "is a folder"}, Case{dir_ / "fifo", "is not a regular file"},
                        Case{big, "larger than 16 MiB"}}) {
    SCOPED_TRACE(c.path);
    engine::Log::Capture log;
    engine::FileRead r = engine::ReadWholeFile(c.path);
    EXPECT_EQ(r.text.has_value(), c.says == nullptr);
    if (c.says) {
      EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    // "missing" is set only when nothing is there, so a caller can tell a first run from a file it
    // could not read.
    EXPECT_EQ(r.missing, c.path.filename() == "missing");
    // The game's own files: a missing one is normal, anything else in the way is reported.
    EXPECT_EQ(engine::ReadFileText(c.path).has_value(), c.says == nullptr);
    // True for the folder, the FIFO and the big file. ReadFileText must log those three with path
    // and reason and stay silent about the small and the missing one.
    bool reported = c.says && !r.missing;
    EXPECT_EQ(log.ContainsSubstring(c.path.string() + ": " + r.error), reported);
  }
  ::alarm(0);
}

TEST_F(StorageTest, FilesNamedByTheUserMayBeStreamsUpToTheLimit) {
  ::alarm(30);
  // This device never ends and has no useful size to ask for beforehand, so the limit has to be
  // applied while reading.
  engine::FileRead zero = engine::ReadWholeFile("/dev/zero", engine::ReadFrom::AnyStream);
  EXPECT_FALSE(zero.text);
  EXPECT_NE(zero.error.find("larger than 16 MiB"), std::string::npos) << zero.error;
  // A pipe, as a shell's <(...) gives one.
  fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
  // thread of its own. Closing the descriptor is what tells the reader that the text has ended.
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, "20 quit\n", 8), 8);
    ::close(fd);
  });
  engine::FileRead piped = engine::ReadWholeFile(fifo, engine::ReadFrom::AnyStream);
  // Joined before any check, so the thread has finished with the local path it captured by
  // reference.
  writer.join();
  EXPECT_EQ(piped.text.value_or("none"), "20 quit\n");
  // The wider mode admits pipes and devices, but a folder is still refused.
  EXPECT_NE(engine::ReadWholeFile(dir_, engine::ReadFrom::AnyStream).error.find("is a folder"),
            std::string::npos);
  ::alarm(0);
}

TEST_F(StorageTest, DataDirHoldsBothSettingsAndData) {
  EXPECT_EQ(engine::Paths::configFolder(), dir_);
  EXPECT_EQ(engine::Paths::dataFolder(), dir_);
  // Without the override the data folder is a different one, named after the game. The test only
  // looks at the path and then sets the fixture's folder again.
  engine::Paths::ResetToDefaults();
  EXPECT_NE(engine::Paths::dataFolder(), dir_);
  EXPECT_EQ(engine::Paths::dataFolder().filename(), "arrowduel");
  engine::Paths::dataDir(dir_);
}

// A message logged while two captures are open reaches both, and the outer one goes on recording
// after the inner one has ended. Contains compares the whole message, so "Set" does not match "Set
// win", while ContainsSubstring accepts the part.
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
