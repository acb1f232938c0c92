// A desktop window with an OpenGL 3.3 core context (SDL2): its keyboard, mouse and touch events are fed
// to a world's input service, in the engine's own key names and screen pixels from the top-left, and
// so are a game controller's buttons and axes (SDL's game-controller API, hot-plugged).
#pragma once
#include <memory>
#include <string>

namespace engine {
class Input;
}

namespace kosmara::viewer {

class Window {
public:
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Events {
        bool quit = false;        // the window was closed
        bool screenshot = false;  // F12 went down
        bool resized = false;
        bool padUsed = false;  // a gamepad button changed
    };
    // Handles every pending event, feeding `input`.
    Events Poll(engine::Input& input);
    // Shows the frame drawn into the window's framebuffer.
    void Present();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace kosmara::viewer
