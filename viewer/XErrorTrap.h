// XErrorTrap: keeps a window whose X drawable was destroyed under it (a forced close, as
// `xdotool windowclose` does), or whose X connection was killed (`xdotool windowkill`, a window
// manager's kill), from ending the process. Xlib's default handlers exit at once, with no summary or
// record; here the loss is noted and the window reports it as a close. Other X errors are printed
// and survived. Without X11 (another video driver, or built without libX11) it
// does nothing.
#pragma once

struct SDL_Window;

namespace kosmara::viewer {

class XErrorTrap {
public:
    // Installs the handler when `window` is an X11 window.
    static void Install(SDL_Window* window);
    static bool windowGone();
};

}  // namespace kosmara::viewer
