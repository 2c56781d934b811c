#include "engine/platform/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

extern char** environ;

namespace engine {
namespace {

Application::Opener g_opener;
Application::Spawner g_spawner;
Application::Unopened g_unopened;
bool g_desktop = true;
std::vector<pid_t> g_children;
// The desktop openers still running, with the link each was given.
std::vector<std::pair<pid_t, std::string>> g_openers;
// The desktop's own opener and spawner again, and no window serving the display.
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] {
  g_opener = nullptr;
  g_spawner = nullptr;
  g_unopened = nullptr;
  g_desktop = true;
  g_openers.clear();
  Display::services(nullptr);
});

void TellUnopened(const std::string& url) {
  Log::Warning(Str("Application: nothing opened the link ", url));
  if (g_unopened) g_unopened(url);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

const char* ToString(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::English:
      return "English";
  }
  return "English";
}

const char* ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::Android:
      return "Android";
  }
  return "LinuxPlayer";
}

bool Application::IsOpenableURL(std::string_view url) {
  if (url.empty()) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;  // no NUL, newline or other control characters
  }
  // Web pages and mail addresses only; never a file, a custom handler or an option.
  return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") ||
         StartsWithNoCase(url, "mailto:");
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log::Warning(Str("Application: not opening a link that is not a web page or mail address (",
                     url.size(), " characters)"));
    return false;
  }
  std::string link(url);
  Log::Debug(Str("Application: opening ", link));
  Trace::Event("open_url", {{"url", link}});
  bool opened = g_opener ? g_opener(link) : (g_desktop || g_spawner) && OpenWithDesktop(link);
  if (!opened) TellUnopened(link);
  return opened;
}

void Application::opener(Opener o) { g_opener = std::move(o); }
void Application::spawner(Spawner s) { g_spawner = std::move(s); }
void Application::cannotOpen(Unopened u) { g_unopened = std::move(u); }
void Application::desktop(bool on) { g_desktop = on; }
bool Application::desktop() { return g_desktop; }

bool Application::OpenWithDesktop(const std::string& url) {
  std::vector<std::string> args{url};
  if (g_spawner) return g_spawner("xdg-open", args);
  if (!Spawn("xdg-open", args)) return false;
  // It ends once it has handed the link on; if it fails, the player hears of it then.
  g_openers.emplace_back(g_children.back(), url);
  return true;
}

bool Application::Spawn(const std::string& program, const std::vector<std::string>& args) {
  // Collecting here keeps finished children from piling up without a timer or a signal handler.
  ReapChildren();
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  // The array borrows the strings' own buffers, so program and args must stay unchanged until
  // posix_spawnp returns. The first entry is the program's name by convention, and a null pointer
  // ends the list; hence the two extra places reserved.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. Success means the child was started;
  // how it exits later is not reported to the caller.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    Log::Warning(Str("Application: cannot start ", program, ": ", std::strerror(err)));
    return false;
  }
  g_children.push_back(pid);
  return true;
}

int Application::ReapChildren() {
  std::vector<std::string> failed;
  std::erase_if(g_children, [&failed](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r != pid && r >= 0) return false;
    for (auto it = g_openers.begin(); it != g_openers.end(); ++it) {
      if (it->first != pid) continue;
      bool ok = r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!ok) failed.push_back(it->second);
      g_openers.erase(it);
      break;
    }
    return true;
  });
  for (const std::string& url : failed) TellUnopened(url);
  return static_cast<int>(g_children.size());
}

bool Application::childrenRunning() { return !g_children.empty(); }

void Application::Quit() { World::Get().Quit(); }

SystemLanguage Application::LanguageFromLocale(const char* lcAll, const char* lcMessages,
                                               const char* lang) {
  const char* chosen = nullptr;
  // An empty variable counts as unset. The first one with text decides alone: LC_ALL "en_US.UTF-8"
  // with LANG "zh_CN.UTF-8" gives English.
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) {
      chosen = v;
      break;
    }
  if (!chosen) return SystemLanguage::English;
  std::string_view name(chosen);
  // The language code must end after "zh": "zh" and "zh_CN.UTF-8" are Chinese, while "zha_CN" is
  // not. The size is tested first because name[2] does not exist in a two-letter name.
  if (StartsWithNoCase(name, "zh") && (name.size() == 2 || std::strchr("_-.@", name[2]) != nullptr))
    return SystemLanguage::Chinese;
  return SystemLanguage::English;
}

SystemLanguage Application::systemLanguage() {
  return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

// The fallback for a window layer that cannot set a size: it ignores the size, still switches full
// screen, and answers false because the resolution was not applied.
bool DisplayServices::SetResolution(int, int, bool fullScreenOn) {
  fullScreen(fullScreenOn);
  return false;
}

std::vector<Resolution> Display::resolutions() {
  if (services_) return services_->resolutions();
  return {kOffScreen};
}

Resolution Display::currentResolution() {
  return services_ ? services_->currentResolution() : kOffScreen;
}

bool Display::fullScreen() { return services_ && services_->fullScreen(); }

void Display::fullScreen(bool on) {
  if (services_)
    services_->fullScreen(on);
  else
    Log::Debug("Display: no window to switch to full screen");
}

bool Display::SetResolution(int width, int height, bool fullScreenOn) {
  // Sizes of zero or less are refused before the window layer sees them, so full screen does not
  // change either.
  if (width <= 0 || height <= 0) return false;
  return services_ && services_->SetResolution(width, height, fullScreenOn);
}

}  // namespace engine
