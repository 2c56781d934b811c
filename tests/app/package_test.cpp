// The game as a player installs it: the Debian package that CPack makes from this build goes
// into a scratch root with dpkg, starts from its desktop entry (headless) with the content it
// brought, and comes out again leaving nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/sanitizer.h"
#include "support/program.h"

namespace {
namespace fs = std::filesystem;
using testsupport::Outcome;
using testsupport::RunCommand;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value of a key of the desktop entry's main group ("" when missing).
std::string EntryValue(const std::string& entry, const std::string& key) {
  std::istringstream in(entry);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// Width and height of a PNG file, from its header; 0 when it is not one.
std::pair<int, int> PngSize(const fs::path& file) {
  std::string data = ReadAll(file);
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
    return int((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
  };
  return {be32(16), be32(20)};
}

// Every file (not folder) below a root, but dpkg's own records.
std::vector<std::string> FilesOutsideDpkg(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).string();
    if (rel.rfind("var/lib/dpkg", 0) == 0 || e.is_directory()) continue;
    files.push_back(rel);
  }
  return files;
}
}  // namespace

TEST(PackageTest, TheDebianPackageInstallsStartsFromItsDesktopEntryAndUninstallsCleanly) {
  if (ARROWDUEL_ASAN) GTEST_SKIP() << "the package is made from the normal build";
  fs::path build = fs::path(ARROWDUEL_BINARY).parent_path();
  fs::path dir = testsupport::FreshTempDir("package");
  Outcome made = RunCommand("cpack --config " + (build / "CPackConfig.cmake").string() + " -B " +
                            (dir / "pkg").string());
  ASSERT_EQ(made.code, 0) << made.out;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(dir / "pkg"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << made.out;

  // What it needs is what this machine runs the game with.
  Outcome fields = RunCommand("dpkg-deb -f " + deb.string() + " Package Depends Section");
  ASSERT_EQ(fields.code, 0) << fields.out;
  EXPECT_NE(fields.out.find("Package: arrowduel"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Section: games"), std::string::npos) << fields.out;
  std::string depends = fields.out.substr(fields.out.find("Depends:") + 8);
  depends = depends.substr(0, depends.find('\n'));
  for (size_t at = 0; at < depends.size();) {
    size_t end = depends.find(',', at);
    std::string dep = depends.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? depends.size() : end + 1;
    dep = dep.substr(dep.find_first_not_of(' '));
    dep = dep.substr(0, dep.find_first_of(" ("));
    Outcome have = RunCommand("dpkg-query -W -f='${Status}' " + dep);
    EXPECT_NE(have.out.find("install ok installed"), std::string::npos) << dep;
  }

  // Into an empty root of its own, with dpkg's records there (the libraries are the host's).
  fs::path root = dir / "root";
  fs::create_directories(root / "var/lib/dpkg/updates");
  fs::create_directories(root / "var/lib/dpkg/info");
  std::ofstream(root / "var/lib/dpkg/status").close();
  std::string dpkg = "dpkg --root=" + root.string() + " --force-not-root ";
  Outcome installed = RunCommand(dpkg + "--force-depends -i " + deb.string());
  ASSERT_EQ(installed.code, 0) << installed.out;
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/arrowduel/content/catalogue/game.json"));
  for (int size : {48, 128, 256}) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(root / "usr/share/icons/hicolor" / name / "apps/arrowduel.png"),
              std::make_pair(size, size))
        << name;
  }

  // Started as the desktop starts it: the entry's program, which finds the content it brought.
  std::string entry = ReadAll(root / "usr/share/applications/arrowduel.desktop");
  EXPECT_EQ(EntryValue(entry, "Type"), "Application");
  EXPECT_EQ(EntryValue(entry, "Name"), "Arrow Duel");
  EXPECT_EQ(EntryValue(entry, "Icon"), "arrowduel");
  EXPECT_NE(EntryValue(entry, "Categories").find("Game;"), std::string::npos);
  std::string exec = EntryValue(entry, "Exec");
  ASSERT_EQ(exec, "/usr/bin/arrowduel");
  fs::path program = root / exec.substr(1);
  ASSERT_TRUE(fs::is_regular_file(program));
  fs::path trace = dir / "trace.jsonl";
  Outcome ran =
      RunCommand("ARROWDUEL_LOG=info " + program.string() + " --headless --frames 30 --data-dir " +
                 (dir / "data").string() + " --trace " + trace.string());
  EXPECT_EQ(ran.code, 0) << ran.out;
  EXPECT_NE(ran.out.find("Content: " + (root / "usr/share/arrowduel/content").string()),
            std::string::npos)
      << ran.out;
  bool menu = false;
  for (const auto& j : testsupport::ReadTrace(trace))
    menu |= !j.is_discarded() && j.value("event", "") == "scene_started" &&
            j.value("scene", "") == "Menu";
  EXPECT_TRUE(menu) << ReadAll(trace);

  // Out again: nothing of it is left.
  Outcome removed = RunCommand(dpkg + "-r arrowduel");
  ASSERT_EQ(removed.code, 0) << removed.out;
  EXPECT_EQ(FilesOutsideDpkg(root), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(root / "usr")) << "its folders go too";
  fs::remove_all(dir);
}
