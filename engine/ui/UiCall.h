// UiCall: one call of a UI event binding, parsed from its content form.
//
//   [object path ->] [Type.]Method[(argument)]
//
//   "GameUI.RestartGame()"                 RestartGame on the first active GameUI in the scene
//   "Mainmeu.StartGame('Mission1')"        with a fixed string argument ('...' or "...", taken verbatim)
//   "SensivitySave.SaveVerticalValue"      the parentheses may be left out when there is no argument
//   "Flight.SetGain(0.5)"  "X.SetCount(3)"  "X.SetOn(true)"   fixed float, int or bool arguments
//   "AudioMixer.SetVolume($value)"         the control's own value (a slider's float, a toggle's bool)
//   "HUD/Panel -> GameUI.SetMode(2)"       the GameUI on the active object at that scene path
//   "SpaceCamera -> SwitchScene(1)"        every component of that object that has the method
//   "Vantrel.Kosmara.TravelWarp.Engage()"  type names may contain dots; the last dot starts the method
//
// Types are content type names; methods are those registered with TypeRegistration::Method. Object
// paths are as World::Find takes them and must not contain "->" or quotes.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/MessageArg.h"

namespace engine {

struct UiCall {
    enum class ArgKind { None, Int, Float, Bool, String, Value };

    std::string text;        // as written
    std::string objectPath;  // empty: the first active component of typeName in the scene
    std::string typeName;    // empty: every component of the object that has the method
    std::string method;
    ArgKind argKind = ArgKind::None;
    MessageArg argument;  // the fixed argument: int, float, bool or std::string

    // False with a reason when `text` is not a call.
    static bool Parse(std::string_view text, UiCall& out, std::string& error);
};

}  // namespace engine
