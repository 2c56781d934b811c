#include "screens/screen_sp.h"

#include "engine/core/log.h"

std::optional<engine::Resolution> Screen_sp::Pick(const std::vector<engine::Resolution>& modes) {
  std::optional<engine::Resolution> best;
  for (const engine::Resolution& r : modes)
    if (!best || r.width > best->width || (r.width == best->width && r.height < best->height))
      best = r;
  return best;
}

void Screen_sp::Awake() {
  std::optional<engine::Resolution> pick = Pick(engine::Display::resolutions());
  if (!pick) return;
  if (engine::Application::isMobilePlatform()) {
    engine::Display::SetResolution(pick->width, pick->height, true);
    return;
  }
  // A desktop player sizes the window and chooses full screen with F11 themselves.
  engine::Log::Debug(engine::Str("Screen_sp: the desktop keeps its window (a phone would take ",
                                 pick->width, "x", pick->height, " in full screen)"));
}
