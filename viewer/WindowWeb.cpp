// The browser build's window: the page's canvas with a WebGL 2 context (emscripten's html5 API). The
// browser delivers events between the page's frame callbacks (app/FrameLoopWeb.cpp); they are queued and
// fed to the world's input in Poll, as the desktop window does.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "viewer/Window.h"

namespace kosmara::viewer {

namespace {

constexpr const char* kCanvas = "#canvas";

// Keys by the DOM's KeyboardEvent.code, which names the physical key whatever the layout.
std::optional<engine::Key> KeyOf(std::string_view code) {
    using engine::Key;
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Keypad0) + (code[6] - '0'));
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Insert", Key::Insert},
        {"Home", Key::Home},
        {"End", Key::End},
        {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        {"CapsLock", Key::CapsLock},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
        {"Minus", Key::Minus},
        {"Equal", Key::Equals},
        {"BracketLeft", Key::LeftBracket},
        {"BracketRight", Key::RightBracket},
        {"Semicolon", Key::Semicolon},
        {"Quote", Key::Quote},
        {"Comma", Key::Comma},
        {"Period", Key::Period},
        {"Slash", Key::Slash},
        {"Backslash", Key::Backslash},
        {"Backquote", Key::BackQuote},
        {"Pause", Key::Pause},
        {"NumpadEnter", Key::KeypadEnter},
        {"NumpadAdd", Key::KeypadPlus},
        {"NumpadSubtract", Key::KeypadMinus},
        {"NumpadMultiply", Key::KeypadMultiply},
        {"NumpadDivide", Key::KeypadDivide},
        {"NumpadDecimal", Key::KeypadPeriod},
    };
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    if (code.size() >= 2 && code[0] == 'F') return engine::KeyFromName(code);  // F1 .. F12
    return std::nullopt;
}

// The DOM numbers mouse buttons left, middle, right; the engine left, right, middle.
int ButtonOf(unsigned short domButton) {
    return domButton == 1 ? 2 : domButton == 2 ? 1 : domButton;
}

// What the browser said since the last Poll, in order.
struct Pending {
    enum class Kind {
        KeyDown,
        KeyUp,
        PointerTo,
        Press,
        Release,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Resize,
        FocusLost,
        FocusGained
    } kind;
    engine::Key key = engine::Key::None;
    int button = 0;  // or the finger's id
    float x = 0, y = 0;
};

// The browser's "standard" pad layout, by button index, as the engine names the buttons (6 and 7 are the
// analogue triggers, read as axes).
using engine::GamepadButton;
constexpr std::pair<int, GamepadButton> kPadButtons[] = {
    {0, GamepadButton::A},
    {1, GamepadButton::B},
    {2, GamepadButton::X},
    {3, GamepadButton::Y},
    {4, GamepadButton::LeftShoulder},
    {5, GamepadButton::RightShoulder},
    {8, GamepadButton::Back},
    {9, GamepadButton::Start},
    {10, GamepadButton::LeftStick},
    {11, GamepadButton::RightStick},
    {12, GamepadButton::DPadUp},
    {13, GamepadButton::DPadDown},
    {14, GamepadButton::DPadLeft},
    {15, GamepadButton::DPadRight},
    {16, GamepadButton::Guide},
};

struct Page {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::vector<Pending> pending;
    long primaryTouch = -1;  // the finger that is the pointer, as on a touch screen
    double cssToPixels = 1;
    // The pad as last fed to the input, so only changes become events.
    bool padButtons[engine::kGamepadButtonCount] = {};
    float padAxes[engine::kGamepadAxisCount] = {};
};

// The browser's pads are polled (the Gamepad API has no button events): the first connected pad with
// the standard layout feeds the engine's pad, as the desktop window's first controller does.
bool PollGamepad(Page& page, engine::Input* input, bool& start) {
    bool used = false;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    EmscriptenGamepadEvent pad{};
    bool found = false;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !found; ++i)
        found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected &&
                std::strcmp(pad.mapping, "standard") == 0;
    bool buttons[engine::kGamepadButtonCount] = {};
    float axes[engine::kGamepadAxisCount] = {};
    if (found) {  // an unplugged pad lets go of everything it held
        for (const auto& [index, button] : kPadButtons)
            if (index < pad.numButtons) buttons[static_cast<int>(button)] = pad.digitalButton[index];
        for (int a = 0; a < 4 && a < pad.numAxes; ++a)
            axes[a] = static_cast<float>(pad.axis[a]);
        if (pad.numButtons > 7) {
            axes[static_cast<int>(engine::GamepadAxis::LeftTrigger)] =
                static_cast<float>(pad.analogButton[6]);
            axes[static_cast<int>(engine::GamepadAxis::RightTrigger)] =
                static_cast<float>(pad.analogButton[7]);
        }
    }
    for (int b = 0; b < engine::kGamepadButtonCount; ++b) {
        if (buttons[b] == page.padButtons[b]) continue;
        page.padButtons[b] = buttons[b];
        used = true;
        start |= buttons[b] && static_cast<GamepadButton>(b) == GamepadButton::Start;
        if (!input) continue;
        if (buttons[b])
            input->PressGamepadButton(static_cast<GamepadButton>(b));
        else
            input->ReleaseGamepadButton(static_cast<GamepadButton>(b));
    }
    for (int a = 0; a < engine::kGamepadAxisCount; ++a) {
        if (axes[a] == page.padAxes[a]) continue;
        page.padAxes[a] = axes[a];
        if (input) input->SetGamepadAxis(static_cast<engine::GamepadAxis>(a), axes[a]);
    }
    return used;
}

// The canvas fills the page: its drawing buffer is its CSS size in device pixels.
void FitCanvas(Page& page, int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    page.cssToPixels = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * page.cssToPixels)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * page.cssToPixels)));
    emscripten_set_canvas_element_size(kCanvas, width, height);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto& page = *static_cast<Page*>(data);
    const auto key = KeyOf(e->code);
    if (!key) return EM_FALSE;
    if (e->repeat) return EM_TRUE;
    page.pending.push_back(
        {type == EMSCRIPTEN_EVENT_KEYDOWN ? Pending::Kind::KeyDown : Pending::Kind::KeyUp, *key});
    // The page does not scroll on Space or the arrows; the browser keeps its function keys.
    return (*key >= engine::Key::F1 && *key <= engine::Key::F12) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& page = *static_cast<Page*>(data);
    const float x = static_cast<float>(e->targetX * page.cssToPixels);
    const float y = static_cast<float>(e->targetY * page.cssToPixels);
    page.pending.push_back({Pending::Kind::PointerTo, engine::Key::None, 0, x, y});
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        page.pending.push_back({Pending::Kind::Press, engine::Key::None, ButtonOf(e->button)});
    if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        page.pending.push_back({Pending::Kind::Release, engine::Key::None, ButtonOf(e->button)});
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto& page = *static_cast<Page*>(data);
    // One notch is about 100 pixels or 3 lines; the DOM's y grows toward the user.
    const double unit = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    if (e->deltaY != 0)
        page.pending.push_back(
            {Pending::Kind::Scroll, engine::Key::None, 0, 0, static_cast<float>(-e->deltaY / unit)});
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& page = *static_cast<Page*>(data);
    const bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool end = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    const Pending::Kind kind = start ? Pending::Kind::TouchBegin
                               : end ? Pending::Kind::TouchEnd
                                     : Pending::Kind::TouchMove;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const float x = static_cast<float>(t.targetX * page.cssToPixels);
        const float y = static_cast<float>(t.targetY * page.cssToPixels);
        page.pending.push_back({kind, engine::Key::None, static_cast<int>(t.identifier), x, y});
        // The first finger down is also the pointer, as on a touch screen.
        if (start && page.primaryTouch < 0) page.primaryTouch = t.identifier;
        if (t.identifier != page.primaryTouch) continue;
        page.pending.push_back({Pending::Kind::PointerTo, engine::Key::None, 0, x, y});
        if (start) page.pending.push_back({Pending::Kind::Press, engine::Key::None, 0});
        if (end) {
            page.pending.push_back({Pending::Kind::Release, engine::Key::None, 0});
            page.primaryTouch = -1;
        }
    }
    return EM_TRUE;  // no emulated mouse events follow
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<Page*>(data)->pending.push_back({Pending::Kind::Resize});
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<Page*>(data)->pending.push_back(
        {type == EMSCRIPTEN_EVENT_BLUR ? Pending::Kind::FocusLost : Pending::Kind::FocusGained});
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* data) {
    static_cast<Page*>(data)->pending.push_back({Pending::Kind::Resize});
    return EM_FALSE;
}

}  // namespace

// The canvas fills the page whatever size is asked for; fullscreen needs the user's gesture, so it is
// only asked for here.
std::unique_ptr<Window> Window::Open(const std::string& title, int, int, bool fullscreen,
                                     std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL 2 (the game needs it)";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_window_title(title.c_str());

    auto* page = new Page();
    page->context = context;
    std::unique_ptr<Window> w(new Window());
    w->window_ = page;
    FitCanvas(*page, w->width_, w->height_);
    const char* doc = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(doc, page, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(doc, page, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(kCanvas, page, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(doc, page, EM_TRUE, OnMouse);  // a release outside still ends a drag
    emscripten_set_mousemove_callback(kCanvas, page, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, page, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(kCanvas, page, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, page, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, page, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, page, EM_TRUE, OnTouch);
    emscripten_set_resize_callback(doc, page, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(page, EM_FALSE, OnOrientation);
    emscripten_set_blur_callback(doc, page, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(doc, page, EM_FALSE, OnFocus);
    if (fullscreen) w->SetFullscreen(true);
    return w;
}

Window::~Window() {
    auto* page = static_cast<Page*>(window_);
    if (!page) return;
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(page->context);
    delete page;
}

void Window::SetFullscreen(bool on) {
    // The browser grants fullscreen only inside a user's event, so the request waits for the next one.
    const EMSCRIPTEN_RESULT r =
        on ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
    if (r == EMSCRIPTEN_RESULT_SUCCESS || r == EMSCRIPTEN_RESULT_DEFERRED) fullscreen_ = on;
}

Window::Events Window::Poll(engine::Input& live, bool feed) {
    Events out;
    auto& page = *static_cast<Page*>(window_);
    // While paused the events go to the front end's menu only.
    engine::Input* input = feed ? &live : nullptr;
    for (const Pending& p : page.pending) {
        switch (p.kind) {
            case Pending::Kind::KeyDown:
                out.screenshot |= p.key == engine::Key::F12;
                out.fullscreen |= p.key == engine::Key::F11;
                out.overlay |= p.key == engine::Key::F3;
                out.pauseKey |= p.key == engine::Key::P || p.key == engine::Key::Pause;
                out.escape |= p.key == engine::Key::Escape;
                if (input) input->PressKey(p.key);
                break;
            case Pending::Kind::KeyUp:
                if (input) input->ReleaseKey(p.key);
                break;
            case Pending::Kind::PointerTo:
                pointerX_ = p.x;
                pointerY_ = p.y;
                if (input) input->SetMousePosition({p.x, p.y});
                break;
            case Pending::Kind::Press:
                out.clicked |= p.button == 0;
                if (input) input->PressMouseButton(p.button);
                break;
            case Pending::Kind::Release:
                if (input) input->ReleaseMouseButton(p.button);
                break;
            case Pending::Kind::Scroll:
                if (input) input->AddScroll(p.y);
                break;
            case Pending::Kind::TouchBegin:
                if (input) input->BeginTouch(p.button, {p.x, p.y});
                break;
            case Pending::Kind::TouchMove:
                if (input) input->MoveTouch(p.button, {p.x, p.y});
                break;
            case Pending::Kind::TouchEnd:
                if (input) input->EndTouch(p.button, {p.x, p.y});
                break;
            case Pending::Kind::Resize: {
                const int oldWidth = width_, oldHeight = height_;
                FitCanvas(page, width_, height_);
                out.resized |= width_ != oldWidth || height_ != oldHeight;
                break;
            }
            case Pending::Kind::FocusLost:
                out.focusLost = true;
                break;
            case Pending::Kind::FocusGained:
                out.focusGained = true;
                break;
        }
    }
    page.pending.clear();
    bool start = false;
    out.padUsed = PollGamepad(page, input, start);
    out.pauseKey |= start;
    out.pointerX = pointerX_;
    out.pointerY = pointerY_;
    return out;
}

// The browser shows the canvas when the frame callback returns; the page counts the frames.
void Window::Present() {
    EM_ASM({
        if (Module["framePresented"]) Module["framePresented"]();
    });
}

}  // namespace kosmara::viewer
#endif
