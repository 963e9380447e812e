#include "platform/windowsize.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kt {

bool windowHasSize(SDL_Window* window, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return true;
  using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
  const auto get = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
  XWindowAttributes a{};
  const bool known = get && get(info.info.x11.display, info.info.x11.window, &a) != 0;
  dlclose(xlib);
  return !known || (a.width == w && a.height == h);
#else
  (void)window, (void)w, (void)h;
  return true;
#endif
}

}  // namespace kt
