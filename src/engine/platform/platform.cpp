#include "engine/platform/platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/platform/storage.h"
#include "engine/platform/window_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/render/screenshot.h"
#include "engine/ui/dump.h"
#include "engine/ui/ui.h"

namespace engine {

// Compares with what ToString gives for each choice, so a name is spelled in one place only. The
// match is exact: "Auto" or an empty text gives none.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
  for (RendererChoice c :
       {RendererChoice::Auto, RendererChoice::Accelerated, RendererChoice::Software})
    if (text == ToString(c)) return c;
  return std::nullopt;
}

const char* ToString(RendererChoice choice) {
  switch (choice) {
    case RendererChoice::Auto:
      return "auto";
    case RendererChoice::Accelerated:
      return "accelerated";
    case RendererChoice::Software:
      return "software";
  }
  // Reached only by a value outside the enum.
  return "auto";
}

namespace {
std::unique_ptr<Platform> g_platform;
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Platform::Close);
[[maybe_unused]] const bool kResetFocus =
    ProgramState::OnReset([] { Platform::FocusChanged().Clear(); });

// The OpenGL driver's name for what draws (GL_RENDERER), when the current renderer is OpenGL.
std::string OpenGlRendererName() {
  // Without a current context there is no OpenGL to ask, as when SDL draws through another
  // interface or in software.
  if (!SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up through SDL at run time, so the program needs no link to an OpenGL library of its
  // own.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}
constexpr const char* kPauseSetting = "PauseOnFocusLoss";
// Real seconds after losing the focus in which frames still run.
constexpr double kFocusLossGrace = 0.5;

// A steady clock does not jump when the system time is set, so differences between two readings
// hold. FrameClock and Focus must both use it, as their times are subtracted from each other.
double ClockSeconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

std::optional<KeyCode> MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's back key
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_F11:
      return KeyCode::F11;
    case SDLK_F12:
      return KeyCode::F12;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    default:
      break;
  }
  // SDL's letter and digit codes are their ASCII values, so the offset carries over: SDLK_c is 2
  // past SDLK_a and becomes KeyCode::A + 2. This needs the letters and the Alpha digits to stay
  // consecutive in KeyCode.
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  return std::nullopt;
}

std::optional<GamepadButton> MapPad(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return std::nullopt;
  }
}

std::optional<GamepadAxis> MapAxis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    default:
      return std::nullopt;
  }
}

// Numbers the buttons 0 left, 1 right, 2 middle, unlike SDL, where the middle one comes second.
// Other buttons give -1, which PumpEvents drops.
int PointerButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

Platform* Platform::Open(const PlatformConfig& config) {
  if (g_platform) return g_platform.get();
  std::unique_ptr<Platform> p(new Platform(config));
  if (!p->Start()) return nullptr;
  g_platform = std::move(p);
  World::Get().AddSystem(g_platform.get());
  if (!config.headless) Display::services(g_platform.get());
  // A headless run has no desktop for the player to see a browser on.
  Application::desktop(!config.headless);
  return g_platform.get();
}

Platform* Platform::Get() { return g_platform.get(); }

void Platform::Close() {
  if (!g_platform) return;
  if (Display::services() == g_platform.get()) Display::services(nullptr);
  Application::desktop(true);
  World::Get().RemoveSystem(g_platform.get());
  g_platform.reset();
}

Platform::Platform(const PlatformConfig& config) : config_(config) {}

bool Platform::Start() {
  if (config_.headless) {
    // No display is needed: an off-screen surface. SDL's off-screen video driver, else its
    // dummy one, which here also opens the terminal and the machine's input devices.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Str("Platform: SDL did not start: ", SDL_GetError()));
        return false;
      }
    }
    return MakeHeadlessTarget(config_.width, config_.height);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(Str("Platform: SDL did not start: ", SDL_GetError()));
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The click that brings the window back aims or presses a button too. SDL would drop a click
  // handled within 10 ms of the focus, and after a slow frame both are handled together.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.width, config_.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(Str("Platform: cannot open a window: ", SDL_GetError()));
    return false;
  }
  if (!MakeWindowRenderer()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    refreshRate_ = mode.refresh_rate;
  graphics_ = std::make_unique<Graphics>(renderer_);
  graphics_->drawsEveryFrame(true);
  Graphics::current(graphics_.get());
  UpdateSize();
  Runtime::frameClock([this] { return FrameClock(); });
  return true;
}

bool Platform::MakeWindowRenderer() {
  RendererChoice choice = config_.renderer;
  // The stored setting counts only when the config leaves the choice open; an explicit choice in
  // the config wins over it.
  if (choice == RendererChoice::Auto && Settings::HasKey(kRendererSetting)) {
    std::string text = Settings::GetString(kRendererSetting);
    if (auto c = ParseRendererChoice(text))
      choice = *c;
    else
      Log::Warning(Str("Platform: the setting ", kRendererSetting, " is '", text,
                       "', not auto, accelerated or software; choosing by itself"));
  }
  // Asked for with the accelerated renderer only. The software renderer below is made without it,
  // and FrameClock's sleep does the pacing.
  Uint32 vsync = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (choice != RendererChoice::Software) {
    // A failure here is not final, even when acceleration was asked for: renderer_ stays null and
    // the software branch below takes over. The check for OpenGL drawn by the processor applies to
    // Auto alone, so an explicit "accelerated" keeps such a renderer.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
      Log::Warning(Str("Platform: no accelerated renderer (", SDL_GetError(), "); ",
                       choice == RendererChoice::Accelerated ? "asked for one, but " : "",
                       "drawing in software"));
    } else if (choice == RendererChoice::Auto) {
      // OpenGL drawn by the processor (Mesa's llvmpipe, on machines without a graphics
      // driver) is several times slower than SDL's own software renderer.
      std::string gl = OpenGlRendererName();
      if (gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
          gl.find("Software Rasterizer") != std::string::npos) {
        Log::Info(Str("Platform: OpenGL is drawn by the processor (", gl,
                      "); drawing with SDL's software renderer instead"));
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
    }
  }
  if (!renderer_) {
    // A software renderer that shows its frames through OpenGL is no software renderer: the
    // window's own pixels take them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::Error(Str("Platform: cannot draw in the window: ", SDL_GetError()));
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Taken from the renderer that was made, since SDL may give one without the vsync that was
    // asked for.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rendererName_ = info.name;
    Log::Debug(Str("Platform: renderer ", info.name, vsync_ ? " with vsync" : ""));
  }
  Trace::Event("renderer", {{"name", rendererName_}, {"vsync", vsync_}});
  return true;
}

bool Platform::MakeHeadlessTarget(int w, int h) {
  bool everyFrame = graphics_ && graphics_->drawsEveryFrame();
  graphics_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  FreeSurface();
  renderer_ = nullptr;
  // Pixels the system hands out as zero pages, touched only where a frame draws: a headless
  // run that never draws never pays for them (SDL's own surface would clear them all first).
  w = std::max(1, w);
  h = std::max(1, h);
  constexpr size_t kAlign = 64;  // as SDL aligns a surface's pixels, for its vector blits
  surfacePixels_ = std::calloc(size_t(w) * size_t(h) * 4 + kAlign, 1);
  if (surfacePixels_) {
    auto at = (reinterpret_cast<uintptr_t>(surfacePixels_) + kAlign - 1) & ~uintptr_t{kAlign - 1};
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(reinterpret_cast<void*>(at), w, h, 32, w * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
  }
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(Str("Platform: cannot make the off-screen surface: ", SDL_GetError()));
    return false;
  }
  rendererName_ = "software";
  graphics_ = std::make_unique<Graphics>(renderer_, surface_);
  graphics_->drawsEveryFrame(everyFrame);
  Graphics::current(graphics_.get());
  Screen::Set(surface_->w, surface_->h);
  return true;
}

Platform::~Platform() {
  Runtime::frameClock(nullptr);
  for (auto* pad : pads_) SDL_GameControllerClose(pad);
  graphics_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  FreeSurface();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS |
                    (config_.headless ? 0u : Uint32(SDL_INIT_GAMECONTROLLER)));
  // The last user of SDL lets it free its own globals too (its desktop bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

void Platform::FreeSurface() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  std::free(surfacePixels_);
  surfacePixels_ = nullptr;
}

int Platform::width() const { return Screen::width(); }
int Platform::height() const { return Screen::height(); }

// A headless resize replaces the renderer and the Graphics, so pointers to the old ones must not
// be kept across it.
void Platform::Resize(int w, int h) {
  if (config_.headless) {
    MakeHeadlessTarget(w, h);
    return;
  }
  SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
  UpdateSize();
}

void Platform::UpdateSize() {
  int w = 0, h = 0;
  // The output size is in pixels and can be larger than the window's size on a high-density
  // display. When it cannot be read or is zero, Screen keeps the last good size.
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
    Screen::Set(w, h);
}

std::vector<Resolution> Platform::resolutions() const {
  std::vector<Resolution> out;
  // A negative index means SDL could not tell the display; the first one is used then.
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  int n = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) != 0) continue;
    Resolution r{mode.w, mode.h, mode.refresh_rate};
    // SDL can list the same size and rate more than once, for different pixel formats; equal
    // entries are kept once.
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;  // SDL lists the largest first
}

Resolution Platform::currentResolution() const {
  return {Screen::width(), Screen::height(), refreshRate_};
}

void Platform::fullScreen(bool on) {
  if (!window_) {
    fullScreen_ = on;
    return;
  }
  if (on == fullScreen_) return;
  fullScreen_ = on;
  if (on) {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    // Nobody would carry out the desktop's full screen: the window covers the display itself.
    coversDisplay_ = !HasWindowManager(window_);
  }
  if (coversDisplay_) {
    SDL_Rect bounds{0, 0, 0, 0};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (on && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
    } else if (!on) {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      if (windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
      coversDisplay_ = false;
    }
  } else {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(Str("Platform: cannot switch full screen: ", SDL_GetError()));
    // Back in the window at its old size (not every desktop restores it by itself).
    if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  }
  UpdateSize();
  Log::Debug(Str("Platform: full screen ", on ? "on" : "off",
                 coversDisplay_ ? " (no window manager: covering the display)" : "", ", ",
                 Screen::width(), "x", Screen::height()));
}

Signal<bool>& Platform::FocusChanged() {
  // Made on first use, so code that runs during static initialisation can subscribe already. It
  // belongs to no instance: subscribers outlast Close and go when the program state is reset.
  static Signal<bool> signal;
  return signal;
}

void Platform::Focus(bool on) {
  // Repeated reports of the same state end here, so listeners hear each change once. Window events
  // and the script both come through this method.
  if (on == focused_) return;
  focused_ = on;
  // Noted before the signal goes out; FrameClock counts the grace time from here.
  if (!on) focusLostAt_ = ClockSeconds();
  FocusChanged().Emit(on);
}

// On unless the setting says 0; a missing setting reads as 1.
bool Platform::pauseOnFocusLoss() { return Settings::GetInt(kPauseSetting, 1) != 0; }
void Platform::pauseOnFocusLoss(bool on) { Settings::SetInt(kPauseSetting, on ? 1 : 0); }

// The events have to be in order of their frames, because PlayScript stops at the first one that
// is not due. With frames 5 and 3 in that order, the second waits until frame 5.
void Platform::Script(std::vector<ScriptEvent> events) {
  script_ = std::move(events);
  scriptNext_ = 0;
}

// Mouse events come in window units, while Screen counts pixels. In a window 800 units wide with
// 1600 pixels of output, x = 100 becomes 100 * 1600 / 800 = 200. The lower bound of 1 keeps the
// division from zero.
Vec2 Platform::WindowToPixels(float x, float y) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  return {x * Screen::width() / float(std::max(1, ww)),
          y * Screen::height() / float(std::max(1, wh))};
}

void Platform::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Platform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      World::Get().Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateSize();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        Focus(false);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        Focus(true);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_F11 ||
           (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
        ToggleFullScreen();
      if (e.key.repeat) break;
      if (auto k = MapKey(e.key.keysym.sym)) Input::PushKey(*k, down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      int b = PointerButton(e.button.button);
      if (b < 0) break;
      Vec2 p = WindowToPixels(float(e.button.x), float(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::PushPointerDown(p, b);
      else
        Input::PushPointerUp(p, b);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Input::PushPointerMove(WindowToPixels(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 p{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
      if (e.type == SDL_FINGERDOWN)
        Input::PushPointerDown(p);
      else if (e.type == SDL_FINGERUP)
        Input::PushPointerUp(p);
      else
        Input::PushPointerMove(p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        Input::gamepadConnected(true);
        Log::Info(Str("Gamepad connected: ",
                      SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          break;
        }
      Input::gamepadConnected(!pads_.empty());
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = MapPad(e.cbutton.button))
        Input::PushGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = MapAxis(e.caxis.axis)) Input::PushGamepadAxis(*a, e.caxis.value / 32767.0f);
      break;
    default:
      break;
  }
}

void Platform::PlayScript() {
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    if (it->first <= frame_) {
      Input::PushPointerUp(it->second);
      it = pendingReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame_) {
    const ScriptEvent& e = script_[scriptNext_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Press:
        Input::PushPointerDown(e.pos);
        break;
      case ScriptEvent::Kind::Move:
        Input::PushPointerMove(e.pos);
        break;
      case ScriptEvent::Kind::Release:
        Input::PushPointerUp(e.pos);
        break;
      case ScriptEvent::Kind::Key:
        Input::PushKey(e.key, true);
        Input::PushKey(e.key, false);
        break;
      case ScriptEvent::Kind::KeyDown:
        Input::PushKey(e.key, true);
        break;
      case ScriptEvent::Kind::KeyUp:
        Input::PushKey(e.key, false);
        break;
      case ScriptEvent::Kind::Pad:
        Input::PushGamepadButton(e.pad, true);
        Input::PushGamepadButton(e.pad, false);
        break;
      case ScriptEvent::Kind::PadDown:
      case ScriptEvent::Kind::PadUp:
        Input::PushGamepadButton(e.pad, e.kind == ScriptEvent::Kind::PadDown);
        break;
      case ScriptEvent::Kind::Stick:
        Input::PushGamepadAxis(GamepadAxis::LeftX, e.pos.x);
        Input::PushGamepadAxis(GamepadAxis::LeftY, e.pos.y);
        break;
      case ScriptEvent::Kind::Quit:
        World::Get().Quit();
        break;
      case ScriptEvent::Kind::FocusOut:
      case ScriptEvent::Kind::FocusIn:
        Focus(e.kind == ScriptEvent::Kind::FocusIn);
        break;
      case ScriptEvent::Kind::Click: {
        GameObject* obj = ui::FindByPath(e.name);
        std::optional<Vec2> at;
        if (obj) {
          if (auto r = ui::ScreenRectOf(*obj))
            at = r->center();
          else if (Camera* cam = Camera::main())
            at = cam->WorldToScreenPoint(obj->transform().position());
        }
        if (!at) {
          Log::Warning(Str("Script: frame ", e.frame, ": no object named ", e.name, " to click"));
          break;
        }
        Input::PushPointerMove(*at);
        Input::PushPointerDown(*at);
        pendingReleases_.push_back({frame_ + 1, *at});
        break;
      }
      case ScriptEvent::Kind::Dump: {
        std::string why;
        if (!ui::WriteInterfaceDump(e.name, &why)) {
          Log::Error(Str("Script: frame ", e.frame, ": cannot write the dump ", e.name, ": ", why));
          if (dumpError_.empty()) dumpError_ = Str("cannot write the dump '", e.name, "': ", why);
        }
        break;
      }
    }
  }
}

void Platform::BeginFrame() {
  if (window_) PumpEvents();
  // A link's opener that failed is told to the player while the game runs.
  if (Application::childrenRunning()) Application::ReapChildren();
  PlayScript();
  Input::BeginFrame();
  ui::ProcessPointer();
  PointerToColliders();
  ++frame_;
}

void Platform::PointerToColliders() {
  // Only presses the interface did not take reach the battlefield.
  // Components are never taken off an object, so those there at the start are reached by
  // index (no copy, no allocation); any a callback adds wait for the next press.
  auto send = [](GameObject& obj, bool down) {
    const auto& list = obj.components();
    for (size_t i = 0, n = list.size(); i < n; ++i)
      if (Component* c = list[i].get(); c->isActiveAndEnabled())
        down ? c->OnMouseDown() : c->OnMouseUp();
  };
  if (Input::GetMouseButtonDown(0) && !Input::pointerConsumed()) {
    pointer_.pressed = nullptr;
    if (Camera* cam = Camera::main()) {
      Vec2 at = cam->ScreenToWorldPoint(Input::mousePosition());
      if (Collider2D* hit = Physics2D::OverlapPoint(at)) {
        pointer_.pressed = Ref<GameObject>(&hit->gameObject());
        send(hit->gameObject(), true);
      }
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    GameObject* obj = pointer_.pressed.get();
    pointer_.pressed = nullptr;
    if (obj && obj->activeInHierarchy()) send(*obj, false);
  }
}

void Platform::Render() {
  // Headless, nobody sees the frames: a screenshot draws the one it needs (CaptureFrame).
  if (!graphics_ || !window_) return;
  graphics_->DrawFrame();
  // With vsync this can wait for the display, and FrameClock then finds little or nothing left to
  // sleep.
  SDL_RenderPresent(renderer_);
}

// Returns the real seconds since the last call, after sleeping off what is left of the frame. At
// 60 Hz a frame lasts about 16.7 ms: when the work took 10 ms, it sleeps about 6.7 ms. The time is
// read again after the sleep, so waking late counts in the result.
float Platform::FrameClock() {
  auto seconds = ClockSeconds;
  double now = seconds();
  // A negative value means there was no call yet. Pretending the last one was a frame ago makes
  // the first step about one frame long, not the whole time since the clock's epoch.
  if (lastClock_ < 0) lastClock_ = now - 1.0 / refreshRate_;
  // Without vsync (or when the driver does not wait), keep to the display's rate.
  double target = lastClock_ + 1.0 / std::max(30, refreshRate_);
  // Rates below 30 are paced as 30. A remainder of half a millisecond or less is not worth a
  // sleep.
  if (now < target - 0.0005) {
    std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
    now = seconds();
  }
  float dt = float(now - lastClock_);
  lastClock_ = now;
  // Paused while the window is in the background: time stands still and we idle. The first
  // moments still run, so that what the game shows on losing the focus (its pause) is drawn
  // whole, not frozen as it begins to appear.
  if (paused() && now - focusLostAt_ >= kFocusLossGrace) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Read again after the sleep, so the time spent in the background does not arrive as one long
    // step when the focus returns.
    lastClock_ = seconds();
    return 0.0f;
  }
  return dt;
}

bool Platform::SaveScreenshot(const std::filesystem::path& file) {
  // The namespace is needed: without it the name would find this method, which would call itself
  // without end.
  return engine::SaveScreenshot(file);
}

}  // namespace engine
