/*
 * Asks Xlib directly about an SDL window, through functions looked up at run time in the libX11
 * already in the process. When a step fails, the size check answers true and the place query
 * false.
 */
#include "platform/windowsize.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kt {

bool windowHasSize(SDL_Window* window, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // RTLD_NOLOAD yields a handle only if the library is already loaded; it still adds a reference,
  // which dlclose gives back.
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

bool windowPlace(SDL_Window* window, int& left, int& top) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return false;
  using Translate = int (*)(Display*, Window, Window, int, int, int*, int*, Window*);
  using Root = Window (*)(Display*);
  const auto translate = reinterpret_cast<Translate>(dlsym(xlib, "XTranslateCoordinates"));
  const auto root = reinterpret_cast<Root>(dlsym(xlib, "XDefaultRootWindow"));
  Display* d = info.info.x11.display;
  int x = 0, y = 0;
  Window child = 0;
  // Maps the window's own (0, 0) to root coordinates; zero means the two are on different screens.
  const bool known = translate && root && translate(d, info.info.x11.window, root(d), 0, 0, &x, &y, &child) != 0;
  dlclose(xlib);
  if (known) left = x, top = y;
  return known;
#else
  (void)window, (void)left, (void)top;
  return false;
#endif
}

}  // namespace kt
