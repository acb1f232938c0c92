// SDL2 window, GL context and the translation of SDL events to engine input.
#ifndef __EMSCRIPTEN__
#include "viewer/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "viewer/XErrorTrap.h"

namespace kosmara::viewer {

namespace {

// Opens the one window with its GL 3.3 core context, and once per Poll drains SDL's event queue
// into two outputs. Flags and the pointer position go back to the caller in Events, while keys,
// buttons, touches and pad axes are translated by the small mapping functions here and passed to
// the engine's input when the caller asks for it. Pointer position, drawable size and the primary
// finger live in the window, so they carry over from one Poll to the next. Open must succeed
// before anything else, and its context is current when it returns. If the X window vanishes, Poll
// reports quit, and Present and the destructor leave SDL alone.
std::optional<engine::Key> KeyOf(SDL_Scancode s) {
    using engine::Key;
    // Both enums must number the letters in a row: SDL's D is A + 3, and so must Key's be.
    // Scancodes name the key's place on the board, not its printed letter, so bindings keep their
    // place on other layouts.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL puts 0 after 9, not before 1, so the range stops at 9 and the switch below handles 0.
    // The keypad digits follow the same pattern.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
    // These keys have no shared order in the two enums, so each is paired by hand.
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return Key::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::KeypadPeriod;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_GRAVE:
            return Key::BackQuote;
        // Poll passes no key event to the engine for these, though its own shortcuts still see
        // them: Pause has no entry here and yet sets `pauseKey`.
        default:
            return std::nullopt;
    }
}

// SDL numbers mouse buttons from 1 (left, middle, right); the engine from 0 (left, right, middle).
int ButtonOf(uint8_t sdlButton) {
    // Right and middle trade places between the two numberings, so subtracting 1 would be wrong
    // for them.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Side buttons follow on: SDL's 4 becomes 3, and 5 becomes 4.
            return sdlButton - 1;
    }
}

// SDL's game-controller layout is the engine's; both follow the common twin-stick pad.
std::optional<engine::GamepadButton> PadButtonOf(uint8_t b) {
    using engine::GamepadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        // Buttons outside the common layout, such as paddles on some pads, give nothing, and Poll
        // skips them.
        default:
            return std::nullopt;
    }
}

// Only the axis is renamed. Values keep SDL's direction, in which a stick's Y grows downwards.
std::optional<engine::GamepadAxis> PadAxisOf(uint8_t a) {
    using engine::GamepadAxis;
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Each failure undoes the steps before it, sets `error` and returns null. A width or height of 0
// or less asks for a size picked from the display.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool fullscreen,
                                     std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error =
            std::string("cannot start SDL video: ") + SDL_GetError() + " (is a display set, e.g. DISPLAY?)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (width <= 0 || height <= 0) {
        // The largest 16:9 that fits beside the desktop's panels; 1280x720 when the display says nothing.
        SDL_Rect usable{0, 0, 1280, 720};
        // A failed call or a tiny area falls back to the default, which also keeps the divisions
        // below from giving a zero size.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w < 16 || usable.h < 9)
            usable = {0, 0, 1280, 720};
        // The narrower limit wins. A usable area of 1920x1040 gives min(1920, 1848) = 1848 wide
        // and 1039 high; 1080x1900 gives 1080x607. Multiplying before dividing keeps the integer
        // rounding to under a pixel.
        width = std::min(usable.w, usable.h * 16 / 9);
        height = width * 9 / 16;
    }
    // Desktop fullscreen covers the screen in its present video mode, so the display does not
    // switch resolution.
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    // Asks for swaps in step with the display's refresh. The result is not checked: a driver that
    // refuses only leaves the swaps unsynchronised.
    SDL_GL_SetSwapInterval(1);
    XErrorTrap::Install(window);
    // A pad is a bonus: without the subsystem the keyboard and mouse still play. Pads already plugged
    // in arrive as device-added events, as hot-plugged ones do.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
    std::unique_ptr<Window> w(new Window());
    w->window_ = window;
    w->context_ = context;
    w->fullscreen_ = fullscreen;
    // Read back instead of copied from the request, since fullscreen or the window manager may
    // give another size.
    SDL_GL_GetDrawableSize(window, &w->width_, &w->height_);
    return w;
}

Window::~Window() {
    // A destroyed X window cannot be taken down cleanly: each call would raise another X error, and
    // SDL_Quit puts Xlib's exiting handler back first. The process is ending; leave it to the OS.
    if (XErrorTrap::windowGone()) return;
    // Reverse order of creation: the context goes before its window, and SDL itself last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_Quit();
}

// `fullscreen_` follows only a change that SDL accepted. The new size is not read here; it comes
// through the size event in Poll.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
        0)
        fullscreen_ = on;
}

// Takes every waiting event, whether or not `feed` is set. Without `feed` the engine input gets
// nothing, but the flags, pointer, size and pad connections are still kept up, so a menu works
// from Events alone.
Window::Events Window::Poll(engine::Input& live, bool feed) {
    Events out;
    out.quit = XErrorTrap::windowGone();
    // While paused the events go to the menu only; a scratch sink keeps the code below one path.
    struct Sink {
        // Null while not feeding, which turns each call below into a no-op.
        engine::Input* input;
        void PressKey(engine::Key k) {
            if (input) input->PressKey(k);
        }
        void ReleaseKey(engine::Key k) {
            if (input) input->ReleaseKey(k);
        }
        void SetMousePosition(engine::Vector2 p) {
            if (input) input->SetMousePosition(p);
        }
        void PressMouseButton(int b) {
            if (input) input->PressMouseButton(b);
        }
        void ReleaseMouseButton(int b) {
            if (input) input->ReleaseMouseButton(b);
        }
        void AddScroll(float n) {
            if (input) input->AddScroll(n);
        }
        void BeginTouch(int id, engine::Vector2 p) {
            if (input) input->BeginTouch(id, p);
        }
        void MoveTouch(int id, engine::Vector2 p) {
            if (input) input->MoveTouch(id, p);
        }
        void EndTouch(int id, engine::Vector2 p) {
            if (input) input->EndTouch(id, p);
        }
        void PressGamepadButton(engine::GamepadButton b) {
            if (input) input->PressGamepadButton(b);
        }
        void ReleaseGamepadButton(engine::GamepadButton b) {
            if (input) input->ReleaseGamepadButton(b);
        }
        void SetGamepadAxis(engine::GamepadAxis a, float v) {
            if (input) input->SetGamepadAxis(a, v);
        }
    } input{feed ? &live : nullptr};
    SDL_Event e;
    // Checked before every event, because SDL_PollEvent itself talks to the X server and an
    // earlier event's handling may have found the window gone.
    while (!XErrorTrap::windowGone() && SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for every size change, whether made by the user or by a call such
                // as SetFullscreen. The drawable size is in pixels, which is what the viewer's
                // frame needs.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
                    out.resized = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's auto-repeat is dropped, so holding a key is one press and F11 does
                // not toggle over and over.
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN) {
                    const SDL_Scancode sc = e.key.keysym.scancode;
                    // The flags are or-ed, so a press is not lost when another key follows in the
                    // same Poll. These keys are not swallowed: F12 also reaches the engine below
                    // as Key::F12.
                    out.screenshot |= sc == SDL_SCANCODE_F12;
                    out.fullscreen |= sc == SDL_SCANCODE_F11;
                    out.overlay |= sc == SDL_SCANCODE_F3;
                    out.pauseKey |= sc == SDL_SCANCODE_P || sc == SDL_SCANCODE_PAUSE;
                    out.escape |= sc == SDL_SCANCODE_ESCAPE;
                }
                if (auto key = KeyOf(e.key.keysym.scancode)) {
                    if (e.type == SDL_KEYDOWN)
                        input.PressKey(*key);
                    else
                        input.ReleaseKey(*key);
                }
                break;
            case SDL_MOUSEMOTION:
                // Kept in the window as well, so a Poll without motion still reports the last
                // known position.
                pointerX_ = static_cast<float>(e.motion.x);
                pointerY_ = static_cast<float>(e.motion.y);
                input.SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
                // The position goes before the button, so the engine has the place of the click
                // when the press arrives.
                input.SetMousePosition({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                pointerX_ = static_cast<float>(e.button.x);
                pointerY_ = static_cast<float>(e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) out.clicked = true;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.PressMouseButton(ButtonOf(e.button.button));
                else
                    input.ReleaseMouseButton(ButtonOf(e.button.button));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index; in the removed event it is an instance id. That
                // is why the closing below looks the pad up by instance. An unopened pad gives
                // null there and is skipped.
                if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                    SDL_GameControllerClose(pad);
                    // An unplugged pad lets go of everything it held.
                    for (int b = 0; b < engine::kGamepadButtonCount; ++b)
                        input.ReleaseGamepadButton(static_cast<engine::GamepadButton>(b));
                    // Axes rest at 0, sticks and triggers alike; otherwise a stick held at
                    // unplugging would go on steering.
                    for (int a = 0; a < engine::kGamepadAxisCount; ++a)
                        input.SetGamepadAxis(static_cast<engine::GamepadAxis>(a), 0);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto b = PadButtonOf(e.cbutton.button)) {
                    // Start doubles as the pause key, on the press only, and still reaches the
                    // engine as a button.
                    if (e.type == SDL_CONTROLLERBUTTONDOWN && *b == engine::GamepadButton::Start)
                        out.pauseKey = true;
                    if (e.type == SDL_CONTROLLERBUTTONDOWN)
                        input.PressGamepadButton(*b);
                    else
                        input.ReleaseGamepadButton(*b);
                    // Set by presses and releases but not by axes, so a drifting stick does not
                    // count as using the pad.
                    out.padUsed = true;
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // SDL's range is lopsided: -32768 / 32767 falls just below -1 and is clamped,
                // while 32767 gives exactly 1. Triggers run from 0 to 1.
                if (auto a = PadAxisOf(e.caxis.axis))
                    input.SetGamepadAxis(*a, std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
                break;
            case SDL_MOUSEWHEEL:
                input.AddScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Each finger is its own touch; the first one down is also the primary pointer, as a
                // touch screen's is.
                const engine::Vector2 at(e.tfinger.x * static_cast<float>(width_),
                                         e.tfinger.y * static_cast<float>(height_));
                const int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) input.BeginTouch(id, at);
                if (e.type == SDL_FINGERMOTION) input.MoveTouch(id, at);
                if (e.type == SDL_FINGERUP) input.EndTouch(id, at);
                // A negative value means no primary finger. Only a finger going down can claim the
                // role, so when the primary lifts, fingers already on the screen do not take over.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) primaryFinger_ = e.tfinger.fingerId;
                // Other fingers stop here: they are touches only and never move the pointer or the
                // mouse button.
                if (e.tfinger.fingerId != primaryFinger_) break;
                input.SetMousePosition(at);
                pointerX_ = at.x;
                pointerY_ = at.y;
                // The primary finger plays the left button, so code that knows only the mouse
                // works by touch.
                if (e.type == SDL_FINGERDOWN) {
                    input.PressMouseButton(0);
                    out.clicked = true;
                }
                if (e.type == SDL_FINGERUP) {
                    input.ReleaseMouseButton(0);
                    // Cleared last, since the lifting finger had to pass the comparison above to
                    // release the button.
                    primaryFinger_ = -1;
                }
                break;
            }
            default:
                break;
        }
    }
    out.quit |= XErrorTrap::windowGone();  // lost while polling
    // Copied after the loop, so the caller gets the newest position of this Poll, or the earlier
    // one when nothing moved.
    out.pointerX = pointerX_;
    out.pointerY = pointerY_;
    return out;
}

// Shows what was drawn since the last call. With the swap interval set in Open it may wait for the
// display, which paces the caller's loop; once the window is gone it returns at once.
void Window::Present() {
    if (XErrorTrap::windowGone()) return;
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace kosmara::viewer
#endif
