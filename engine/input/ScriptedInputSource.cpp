// Timeline of scripted input events.
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::Add(double at, InputEvent event) {
    auto it = std::upper_bound(entries_.begin() + static_cast<long>(next_), entries_.end(), at,
                               [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(it, Entry{at, std::move(event)});
}

void ScriptedInputSource::Tap(double at, Key key) {
    Press(at, key);
    Release(at, key);
}

void ScriptedInputSource::Hold(double at, Key key, double seconds) {
    Press(at, key);
    Release(at + seconds, key);
}

void ScriptedInputSource::HoldButton(double at, const std::string& button, double seconds) {
    Add(at, InputEvent::ButtonPressed(button));
    Add(at + seconds, InputEvent::ButtonReleased(button));
}

void ScriptedInputSource::Click(double at, Vector2 position, int button) {
    Add(at, InputEvent::PointerTo(position));
    Add(at, InputEvent::PointerPressed(button));
    Add(at, InputEvent::PointerReleased(button));
}

void ScriptedInputSource::SetAxis(double at, const std::string& axis, float value, double seconds) {
    Add(at, InputEvent::AxisValue(axis, value));
    Add(at + seconds, InputEvent::AxisCleared(axis));
}

void ScriptedInputSource::Poll(double gameTime, uint64_t, std::vector<InputEvent>& out) {
    // A small tolerance so an entry at exactly a frame's time is not pushed to the next frame by
    // rounding in the accumulated clock.
    while (next_ < entries_.size() && entries_[next_].at <= gameTime + 1e-9)
        out.push_back(entries_[next_++].event);
}

}  // namespace engine
