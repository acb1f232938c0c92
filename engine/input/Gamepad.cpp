// Names of gamepad buttons and axes.
#include "engine/input/Gamepad.h"

#include <array>

namespace engine {

namespace {

// Turns pad buttons and axes into names and back by their position in a table. The tables expand
// from the same lists as the enums, so entry i names enum value i.
#define KOSMARA_GP_NAME(name) #name,
constexpr std::array<std::string_view, kGamepadButtonCount> kButtons = {
    KOSMARA_GAMEPAD_BUTTONS(KOSMARA_GP_NAME)};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxes = {KOSMARA_GAMEPAD_AXES(KOSMARA_GP_NAME)};
#undef KOSMARA_GP_NAME

// Exact, case-sensitive search: "B" sits at index 1 and gives GamepadButton::B, while "b" gives
// nothing.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view GamepadButtonName(GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    // A number cast to the enum may lie past the table; "?" is no entry's name, so it never
    // converts back.
    return i < kButtons.size() ? kButtons[i] : std::string_view("?");
}

std::string_view GamepadAxisName(GamepadAxis a) {
    const auto i = static_cast<size_t>(a);
    return i < kAxes.size() ? kAxes[i] : std::string_view("?");
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Find<GamepadButton>(kButtons, name);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return Find<GamepadAxis>(kAxes, name);
}

}  // namespace engine
