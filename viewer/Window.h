// A desktop window with an OpenGL 3.3 core context (SDL2): its keyboard, mouse and touch events are fed
// to a world's input service, in the engine's own key names and screen pixels from the top-left, and
// so are a game controller's buttons and axes (SDL's game-controller API, hot-plugged). The browser
// build's Window is the page's canvas (WindowWeb.cpp).
#pragma once
#include <memory>
#include <string>

namespace engine {
class Input;
}

namespace kosmara::viewer {

class Window {
public:
    // A width or height of 0 opens at the largest 16:9 size that fits the display's usable area.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool fullscreen,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Events {
        bool quit = false;        // the window was closed
        bool screenshot = false;  // F12 went down
        bool resized = false;
        bool padUsed = false;  // a gamepad button changed
        bool focusLost = false, focusGained = false;
        bool fullscreen = false;  // F11 went down
        bool overlay = false;     // F3 went down
        bool pauseKey = false;    // P, Pause or the pad's Start went down
        bool escape = false;
        bool clicked = false;                // the primary button went down, at `pointer`
        float pointerX = -1, pointerY = -1;  // the pointer's last position, -1 when unknown
    };
    // Handles every pending event; feeds `input` unless `feed` is false (the game is paused and the
    // events belong to the front end's menu).
    Events Poll(engine::Input& input, bool feed = true);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Shows the frame drawn into the window's framebuffer.
    void Present();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    float pointerX_ = -1, pointerY_ = -1;
    long long primaryFinger_ = -1;  // the finger that is the pointer, -1 when none
};

}  // namespace kosmara::viewer
