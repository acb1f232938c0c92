// The X error handler (kept apart: Xlib's macros clash with engine names).
#ifndef __EMSCRIPTEN__
#include "viewer/XErrorTrap.h"

#include <SDL2/SDL.h>

#if KOSMARA_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#endif

namespace kosmara::viewer {

namespace {

bool g_gone = false;

#if KOSMARA_X11
int OnXError(Display* display, XErrorEvent* e) {
    if (e->error_code == BadDrawable || e->error_code == BadWindow) {
        g_gone = true;
        return 0;
    }
    char text[160];
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "kosmara view: X error: %s (request %d)\n", text, e->request_code);
    return 0;
}
#endif

}  // namespace

void XErrorTrap::Install(SDL_Window* window) {
#if KOSMARA_X11
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) XSetErrorHandler(OnXError);
#else
    (void)window;
#endif
}

bool XErrorTrap::windowGone() {
    return g_gone;
}

}  // namespace kosmara::viewer
#endif
