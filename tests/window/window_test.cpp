// The real program in a real window: an X server of its own (Xvfb), the mouse driven by
// xdotool, the result read from the trace and the screenshot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.h"
#include "engine/storage.h"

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

// Starts a program with arguments and extra environment; answers its pid or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& log) {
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
  bool Start(const std::string& binary, const fs::path& log) {
    // A display number nobody uses.
    for (int n = 90 + ::getpid() % 50; n < 400; ++n) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
          fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      display_ = ":" + std::to_string(n);
      pid_ = Spawn({binary, display_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, log);
      if (pid_ < 0) return false;
      for (int i = 0; i < 200; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
        if (WaitExit(pid_, std::chrono::milliseconds(25))) break;  // it gave up: try another
      }
      pid_ = -1;
    }
    return false;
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

fs::path FreshDir(const std::string& prefix) {
  fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The environment of a program run in the server's window.
std::vector<std::string> WindowEnv(const Xvfb& server) {
  std::vector<std::string> env{"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy"};
  // In a sanitizer build the desktop's own libraries (the session bus, the GL driver) keep a
  // few bytes to the end; the headless runs check our code for leaks.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "detect_leaks=0");
  return env;
}

// A window that loses focus to nothing in particular must not pause the run.
bool KeepRunningWithoutFocus(const fs::path& dataDir) {
  engine::Paths::dataDir(dataDir);
  engine::Platform::pauseOnFocusLoss(false);
  bool saved = engine::Settings::Save();
  engine::Paths::ResetToDefaults();
  return saved;
}
}  // namespace

TEST(WindowTest, DragAndReleaseInARealWindowSticksAnArrowInTheTarget) {
  std::string xvfb = Which("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  std::string xdotool = Which("xdotool");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (scripts/setup installs it)";

  fs::path dir = FreshDir("arrowduel-window-"), log = dir / "log.txt";
  Xvfb server;
  ASSERT_TRUE(server.Start(xvfb, log)) << ReadAll(log);
  std::vector<std::string> env = WindowEnv(server);
  ASSERT_TRUE(KeepRunningWithoutFocus(dir));

  fs::path trace = dir / "trace.jsonl", shot = dir / "window.png";
  pid_t game = Spawn({ARROWDUEL_BINARY, "--scene", "Sandbox", "--data-dir", dir.string(), "--trace",
                      trace.string(), "--screenshot", shot.string(), "--frames", "3600"},
                     env, log);
  ASSERT_GT(game, 0);

  // Wait for the window, then aim and shoot with the mouse inside it.
  ASSERT_EQ(RunTool({xdotool, "search", "--sync", "--onlyvisible", "--name", "Arrow Duel"}, env,
                    dir / "window-id.txt"),
            0)
      << ReadAll(log);
  std::string id = ReadAll(dir / "window-id.txt");
  id = id.substr(0, id.find('\n'));
  // The window shows before the scene is built; wait for its first frame.
  for (int i = 0; i < 300 && ReadAll(trace).find("scene_started") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<std::string> drag{xdotool, "mousemove", "--window",  id,  "500",   "450",
                                "sleep", "0.2",       "mousedown", "1", "sleep", "0.2"};
  for (int i = 1; i <= 10; ++i) {
    drag.insert(drag.end(), {"mousemove", "--window", id, std::to_string(500 + 207 * i / 10),
                             std::to_string(450 - 109 * i / 10), "sleep", "0.05"});
  }
  drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
  ASSERT_EQ(RunTool(drag, env, log), 0) << ReadAll(log);

  // The arrow flies for well under a second; give it time, then close the window.
  bool stuck = false, shotFired = false;
  for (int i = 0; i < 150 && !stuck; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) continue;
      shotFired |= e["event"] == "arrow_shot";
      stuck |= e["event"] == "arrow_stuck" && e["target"] == "Target";
    }
  }
  ::kill(game, SIGTERM);  // SDL turns it into a quit: the program ends normally
  int code = -1;
  if (!WaitExit(game, std::chrono::seconds(10), &code)) {
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
  }
  EXPECT_TRUE(shotFired) << ReadAll(log);
  EXPECT_TRUE(stuck) << ReadAll(trace);
  EXPECT_EQ(code, 0) << ReadAll(log);

  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_NE(img, nullptr) << ReadAll(log);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  std::set<uint32_t> colours;
  for (int y = 0; y < argb->h; y += 5)
    for (int x = 0; x < argb->w; x += 5)
      colours.insert(static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xffffff);
  EXPECT_GT(colours.size(), 200u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
  fs::remove_all(dir);
}

namespace {
// Pixels of the screenshot (every third one) within a small distance of a colour.
int CountNear(const fs::path& png, uint32_t rgb, int tolerance = 28) {
  SDL_Surface* img = IMG_Load(png.c_str());
  if (!img) return -1;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  int n = 0;
  int r0 = (rgb >> 16) & 0xff, g0 = (rgb >> 8) & 0xff, b0 = rgb & 0xff;
  for (int y = 0; y < argb->h; y += 3)
    for (int x = 0; x < argb->w; x += 3) {
      uint32_t p = static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (std::abs(r - r0) + std::abs(g - g0) + std::abs(b - b0) <= tolerance) ++n;
    }
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
  return n;
}
}  // namespace

TEST(WindowTest, SandboxAdButtonsOpenTheVivoPanelsAndAStandInCard) {
  std::string xvfb = Which("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  fs::path dir = FreshDir("arrowduel-window-ads-"), log = dir / "log.txt";
  Xvfb server;
  ASSERT_TRUE(server.Start(xvfb, log)) << ReadAll(log);
  std::vector<std::string> env = WindowEnv(server);
  ASSERT_TRUE(KeepRunningWithoutFocus(dir));
  { std::ofstream(dir / "ad.json") << R"({"loadTime":0.2,"videoLength":30})"; }

  // One run per button: the script clicks it, the last frame is the screenshot.
  auto run = [&](const std::string& button, const std::string& name) {
    fs::path script = dir / (name + ".txt"), shot = dir / (name + ".png");
    std::ofstream(script) << "60 click " << button << "\n";
    pid_t game = Spawn({ARROWDUEL_BINARY, "--scene", "Sandbox", "--channel", "VIVO",
                        "--ad-settings", (dir / "ad.json").string(), "--data-dir", dir.string(),
                        "--script", script.string(), "--trace", (dir / (name + ".jsonl")).string(),
                        "--screenshot", shot.string(), "--frames", "150"},
                       env, log);
    int code = -1;
    if (!WaitExit(game, std::chrono::seconds(60), &code)) {
      ::kill(game, SIGKILL);
      ::waitpid(game, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << ReadAll(log);
    return shot;
  };
  const uint32_t kVivoBlue = 0x415fff, kCardYellow = 0xffd23f;
  fs::path privacy = run("AdButtonPrivacy", "privacy");
  fs::path age = run("AdButtonAge", "age");
  fs::path card = run("AdButtonAd", "card");
  fs::path none = run("NoSuchButton", "none");

  // The VIVO look: a blue header on the panel; the plain Sandbox has none of that blue.
  EXPECT_LT(CountNear(none, kVivoBlue), 50);
  EXPECT_GT(CountNear(privacy, kVivoBlue), 800) << ReadAll(log);
  EXPECT_GT(CountNear(age, kVivoBlue), 800);
  // The stand-in's test card with its yellow band, for the rewarded video the button asked for.
  EXPECT_GT(CountNear(card, kCardYellow), 400);
  EXPECT_LT(CountNear(none, kCardYellow), 400);
  std::string trace = ReadAll(dir / "card.jsonl");
  EXPECT_NE(trace.find(R"("method":"showRewardVideo")"), std::string::npos) << trace;
  fs::remove_all(dir);
}
