// The real program in a real window: an X server of its own (Xvfb), the mouse driven by
// xdotool, the result read from the trace and the screenshot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/screenshot.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string Which(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path p = fs::path(dirs.substr(start, end - start)) / tool;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
    start = end + 1;
  }
  return "";
}

// Starts a program with arguments and extra environment; answers its pid or -1. With a
// passFd, that descriptor of ours becomes the program's descriptor 3.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& log, int passFd = -1) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStore;
  // The given variables replace the inherited ones of the same name.
  auto named = [&](const std::string& var) {
    std::string key = var.substr(0, var.find('=') + 1);
    for (auto& e : env)
      if (e.rfind(key, 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!named(*e)) envStore.emplace_back(*e);
  for (auto& e : env) envStore.push_back(e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&fa, passFd, 3);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Runs a tool to the end; answers its exit code.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& log) {
  pid_t pid = Spawn(argv, env, log);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitExit(pid_t pid, std::chrono::milliseconds limit, int* code = nullptr) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Xvfb {
 public:
  // Xvfb picks a free display itself and tells us its number. It never resets: by default an
  // X server starts afresh when its last client leaves, and a probe (xprop) leaving before
  // the window manager joined made the manager's connection fail.
  bool Start(const std::string& binary, const fs::path& log, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ =
        Spawn({binary, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              {}, log, fds[1]);
    ::close(fds[1]);
    std::string number;
    struct pollfd p {
      fds[0], POLLIN, 0
    };
    while (pid_ > 0 && ::poll(&p, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!WaitExit(pid_, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
}  // namespace

// The window manager the tests run under, when ARROWDUEL_TEST_WINDOW_MANAGER names one
// (ctest runs the window tests once without and once under openbox): started on the test's
// own X server, ready once it has announced itself on the root window.
class WindowManager {
 public:
  bool Start(const std::string& name, const std::vector<std::string>& env, const fs::path& log,
             const fs::path& dir) {
    std::string binary = Which(name);
    std::string xprop = Which("xprop");
    if (binary.empty() || xprop.empty()) return false;
    pid_ = Spawn({binary}, env, log);
    // A busy machine (a whole test run beside other builds) can take many seconds to start it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
      RunTool({xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}, env, dir / "wm-check.txt");
      if (ReadAll(dir / "wm-check.txt").find("window id") != std::string::npos) return true;
      fs::remove(dir / "wm-check.txt");
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;  // it ended by itself: its log says why
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!WaitExit(pid_, std::chrono::seconds(5))) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

// Each test: its own X server (1600 x 900), under a window manager when the run asks for one,
// a data folder, and the game in the Sandbox.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = Which("Xvfb");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    xdotool_ = Which("xdotool");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is missing (scripts/setup installs it)";
    dir_ = fs::temp_directory_path() /
           ("arrowduel-window-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = dir_ / "log.txt";
    ASSERT_TRUE(server_.Start(xvfb_, log_, "1600x900x24")) << ReadAll(log_);
    env_ = {"DISPLAY=" + server_.display(), "SDL_AUDIODRIVER=dummy"};
    if (const char* wm = std::getenv("ARROWDUEL_TEST_WINDOW_MANAGER"); wm && *wm) {
      underWm_ = true;
      ASSERT_TRUE(wm_.Start(wm, env_, log_, dir_))
          << wm << " did not start (scripts/setup installs openbox): " << ReadAll(log_);
    }
    // In a sanitizer build the desktop's own libraries (the session bus, the GL driver) keep
    // a few bytes to the end; the headless runs check our code for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env_.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                   "detect_leaks=0");
    // A window that loses focus to nothing in particular must not pause these runs.
    engine::Paths::dataDir(dir_);
    engine::Platform::pauseOnFocusLoss(false);
    ASSERT_TRUE(engine::Settings::Save());
    engine::Paths::ResetToDefaults();
  }
  void TearDown() override {
    if (game_ > 0) Stop();
    fs::remove_all(dir_);
  }

  // Starts the game and waits for the scene's first frame; answers the window id.
  std::string Start(const std::string& scene = "Sandbox", std::vector<std::string> extra = {}) {
    trace_ = dir_ / "trace.jsonl";
    shot_ = dir_ / "window.png";
    std::vector<std::string> argv{ARROWDUEL_BINARY, "--scene",  scene,           "--data-dir",
                                  dir_.string(),    "--trace",  trace_.string(), "--screenshot",
                                  shot_.string(),   "--frames", "3600"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    game_ = Spawn(argv, env_, log_);
    if (game_ <= 0) return "";
    if (RunTool({xdotool_, "search", "--sync", "--onlyvisible", "--name", "Arrow Duel"}, env_,
                dir_ / "window-id.txt") != 0)
      return "";
    std::string id = ReadAll(dir_ / "window-id.txt");
    id = id.substr(0, id.find('\n'));
    // The window shows before the scene is built.
    for (int i = 0; i < 300 && ReadAll(trace_).find("scene_started") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return id;
  }
  int Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool_);
    return RunTool(args, env_, log_);
  }
  // Frame-time lines in the trace so far: one a second while frames are drawn.
  int FrameLines() {
    const std::string trace = ReadAll(trace_);
    int n = 0;
    for (size_t at = trace.find("\"frames\""); at != std::string::npos;
         at = trace.find("\"frames\"", at + 1))
      ++n;
    return n;
  }
  // Waits until the game has drawn for two more seconds (at most fifteen: the machine may be
  // busy), so keys sent before are surely handled and drawn.
  bool WaitForFramesAfter(int lines) {
    for (int i = 0; i < 300 && FrameLines() < lines + 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return FrameLines() >= lines + 2;
  }
  // Closes the window as the desktop does; answers the exit code.
  int Stop() {
    ::kill(game_, SIGTERM);  // SDL turns it into a quit: the program ends normally
    int code = -1;
    if (!WaitExit(game_, std::chrono::seconds(10), &code)) {
      ::kill(game_, SIGKILL);
      ::waitpid(game_, nullptr, 0);
    }
    game_ = -1;
    return code;
  }
  // The last frame as 0xRRGGBB pixels; empty when there is none.
  std::vector<uint32_t> Shot(int& w, int& h) {
    std::vector<uint32_t> px;
    w = h = 0;
    std::optional<engine::Bitmap> img = engine::LoadPng(shot_);
    if (!img) return px;
    w = img->width();
    h = img->height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(img->At(x, y) & 0xffffff);
    return px;
  }

  std::string xvfb_, xdotool_;
  fs::path dir_, log_, trace_, shot_;
  Xvfb server_;
  WindowManager wm_;  // after the server: it goes first
  bool underWm_ = false;
  std::vector<std::string> env_;
  pid_t game_ = -1;
};

TEST_F(WindowTest, DragAndReleaseInARealWindowSticksAnArrowInTheTarget) {
  std::string id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  std::vector<std::string> drag{"mousemove", "--window",  id,  "500",   "450", "sleep",
                                "0.2",       "mousedown", "1", "sleep", "0.2"};
  for (int i = 1; i <= 10; ++i) {
    drag.insert(drag.end(), {"mousemove", "--window", id, std::to_string(500 + 207 * i / 10),
                             std::to_string(450 - 117 * i / 10), "sleep", "0.05"});
  }
  drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
  ASSERT_EQ(Xdo(drag), 0) << ReadAll(log_);

  // The arrow flies for well under a second. A machine too busy to show the first frames in
  // time gets the drag again after five seconds without a shot.
  bool stuck = false, shotFired = false;
  for (int i = 0; i < 150 && !stuck; ++i) {
    if (!shotFired && i % 50 == 49) {
      ASSERT_EQ(Xdo(drag), 0) << ReadAll(log_);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) continue;
      shotFired |= e["event"] == "arrow_shot";
      stuck |= e["event"] == "arrow_stuck" && e["target"] == "Target";
    }
  }
  EXPECT_EQ(Stop(), 0) << ReadAll(log_);
  EXPECT_TRUE(shotFired) << ReadAll(log_);
  EXPECT_TRUE(stuck) << ReadAll(trace_);

  int w, h;
  auto px = Shot(w, h);
  ASSERT_FALSE(px.empty()) << ReadAll(log_);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::set<uint32_t> colours(px.begin(), px.end());
  EXPECT_GT(colours.size(), 200u);  // the scene, not a flat colour
}

// Clicking into a window that has lost the focus: the focus and the press reach the game as one
// burst, focus first. The press still aims (SDL would drop a
// click that comes within a moment of the focus, and on a slow frame "a moment" is the frame).
TEST_F(WindowTest, APressThatBringsTheFocusStillShoots) {
  std::string id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  auto shots = [&] {
    int n = 0;
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);)
      n += line.find("\"arrow_shot\"") != std::string::npos;
    return n;
  };
  ASSERT_EQ(
      RunTool({xdotool_, "search", "--maxdepth", "0", "--name", ".*"}, env_, dir_ / "root-id.txt"),
      0);
  std::string root = ReadAll(dir_ / "root-id.txt");
  root = root.substr(0, root.find('\n'));
  constexpr int kTries = 3;
  for (int i = 0; i < kTries; ++i) {
    // The focus away to the screen, then back to the window with the drag at once.
    ASSERT_EQ(Xdo({"windowfocus", root, "sleep", "0.5", "windowfocus", id,  "mousemove",
                   "--window",    id,   "500",   "450", "mousedown",   "1", "mousemove",
                   "--window",    id,   "707",   "333", "mouseup",     "1"}),
              0);
    for (int w = 0; w < 100 && shots() < i + 1; ++w)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the bow's reload
  }
  EXPECT_EQ(Stop(), 0);
  EXPECT_EQ(shots(), kTries) << ReadAll(trace_);
}

namespace {
// A window's place on the X server's screen, as xwininfo tells it.
struct Placement {
  int x = -1, y = -1, w = -1, h = -1;
  bool operator==(const Placement&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << p.w << "x" << p.h << " at " << p.x << "," << p.y;
}

Placement ParsePlacement(const std::string& info) {
  Placement p;
  auto number = [&](const char* label) {
    size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(label));
  };
  p.x = number("Absolute upper-left X:");
  p.y = number("Absolute upper-left Y:");
  p.w = number("Width:");
  p.h = number("Height:");
  return p;
}

// What the X server's screen shows (an xwd dump of the root window, 32 bits a pixel), as
// 0xRRGGBB pixels; empty when the dump is not one.
std::vector<uint32_t> ReadXwd(const fs::path& file, int& w, int& h) {
  std::string data = ReadAll(file);
  w = h = 0;
  auto card = [&](size_t i) {
    if (data.size() < (i + 1) * 4) return 0u;
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + i * 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  };
  uint32_t headerSize = card(0), bitsPerPixel = card(11), bytesPerLine = card(12);
  uint32_t colours = card(19), byteOrder = card(7);
  w = int(card(4));
  h = int(card(5));
  size_t start = size_t(headerSize) + size_t(colours) * 12;
  if (bitsPerPixel != 32 || w <= 0 || h <= 0 || data.size() < start + size_t(bytesPerLine) * h)
    return {};
  std::vector<uint32_t> px;
  px.reserve(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* b =
          reinterpret_cast<const unsigned char*>(data.data() + start + y * bytesPerLine + x * 4);
      uint32_t v = byteOrder == 0 ? (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0]
                                  : (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
      px.push_back(v);
    }
  return px;
}

// The share of sample points where two pictures of one size show nearly the same colour.
double Alike(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0.0;
  size_t same = 0, n = 0;
  for (size_t i = 0; i < a.size(); i += 97, ++n) {
    int d = 0;
    for (int shift : {16, 8, 0})
      d += std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
    same += d <= 48;
  }
  return double(same) / double(n);
}
}  // namespace

// Full screen is what the player sees: the window covers the X server's whole screen and the
// screen shows the game's whole picture (not its top-left corner in the old window), with or
// without a window manager; and the window comes back to its place and size.
TEST_F(WindowTest, F11AndAltEnterToggleFullScreen) {
  auto placement = [&](const std::string& id) {
    RunTool({Which("xwininfo"), "-id", id}, env_, dir_ / "placement.txt");
    Placement p = ParsePlacement(ReadAll(dir_ / "placement.txt"));
    fs::remove(dir_ / "placement.txt");
    return p;
  };
  std::string id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  Placement windowed = placement(id);
  EXPECT_EQ(windowed.w, 1280);
  EXPECT_EQ(windowed.h, 720);
  int lines = FrameLines();
  ASSERT_EQ(Xdo({"key", "--window", id, "F11"}), 0);
  EXPECT_TRUE(WaitForFramesAfter(lines));
  EXPECT_EQ(placement(id), (Placement{0, 0, 1600, 900}));
  fs::path screen = dir_ / "screen.xwd";
  ASSERT_EQ(
      RunTool({"/bin/sh", "-c", "exec xwd -root -silent > '" + screen.string() + "'"}, env_, log_),
      0)
      << "xwd is missing (scripts/setup installs x11-apps)";
  EXPECT_EQ(Stop(), 0);
  int w, h, sw, sh;
  auto picture = Shot(w, h);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(w, 1600);  // the whole screen
  EXPECT_EQ(h, 900);
  auto shown = ReadXwd(screen, sw, sh);
  ASSERT_EQ(sw, 1600);
  ASSERT_EQ(sh, 900);
  EXPECT_GT(Alike(shown, picture), 0.85) << "the screen does not show the game's picture";

  id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  ASSERT_EQ(
      Xdo({"key", "--window", id, "F11", "sleep", "0.8", "key", "--window", id, "alt+Return"}), 0);
  lines = FrameLines();
  EXPECT_TRUE(WaitForFramesAfter(lines));
  EXPECT_EQ(placement(id), windowed) << "back where it was";
  EXPECT_EQ(Stop(), 0);
  ASSERT_FALSE(Shot(w, h).empty());
  EXPECT_EQ(w, 1280);  // back in the window
  EXPECT_EQ(h, 720);
}

TEST_F(WindowTest, AResizedWindowKeepsTheGameAt16By9WithBars) {
  std::string id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  int lines = FrameLines();
  ASSERT_EQ(Xdo({"windowsize", id, "800", "800"}), 0);
  EXPECT_TRUE(WaitForFramesAfter(lines));
  EXPECT_EQ(Stop(), 0);
  int w, h;
  auto px = Shot(w, h);
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 800);
  // 800 wide makes a 450 high picture: 175 rows of bars above and below.
  int barTop = 0, barBottom = 0;
  for (int x = 0; x < w; ++x) {
    barTop += px[10 * w + x] == 0;
    barBottom += px[(h - 10) * w + x] == 0;
  }
  EXPECT_EQ(barTop, w);
  EXPECT_EQ(barBottom, w);
  std::set<uint32_t> middle(px.begin() + 200 * w, px.begin() + 600 * w);
  EXPECT_GT(middle.size(), 100u);  // the scene in between
}

namespace {
// Pixels of the screenshot (every third one) within a small distance of a colour.
int CountNear(const fs::path& png, uint32_t rgb, int tolerance = 28) {
  std::optional<engine::Bitmap> img = engine::LoadPng(png);
  if (!img) return -1;
  int n = 0;
  int r0 = (rgb >> 16) & 0xff, g0 = (rgb >> 8) & 0xff, b0 = rgb & 0xff;
  for (int y = 0; y < img->height(); y += 3)
    for (int x = 0; x < img->width(); x += 3) {
      uint32_t p = img->At(x, y);
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (std::abs(r - r0) + std::abs(g - g0) + std::abs(b - b0) <= tolerance) ++n;
    }
  return n;
}
}  // namespace

TEST_F(WindowTest, SandboxAdButtonsOpenTheVivoPanelsAndAStandInCard) {
  // The start-up card ("sf") closes as soon as it is up; the video runs past the last frame.
  {
    std::ofstream(dir_ / "ad.json")
        << R"({"loadTime":0.2,"videoLength":30,"closeDelay":0,"autoClose":true})";
  }

  // One run per button: the script clicks it, the last frame is the screenshot.
  auto run = [&](const std::string& button, const std::string& name) {
    fs::path script = dir_ / (name + ".txt"), shot = dir_ / (name + ".png");
    // The channel's first start asks for the player's consent first.
    std::ofstream(script) << "20 click TiaoKuanAgree\n60 click " << button << "\n";
    pid_t game = Spawn({ARROWDUEL_BINARY, "--scene", "Sandbox", "--channel", "VIVO",
                        "--ad-settings", (dir_ / "ad.json").string(), "--data-dir", dir_.string(),
                        "--script", script.string(), "--trace", (dir_ / (name + ".jsonl")).string(),
                        "--screenshot", shot.string(), "--frames", "150"},
                       env_, log_);
    int code = -1;
    if (!WaitExit(game, std::chrono::seconds(60), &code)) {
      ::kill(game, SIGKILL);
      ::waitpid(game, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << ReadAll(log_);
    return shot;
  };
  const uint32_t kVivoBlue = 0x415fff, kCardYellow = 0xffd23f;
  fs::path privacy = run("AdButtonPrivacy", "privacy");
  fs::path age = run("AdButtonAge", "age");
  fs::path card = run("AdButtonAd", "card");
  fs::path none = run("NoSuchButton", "none");

  // The VIVO look: a blue header on the panel; the plain Sandbox has none of that blue.
  EXPECT_LT(CountNear(none, kVivoBlue), 50);
  EXPECT_GT(CountNear(privacy, kVivoBlue), 800) << ReadAll(log_);
  EXPECT_GT(CountNear(age, kVivoBlue), 800);
  // The stand-in's test card with its yellow band, for the rewarded video the button asked for.
  EXPECT_GT(CountNear(card, kCardYellow), 400);
  EXPECT_LT(CountNear(none, kCardYellow), 400);
  std::string trace = ReadAll(dir_ / "card.jsonl");
  EXPECT_NE(trace.find(R"("method":"showRewardVideo")"), std::string::npos) << trace;
}

TEST_F(WindowTest, FrameTimesReachTheTraceEverySecondOnTheChosenRenderer) {
  env_.push_back("ARROWDUEL_LOG=info");  // the choice of renderer is told at that level
  // One run of about three seconds; answers the renderer it drew with and its frame lines.
  auto run = [&](const std::vector<std::string>& extra, const std::string& name,
                 std::vector<nlohmann::json>& frames) {
    fs::path trace = dir_ / (name + ".jsonl");
    std::vector<std::string> argv{ARROWDUEL_BINARY, "--scene",     "Sandbox",
                                  "--data-dir",     dir_.string(), "--trace",
                                  trace.string(),   "--frames",    "200"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    pid_t game = Spawn(argv, env_, log_);
    int code = -1;
    if (!WaitExit(game, std::chrono::seconds(60), &code)) {
      ::kill(game, SIGKILL);
      ::waitpid(game, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << ReadAll(log_);
    std::string renderer;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) continue;
      if (e["event"] == "renderer") renderer = e.value("name", "");
      if (e["event"] == "frames") frames.push_back(e);
    }
    return renderer;
  };

  std::vector<nlohmann::json> frames;
  EXPECT_EQ(run({"--renderer", "software"}, "software", frames), "software");
  // 200 frames at 60 a second at most: three whole seconds or more, each told once.
  ASSERT_GE(frames.size(), 2u) << ReadAll(log_);
  long total = 0;
  for (const auto& f : frames) {
    ASSERT_TRUE(f["frames"].is_number_integer()) << f.dump();
    ASSERT_TRUE(f["median_ms"].is_number()) << f.dump();
    ASSERT_TRUE(f["worst_ms"].is_number()) << f.dump();
    EXPECT_GT(f["frames"].get<long>(), 0) << f.dump();
    EXPECT_GT(f["median_ms"].get<double>(), 0.0) << f.dump();
    EXPECT_LE(f["median_ms"].get<double>(), f["worst_ms"].get<double>()) << f.dump();
    total += f["frames"].get<long>();
  }
  EXPECT_LE(total, 200);

  // By itself it takes the accelerated renderer, unless that is OpenGL drawn by the processor
  // (Mesa's llvmpipe, as under Xvfb): SDL's software renderer is faster then.
  std::size_t logged = ReadAll(log_).size();
  std::string plain = run({}, "plain", frames);
  bool cpuGl =
      ReadAll(log_).substr(logged).find("OpenGL is drawn by the processor") != std::string::npos;
  if (cpuGl) {
    EXPECT_EQ(plain, "software");
  } else {
    EXPECT_NE(plain, "software");
  }

  // The setting picks the renderer when the command line does not; the command line wins.
  engine::Paths::dataDir(dir_);
  engine::Settings::Reload();
  engine::Settings::SetString("Renderer", "software");
  ASSERT_TRUE(engine::Settings::Save());
  engine::Paths::ResetToDefaults();
  frames.clear();
  EXPECT_EQ(run({}, "setting", frames), "software");
  logged = ReadAll(log_).size();
  std::string accelerated = run({"--renderer", "accelerated"}, "accelerated", frames);
  ASSERT_FALSE(accelerated.empty());
  // A machine without an accelerated renderer says so and draws in software.
  if (accelerated == "software") {
    EXPECT_NE(ReadAll(log_).substr(logged).find("no accelerated renderer"), std::string::npos);
  }
}

TEST_F(WindowTest, TheBattleInARealWindowTakesADragAsAShot) {
  std::string id = Start("Gameplay", {"--level", "2"});
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  // Press on the battlefield, pull and release; the archer takes no shot while it still walks
  // in, so a slow start gets another try.
  bool shot = false, flying = false;
  for (int attempt = 0; attempt < 4 && !flying; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::vector<std::string> drag{"mousemove", "--window",  id,  "520",   "430", "sleep",
                                  "0.2",       "mousedown", "1", "sleep", "0.1"};
    for (int i = 1; i <= 8; ++i)
      drag.insert(drag.end(), {"mousemove", "--window", id, std::to_string(520 + 30 * i),
                               std::to_string(430 - 22 * i), "sleep", "0.04"});
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_EQ(Xdo(drag), 0) << ReadAll(log_);
    for (int i = 0; i < 15 && !flying; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream in(trace_);
      for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || e["event"] != "bus") continue;
        shot |= e["name"] == "OnPlayerShot";
        flying |= e["name"] == "OnNewArrow" && e["owner"] == "character";
      }
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Stop(), 0) << ReadAll(log_);
  EXPECT_TRUE(shot) << ReadAll(trace_);
  EXPECT_TRUE(flying) << ReadAll(trace_);

  int w, h;
  auto px = Shot(w, h);
  ASSERT_FALSE(px.empty()) << ReadAll(log_);
  std::set<uint32_t> colours(px.begin(), px.end());
  EXPECT_GT(colours.size(), 500u);  // a landscape with fighters, not a flat sky
  // The HUD's gold score label stands at the top right.
  EXPECT_GT(CountNear(shot_, 0xffd84a, 40), 30);
}

// The menu into a battle and back, by mouse clicks in the window: the campaign's start button,
// the first battle's tutorial, the pause and the pause's menu button (places in the 1280 x 720
// window, from the 1920 x 1080 layout).
TEST_F(WindowTest, ClicksTakeThePlayerFromTheMenuIntoABattleAndBack) {
  std::string id = Start("Menu");
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  auto seen = [&](const std::string& what) {
    int n = 0;
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) continue;
      if (e["event"] == "scene_started" && "scene:" + e.value("scene", "") == what) ++n;
      if (e["event"] == "button_click" && e.value("name", "") == what) ++n;
    }
    return n;
  };
  // Clicks at a place until the trace shows what it does (a busy machine may miss the first).
  auto clickUntil = [&](int x, int y, const std::string& what, int count) {
    for (int tries = 0; tries < 3 && seen(what) < count; ++tries) {
      EXPECT_EQ(Xdo({"mousemove", "--window", id, std::to_string(x), std::to_string(y), "sleep",
                     "0.1", "click", "1"}),
                0);
      for (int i = 0; i < 100 && seen(what) < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen(what) >= count;
  };
  EXPECT_EQ(seen("scene:Menu"), 1) << ReadAll(trace_);
  ASSERT_TRUE(clickUntil(579, 559, "MenuCampaignButton", 1)) << ReadAll(trace_);
  for (int i = 0; i < 200 && seen("scene:Gameplay") < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(seen("scene:Gameplay"), 1) << ReadAll(trace_);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the curtain lifts
  ASSERT_TRUE(clickUntil(640, 533, "TutorialCloseButton", 1)) << ReadAll(trace_);
  ASSERT_TRUE(clickUntil(1215, 59, "PauseButton", 1)) << ReadAll(trace_);
  ASSERT_TRUE(clickUntil(640, 550, "PauseMenuButton", 1)) << ReadAll(trace_);
  for (int i = 0; i < 200 && seen("scene:Menu") < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(seen("scene:Menu"), 2) << ReadAll(trace_);
  EXPECT_EQ(Stop(), 0);
}

// A channel build's first start in a real window: the player reads the consent screen, clicks
// "同意" where the interface dump says it is, and the next start goes straight to the menu.
TEST_F(WindowTest, TheConsentScreenTakesARealClickAndIsNotAskedAgain) {
  auto dumpAt30 = [&](const std::string& name) {
    fs::path script = dir_ / (name + ".txt"), dump = dir_ / (name + ".json");
    std::ofstream(script) << "30 dump " << dump.string() << "\n";
    std::string id = Start("Menu", {"--channel", "VIVO", "--script", script.string()});
    for (int i = 0; i < 200 && !fs::exists(dump); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // written whole
    return std::pair{id, nlohmann::json::parse(ReadAll(dump), nullptr, false)};
  };
  auto [id, first] = dumpAt30("first");
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  std::optional<nlohmann::json> agree;
  for (const auto& e : first["elements"])
    if (e["path"] == "Consent/TiaoKuan/Panel/TiaoKuanAgree") agree = e;
  ASSERT_TRUE(agree) << first.dump(1);
  ASSERT_TRUE((*agree)["interactable"]);
  const auto& r = (*agree)["rect"];
  int x = int(r[0].get<double>() + r[2].get<double>() / 2);
  int y = int(r[1].get<double>() + r[3].get<double>() / 2);
  bool agreed = false;
  for (int tries = 0; tries < 3 && !agreed; ++tries) {
    ASSERT_EQ(Xdo({"mousemove", "--window", id, std::to_string(x), std::to_string(y), "sleep",
                   "0.1", "click", "1"}),
              0);
    for (int i = 0; i < 100 && !agreed; ++i) {
      agreed = ReadAll(trace_).find(R"("answer":"agreed")") != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_TRUE(agreed) << ReadAll(trace_);
  EXPECT_EQ(Stop(), 0);

  auto [again, later] = dumpAt30("later");
  ASSERT_FALSE(again.empty()) << ReadAll(log_);
  EXPECT_EQ(Stop(), 0);
  ASSERT_TRUE(later.is_object()) << ReadAll(log_);
  for (const auto& e : later["elements"])
    EXPECT_NE(e["path"].get<std::string>().rfind("Consent/", 0), 0u) << e.dump();
  EXPECT_EQ(ReadAll(trace_).find(R"("event":"consent")"), std::string::npos);
}

// The keyboard alone: an arrow key turns the aim, Space shoots, 2 spends the freeze once the
// supports have cooled down after the battle's first five seconds.
TEST_F(WindowTest, TheBattleInARealWindowTakesTheKeys) {
  std::string id = Start("Gameplay", {"--level", "2"});
  ASSERT_FALSE(id.empty()) << ReadAll(log_);
  auto seen = [&](const char* name, const char* field, const char* value) {
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (!e.is_discarded() && e["event"] == "bus" && e["name"] == name &&
          (!field || e.value(field, "") == value))
        return true;
    }
    return false;
  };
  // The archer takes no shot while it still walks in, so a slow start gets another try.
  bool flying = false;
  for (int attempt = 0; attempt < 4 && !flying; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(
        Xdo({"keydown", "--window", id, "Up",    "sleep", "0.3", "keyup", "--window", id, "Up",
             "keydown", "--window", id, "space", "sleep", "0.2", "keyup", "--window", id, "space"}),
        0)
        << ReadAll(log_);
    for (int i = 0; i < 15 && !flying; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      flying = seen("OnNewArrow", "owner", "character");
    }
  }
  EXPECT_TRUE(flying) << ReadAll(trace_);
  bool frozen = false;
  for (int attempt = 0; attempt < 20 && !frozen; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Xdo({"key", "--window", id, "2"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    frozen = seen("OnActivedSupport", "support", "freeze");
  }
  EXPECT_EQ(Stop(), 0) << ReadAll(log_);
  EXPECT_TRUE(frozen) << ReadAll(trace_);
}
