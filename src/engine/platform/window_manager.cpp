#include "engine/platform/window_manager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(ARROWDUEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool HasWindowManager(SDL_Window* window) {
#if defined(ARROWDUEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no manager has ever announced itself on this server
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &items, &after, &data);
  bool announced = got == Success && type == XA_WINDOW && format == 32 && items == 1;
  if (data) XFree(data);
  return announced;
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine
