#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/services.h"
#include "engine/world_fixture.h"

using engine::Application;
using engine::Display;
using engine::Resolution;
using engine::SystemLanguage;

namespace {

struct SpawnCall {
  std::string program;
  std::vector<std::string> args;
};

// Replaces the process spawner for a test and records what it was asked to start.
class ServicesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Application::spawner([this](const std::string& p, const std::vector<std::string>& a) {
      calls_.push_back({p, a});
      return true;
    });
  }
  void TearDown() override {
    Application::spawner(nullptr);
    Application::opener(nullptr);
    Application::cannotOpen(nullptr);
    Display::services(nullptr);
    WorldTest::TearDown();
  }
  std::vector<SpawnCall> calls_;
};

// Full of characters a shell would act on: spaces, both kinds of quotes, a semicolon, $HOME,
// backquotes and a pipe. Any shell on the way would split or expand it, so it must arrive byte for
// byte.
const char* const kTrickyURL =
    "https://example.com/a page?q='quoted' \"double\";rm -rf ~ && echo $HOME `id` | cat";

}  // namespace

TEST_F(ServicesTest, OpenURLHandsTheLinkToXdgOpenAsOneArgument) {
  // The last link shows that the scheme is recognised in upper case too, and that the link is
  // handed on without being rewritten.
  for (const char* url :
       {"https://example.com/privacy", kTrickyURL,
        "mailto:bugs@example.com?subject=Arrow Duel bug&body=a;b", "HTTP://EXAMPLE.COM/UPPER"}) {
    calls_.clear();
    EXPECT_TRUE(Application::OpenURL(url)) << url;
    // An ASSERT, because the next lines read calls_[0].
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].program, "xdg-open");
    EXPECT_EQ(calls_[0].args, std::vector<std::string>{url});
  }
}

TEST_F(ServicesTest, LinksThatAreNotPagesOrMailAddressesAreRefused) {
  const char* refused[] = {
      "",
      "-h",  // would be an option to the opener
      "--manual",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com/x",
      "example.com/no-scheme",
      "https://example.com/\nsecond line",
      "https://example.com/\x1b[31m",
  };
  // Besides other schemes, the list holds text that starts like an option and web links with
  // control characters in them, a newline and an escape. Each refusal must also leave a line in
  // the log.
  for (const char* url : refused) {
    engine::Log::Capture log;
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_TRUE(log.ContainsSubstring("not opening a link")) << url;
  }
  EXPECT_FALSE(Application::OpenURL(std::string_view("https://a\0b", 11)));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ServicesTest, AReplacedOpenerGetsTheLinkInsteadOfTheDesktop) {
  std::vector<std::string> opened;
  // The opener's false has to come back as OpenURL's own result, and the spawner must not be tried
  // as a second way.
  Application::opener([&](const std::string& url) {
    opened.push_back(url);
    return false;  // as a desktop with no browser would answer
  });
  EXPECT_FALSE(Application::OpenURL("https://example.com/more-games"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more-games"});
  EXPECT_TRUE(calls_.empty());
}

// The real spawner against a stand-in xdg-open that writes down the arguments it received.
TEST_F(ServicesTest, TheRealSpawnerPassesTheLinkUntouchedWithoutAShell) {
  // Passing null brings back the real spawner in place of the recorder from SetUp.
  Application::spawner(nullptr);
  auto bin = dir_ / "bin";
  std::filesystem::create_directories(bin);
  auto out = dir_ / "args.txt";
  {
    std::ofstream script(bin / "xdg-open");
    // The script prints the number of arguments and then each one on its own line. It writes to a
    // .tmp name and renames at the end, so the loop that waits for the file never finds it half
    // written.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
           << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  EXPECT_TRUE(Application::OpenURL(kTrickyURL));
  // The script runs in a process of its own, so its output may come later than OpenURL's return.
  // The wait ends after at most 500 times 10 ms, about five seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::setenv("PATH", oldPath.c_str(), 1);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // The leading "1" is the argument count: the link arrived whole, spaces included.
  EXPECT_EQ(got.str(), std::string("1\n") + kTrickyURL + "\n");
  // The script may still be exiting after its file appears, so this too polls for up to about five
  // seconds before asking that no child is left.
  for (int i = 0; i < 500 && Application::ReapChildren() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Application::ReapChildren(), 0);
}

// A stand-in xdg-open on the PATH for one test: it exits with the given code.
class StandInOpener {
 public:
  StandInOpener(const std::filesystem::path& dir, int exitCode) : bin_(dir / "bin") {
    std::filesystem::create_directories(bin_);
    std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\nexit " << exitCode << "\n";
    std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin_.c_str(), 1);  // only the stand-in: no desktop opener besides
  }
  ~StandInOpener() { ::setenv("PATH", path_.c_str(), 1); }
  // Waits for the openers started to end and be collected.
  static void Settle() {
    for (int i = 0; i < 500 && Application::ReapChildren() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  std::filesystem::path bin_;
  std::string path_;
};

// Whatever opens a link, the trace names it; a link that nothing opens is told to the
// handler, so the game can show the player a notice: at once when there is no opener to start
// or no desktop, and when a desktop opener that failed has ended.
TEST_F(ServicesTest, ALinkThatNothingOpensIsToldAndEveryLinkIsTraced) {
  Application::spawner(nullptr);
  std::vector<std::string> unopened;
  Application::cannotOpen([&](const std::string& url) { unopened.push_back(url); });
  auto trace = dir_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(trace));
  struct Case {
    const char* what;
    int exitCode;  // of the stand-in xdg-open; -1: there is none
    bool desktop;
    bool told;
  };
  for (const Case& c : {Case{"opened", 0, true, false}, Case{"opener fails", 3, true, true},
                        Case{"no opener", -1, true, true}, Case{"no desktop", 0, false, true}}) {
    SCOPED_TRACE(c.what);
    unopened.clear();
    auto dir = dir_ / c.what;
    std::filesystem::create_directories(dir);
    std::optional<StandInOpener> opener;
    if (c.exitCode >= 0) opener.emplace(dir, c.exitCode);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    if (c.exitCode < 0) ::setenv("PATH", dir.c_str(), 1);
    Application::desktop(c.desktop);
    std::string url = std::string("https://example.com/") + (c.exitCode < 0 ? "none" : "page");
    bool started = Application::OpenURL(url);
    EXPECT_EQ(started, c.desktop && c.exitCode >= 0);
    StandInOpener::Settle();
    if (c.exitCode < 0) ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(unopened, c.told ? std::vector<std::string>{url} : std::vector<std::string>{});
  }
  Application::desktop(true);
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  ASSERT_TRUE(engine::Trace::Close());
  std::ifstream in(trace);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines)
    EXPECT_NE(line.find(R"("event":"open_url")"), std::string::npos) << line;
  EXPECT_EQ(lines, 4) << "one for each link opened or not, none for a refused one";
}

TEST_F(ServicesTest, AMissingOpenerProgramIsAWarningNotACrash) {
  engine::Log::Capture log;
  // The failed start must be known by the time Spawn returns, since the caller gets false and the
  // log names the program.
  EXPECT_FALSE(Application::Spawn("arrowduel-no-such-program", {"x"}));
  EXPECT_TRUE(log.ContainsSubstring("cannot start arrowduel-no-such-program"));
}

// The variables are passed in as arguments, so the table needs no change to the environment. An
// empty value counts as unset: {"", "zh_CN.UTF-8", "en_US.UTF-8"} skips the first and gives
// Chinese from the second. The language part must be "zh" as a whole, so "zhx_XX" gives English,
// as does everything else in the table.
TEST(ServicesLanguage, LanguageComesFromTheFirstSetLocaleVariable) {
  const struct {
    const char *all, *messages, *lang;
    SystemLanguage expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", SystemLanguage::Chinese},
      {nullptr, nullptr, "zh_TW", SystemLanguage::Chinese},
      {nullptr, nullptr, "zh", SystemLanguage::Chinese},
      {nullptr, nullptr, "zh-Hans", SystemLanguage::Chinese},
      {nullptr, nullptr, "en_US.UTF-8", SystemLanguage::English},
      {nullptr, nullptr, "de_DE", SystemLanguage::English},
      {nullptr, nullptr, "C", SystemLanguage::English},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
      {"", "", "", SystemLanguage::English},
      {nullptr, nullptr, "zhx_XX", SystemLanguage::English},  // not a Chinese locale
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", SystemLanguage::English},  // LC_ALL wins
      {"", "zh_CN.UTF-8", "en_US.UTF-8", SystemLanguage::Chinese},             // then LC_MESSAGES
      {"zh_HK.UTF-8", "en_US", "en_US", SystemLanguage::Chinese},
  };
  for (auto c : cases) {
    EXPECT_EQ(Application::LanguageFromLocale(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  EXPECT_STREQ(engine::ToString(SystemLanguage::Chinese), "Chinese");
  EXPECT_STREQ(engine::ToString(SystemLanguage::English), "English");
}

TEST(ServicesLanguage, SystemLanguageReadsTheEnvironment) {
  std::string saved[3];
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // An unset variable is saved as an empty string, and an empty one is unset at the end; the
  // language lookup treats the two alike.
  for (int i = 0; i < 3; ++i) saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "zh_CN.UTF-8", 1);
  // LANG is reached only because the two variables ahead of it were unset. These checks do not end
  // the test when they fail, so the restoring loop below still runs.
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Chinese);
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
  for (int i = 0; i < 3; ++i) {
    if (saved[i].empty())
      ::unsetenv(names[i]);
    else
      ::setenv(names[i], saved[i].c_str(), 1);
  }
}

TEST_F(ServicesTest, IdentityAndQuit) {
  EXPECT_EQ(Application::productName(), "Arrow Duel");
  EXPECT_EQ(Application::version(), ARROWDUEL_VERSION);
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
  EXPECT_STREQ(engine::ToString(Application::platform()), "LinuxPlayer");
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_FALSE(world().quitRequested());
  // Quit only raises a flag on the world; the process goes on.
  Application::Quit();
  EXPECT_TRUE(world().quitRequested());
}

namespace {
// What a window layer would put behind the display.
struct FakeWindow : engine::DisplayServices {
  bool full = false;
  Resolution size{1600, 900, 60};
  bool fullScreen() const override { return full; }
  void fullScreen(bool on) override { full = on; }
  std::vector<Resolution> resolutions() const override {
    return {{2560, 1440, 144}, {1920, 1080, 60}, {1600, 900, 60}};
  }
  Resolution currentResolution() const override { return size; }
  // Accepts any size, even zero, and always sets 60 as the third value. A refusal seen in a test
  // must therefore come from Display and not from this window.
  bool SetResolution(int w, int h, bool fs) override {
    size = {w, h, 60};
    full = fs;
    return true;
  }
};
}  // namespace

TEST_F(ServicesTest, DisplayGoesThroughTheWindowLayerWhenThereIsOne) {
  // Headless: the off-screen frame, never full screen.
  EXPECT_EQ(Display::currentResolution(), Display::kOffScreen);
  EXPECT_EQ(Display::resolutions(), std::vector<Resolution>{Display::kOffScreen});
  // With no window layer the request is dropped without being remembered, and a change of size is
  // answered with false.
  Display::fullScreen(true);
  EXPECT_FALSE(Display::fullScreen());
  EXPECT_FALSE(Display::SetResolution(1920, 1080, false));

  FakeWindow window;
  Display::services(&window);
  EXPECT_EQ(Display::resolutions().size(), 3u);
  EXPECT_EQ(Display::currentResolution(), (Resolution{1600, 900, 60}));
  Display::fullScreen(true);
  EXPECT_TRUE(window.full);
  EXPECT_TRUE(Display::fullScreen());
  // The call carries the full-screen choice as well, so it also ends the full screen switched on
  // above.
  EXPECT_TRUE(Display::SetResolution(1920, 1080, false));
  EXPECT_EQ(Display::currentResolution(), (Resolution{1920, 1080, 60}));
  EXPECT_FALSE(Display::fullScreen());
  // A width of 0 must be stopped before it reaches the window. FakeWindow would have returned true
  // and gone full screen, so both checks would fail if the call got through.
  EXPECT_FALSE(Display::SetResolution(0, 1080, true));
  EXPECT_FALSE(Display::fullScreen());
}
