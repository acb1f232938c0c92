// Key: the keyboard keys the engine knows, with their names for content, scripts and settings files.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Fields.h"

// One list drives the enumeration, its names and its content form, so they never drift apart.
// clang-format off
#define KOSMARA_KEYS(KEY_)                                                                                  \
    KEY_(None)                                                                                              \
    KEY_(A) KEY_(B) KEY_(C) KEY_(D) KEY_(E) KEY_(F) KEY_(G) KEY_(H) KEY_(I) KEY_(J) KEY_(K) KEY_(L)         \
    KEY_(M) KEY_(N) KEY_(O) KEY_(P) KEY_(Q) KEY_(R) KEY_(S) KEY_(T) KEY_(U) KEY_(V) KEY_(W) KEY_(X)         \
    KEY_(Y) KEY_(Z)                                                                                         \
    KEY_(Alpha0) KEY_(Alpha1) KEY_(Alpha2) KEY_(Alpha3) KEY_(Alpha4) KEY_(Alpha5) KEY_(Alpha6) KEY_(Alpha7) \
    KEY_(Alpha8) KEY_(Alpha9)                                                                               \
    KEY_(Keypad0) KEY_(Keypad1) KEY_(Keypad2) KEY_(Keypad3) KEY_(Keypad4) KEY_(Keypad5) KEY_(Keypad6)       \
    KEY_(Keypad7) KEY_(Keypad8) KEY_(Keypad9)                                                               \
    KEY_(KeypadEnter) KEY_(KeypadPlus) KEY_(KeypadMinus) KEY_(KeypadMultiply) KEY_(KeypadDivide)            \
    KEY_(KeypadPeriod)                                                                                      \
    KEY_(Escape) KEY_(Space) KEY_(Return) KEY_(Tab) KEY_(Backspace) KEY_(Delete) KEY_(Insert) KEY_(Home)    \
    KEY_(End) KEY_(PageUp) KEY_(PageDown) KEY_(CapsLock)                                                    \
    KEY_(LeftShift) KEY_(RightShift) KEY_(LeftControl) KEY_(RightControl) KEY_(LeftAlt) KEY_(RightAlt)      \
    KEY_(UpArrow) KEY_(DownArrow) KEY_(LeftArrow) KEY_(RightArrow)                                          \
    KEY_(F1) KEY_(F2) KEY_(F3) KEY_(F4) KEY_(F5) KEY_(F6) KEY_(F7) KEY_(F8) KEY_(F9) KEY_(F10) KEY_(F11)    \
    KEY_(F12)                                                                                               \
    KEY_(Minus) KEY_(Equals) KEY_(LeftBracket) KEY_(RightBracket) KEY_(Semicolon) KEY_(Quote) KEY_(Comma)   \
    KEY_(Period) KEY_(Slash) KEY_(Backslash) KEY_(BackQuote) KEY_(Pause)
// clang-format on

namespace engine {

enum class Key : uint16_t {
#define KOSMARA_KEY_ENUM(name) name,
    KOSMARA_KEYS(KOSMARA_KEY_ENUM)
#undef KOSMARA_KEY_ENUM
};

// Number of Key values, None included; keys index arrays of this size.
inline constexpr int kKeyCount = 0
#define KOSMARA_KEY_COUNT(name) +1
    KOSMARA_KEYS(KOSMARA_KEY_COUNT)
#undef KOSMARA_KEY_COUNT
    ;

// The enumerator's name: "Escape", "LeftShift", "Alpha0", "F1".
std::string_view KeyName(Key key);
// The key of that name; case does not matter ("escape" works). Empty for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine

#define KOSMARA_KEY_ENTRY(name) {#name, ::engine::Key::name},
KOSMARA_ENUM(engine::Key, KOSMARA_KEYS(KOSMARA_KEY_ENTRY))
#undef KOSMARA_KEY_ENTRY
