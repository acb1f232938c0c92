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

// The connection itself is gone (the window manager or `xdotool windowkill` killed the client). Xlib
// then calls exit() unless an exit handler returns; every later call on the display does nothing.
int OnIOError(Display*) {
    if (!g_gone) std::fprintf(stderr, "kosmara view: the X connection was closed; ending the run\n");
    g_gone = true;
    return 0;
}

void OnIOErrorExit(Display*, void*) {
    g_gone = true;
}
#endif

}  // namespace

void XErrorTrap::Install(SDL_Window* window) {
#if KOSMARA_X11
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnIOError);
    XSetIOErrorExitHandler(wm.info.x11.display, OnIOErrorExit, nullptr);
#else
    (void)window;
#endif
}

bool XErrorTrap::windowGone() {
    return g_gone;
}

}  // namespace kosmara::viewer
#endif
