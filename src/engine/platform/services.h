#pragma once
// Application services: links opened in the desktop's browser or mail program, quitting,
// the product's name and version, the system language, the platform, the display.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage { Chinese, English };
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android };

const char* ToString(SystemLanguage language);
const char* ToString(RuntimePlatform platform);

class Application {
 public:
  // Starts a program with arguments, each handed over as one argument, no shell between.
  using Spawner =
      std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
  // Opens a checked link; the default hands it to the desktop's opener.
  using Opener = std::function<bool(const std::string& url)>;
  // Told of a link that nothing opened, so that the player sees why.
  using Unopened = std::function<void(const std::string& url)>;

  // Opens a web page (http, https) or a mail address (mailto) outside the game. Anything
  // else, or text with control characters, is refused with a warning: links come from content
  // and remote configuration, and the opener must not take one for an option or a file.
  // Every link of the game comes here: the trace gets an "open_url" line with the address,
  // and a link that no opener takes (no desktop, no xdg-open, or one that fails) reaches the
  // cannotOpen handler, at once or when the desktop's opener has ended.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableURL(std::string_view url);
  static void opener(Opener o);        // none restores the desktop opener
  static void spawner(Spawner s);      // none restores posix_spawnp
  static void cannotOpen(Unopened u);  // none: only the log tells
  // Off: there is no desktop to open links on (headless runs), and the desktop's opener is
  // not started. A replaced opener or spawner (a test) is still asked.
  static void desktop(bool on);
  static bool desktop();
  // The desktop opener: `xdg-open URL` through the spawner.
  static bool OpenWithDesktop(const std::string& url);
  // The default spawner. The child is not waited for; finished ones are collected later.
  static bool Spawn(const std::string& program, const std::vector<std::string>& args);
  // Collects finished children; answers how many are still running. A desktop opener that
  // failed reaches the cannotOpen handler here.
  static int ReapChildren();
  static bool childrenRunning();

  static void Quit();
  static std::string productName() { return "Arrow Duel"; }
  static std::string version() { return ARROWDUEL_VERSION; }

  // From the locale: LC_ALL, else LC_MESSAGES, else LANG; "zh..." is Chinese, the rest English.
  static SystemLanguage systemLanguage();
  static SystemLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages,
                                           const char* lang);
  static RuntimePlatform platform();
  static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }
};

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz
  bool operator==(const Resolution&) const = default;
};

// What the window layer offers about the display. It installs itself with
// Display::services(this) when its window opens and removes itself (nullptr) when it closes.
class DisplayServices {
 public:
  virtual ~DisplayServices() = default;
  virtual bool fullScreen() const = 0;
  virtual void fullScreen(bool on) = 0;
  // Sizes the display can show, largest first. Empty when unknown.
  virtual std::vector<Resolution> resolutions() const { return {}; }
  virtual Resolution currentResolution() const { return {}; }
  virtual bool SetResolution(int width, int height, bool fullScreen);
};

// The game's view of the display. Without a window layer (headless runs, tests) it reports
// the off-screen frame's size and keeps full screen off.
class Display {
 public:
  static void services(DisplayServices* s) { services_ = s; }
  static DisplayServices* services() { return services_; }

  static std::vector<Resolution> resolutions();
  static Resolution currentResolution();
  static bool fullScreen();
  static void fullScreen(bool on);
  static bool SetResolution(int width, int height, bool fullScreen);
  static constexpr Resolution kOffScreen{1280, 720, 60};

 private:
  static inline DisplayServices* services_ = nullptr;
};

}  // namespace engine
