#pragma once
// The window layer on SDL2: a resizable, letterboxed, HiDPI-aware window with vsync, or an
// off-screen surface drawn by the software renderer in headless runs. Pumps SDL's events into
// Input at the start of each frame, routes the pointer to the interface, draws and presents.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/ui/input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Graphics;

// Which of SDL's renderers draws the window: the accelerated one when there is one (falling
// back to the software one), or either by force. Written on the command line and in the
// setting "Renderer" as auto, accelerated or software.
enum class RendererChoice { Auto, Accelerated, Software };
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);
const char* ToString(RendererChoice choice);

struct PlatformConfig {
  bool headless = false;
  int width = 1280, height = 720;
  std::string title = "Arrow Duel";
  bool vsync = true;
  // Auto: the setting "Renderer" decides, then the machine.
  RendererChoice renderer = RendererChoice::Auto;
};

// Windowed, it is also the display's services (full screen, resolutions) for the game.
class Platform : public System, public DisplayServices {
 public:
  // Opens the window (or the off-screen surface) and joins the world's frame. None, with an
  // error logged, when SDL cannot start. Opening again answers the open platform.
  static Platform* Open(const PlatformConfig& config);
  static Platform* Get();
  static void Close();
  ~Platform() override;

  bool headless() const { return config_.headless; }
  Graphics& graphics() { return *graphics_; }
  // The SDL renderer drawing the window ("opengl", "software", ...).
  const std::string& rendererName() const { return rendererName_; }
  // Drawable size in pixels.
  int width() const;
  int height() const;
  // A new size: the window is resized; headless, the surface is made again.
  void Resize(int width, int height);

  bool fullScreen() const override { return fullScreen_; }
  void fullScreen(bool on) override;
  std::vector<Resolution> resolutions() const override;
  Resolution currentResolution() const override;
  void ToggleFullScreen() { fullScreen(!fullScreen_); }
  // Whether losing the window's focus pauses the game (a setting, on by default).
  static bool pauseOnFocusLoss();
  static void pauseOnFocusLoss(bool on);
  bool focused() const { return focused_; }
  bool paused() const { return !focused_ && pauseOnFocusLoss(); }
  // The window lost (false) or took back (true) the focus; a game may pause itself on it.
  static Signal<bool>& FocusChanged();
  // The window's focus, as its events and a script's "focus out" / "focus in" change it.
  void Focus(bool on);

  // Timed input events to play, by frame of the run.
  void Script(std::vector<ScriptEvent> events);
  long frameIndex() const { return frame_; }
  // Why the first of the script's dumps that failed did; empty when all were written.
  const std::string& dumpError() const { return dumpError_; }

  // The setting that picks the renderer when the command line does not.
  static constexpr const char* kRendererSetting = "Renderer";

  // Draws the current state and writes it as a PNG. Answers false, with a logged error, when
  // the file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);

  void BeginFrame() override;
  void Render() override;
  // One event from SDL into the game's input and the window's state, as each frame's pump
  // hands them over; tests feed it the events of a virtual game controller.
  void HandleEvent(const SDL_Event& e);

 private:
  explicit Platform(const PlatformConfig& config);
  bool Start();
  bool MakeHeadlessTarget(int w, int h);
  void FreeSurface();
  bool MakeWindowRenderer();
  void PumpEvents();
  void PlayScript();
  void PointerToColliders();
  void UpdateSize();
  Vec2 WindowToPixels(float x, float y) const;
  float FrameClock();

  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;  // the off-screen surface's, ours to free after it
  std::unique_ptr<Graphics> graphics_;
  std::vector<_SDL_GameController*> pads_;
  bool fullScreen_ = false;
  int windowedW_ = 0, windowedH_ = 0;  // the window's size and place before full screen
  int windowedX_ = 0, windowedY_ = 0;
  bool coversDisplay_ = false;  // full screen made by hand, with no window manager to ask
  bool focused_ = true;
  double focusLostAt_ = 0.0;  // on the frame clock
  bool vsync_ = false;
  std::string rendererName_;
  int refreshRate_ = 60;
  long frame_ = 0;
  std::vector<ScriptEvent> script_;
  size_t scriptNext_ = 0;
  std::string dumpError_;
  std::vector<std::pair<long, Vec2>> pendingReleases_;
  double lastClock_ = -1.0;
  struct Pointer {
    Ref<GameObject> pressed;
  } pointer_;
};

}  // namespace engine
