// Gamepad: the buttons and axes of a game controller laid out as the common twin-stick pad, with
// their names for content and scripts. A window layer (or a test's fake controller) feeds them to the
// input service; nothing here knows where a pad's events come from.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// clang-format off
#define KOSMARA_GAMEPAD_BUTTONS(B_)                                                                \
    B_(A) B_(B) B_(X) B_(Y) B_(Back) B_(Guide) B_(Start) B_(LeftStick) B_(RightStick)              \
    B_(LeftShoulder) B_(RightShoulder) B_(DPadUp) B_(DPadDown) B_(DPadLeft) B_(DPadRight)
// Sticks read -1 to 1 (x to the right, y down, as pads report them); triggers 0 to 1.
#define KOSMARA_GAMEPAD_AXES(A_) A_(LeftX) A_(LeftY) A_(RightX) A_(RightY) A_(LeftTrigger) A_(RightTrigger)
// clang-format on

namespace engine {

enum class GamepadButton : uint8_t {
#define KOSMARA_GP_ENUM(name) name,
    KOSMARA_GAMEPAD_BUTTONS(KOSMARA_GP_ENUM)
};
enum class GamepadAxis : uint8_t { KOSMARA_GAMEPAD_AXES(KOSMARA_GP_ENUM) };
#undef KOSMARA_GP_ENUM

#define KOSMARA_GP_COUNT(name) +1
inline constexpr int kGamepadButtonCount = 0 KOSMARA_GAMEPAD_BUTTONS(KOSMARA_GP_COUNT);
inline constexpr int kGamepadAxisCount = 0 KOSMARA_GAMEPAD_AXES(KOSMARA_GP_COUNT);
#undef KOSMARA_GP_COUNT

std::string_view GamepadButtonName(GamepadButton b);
std::string_view GamepadAxisName(GamepadAxis a);
// Exact names ("A", "Start", "LeftX"); empty for an unknown one.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine
