#pragma once
// Whether a window manager looks after the game's window. One that follows the desktop's
// conventions (EWMH, as openbox, GNOME or KDE do) announces itself on the root window and
// carries out full screen; on a bare X server nobody moves or sizes a window, so the window
// layer covers the display itself. Any other video driver (Wayland, a console) has its own.
struct SDL_Window;

namespace engine {

bool HasWindowManager(SDL_Window* window);

}  // namespace engine
