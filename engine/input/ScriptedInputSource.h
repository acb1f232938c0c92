// ScriptedInputSource: a timeline of input events, each applied in the first frame whose game time
// reaches its time. Tests and the runner drive worlds with it.
#pragma once
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    struct Entry {
        double at = 0;  // game seconds
        InputEvent event;
    };

    // Entries may be added in any order; entries at the same time keep the order they were added in.
    void Add(double at, InputEvent event);
    void Press(double at, Key key) { Add(at, InputEvent::KeyPressed(key)); }
    void Release(double at, Key key) { Add(at, InputEvent::KeyReleased(key)); }
    // Press and release in the same frame: down in that frame, up in the next.
    void Tap(double at, Key key);
    void Hold(double at, Key key, double seconds);
    void HoldButton(double at, const std::string& button, double seconds);
    void MovePointer(double at, Vector2 position) { Add(at, InputEvent::PointerTo(position)); }
    // Moves the pointer to `position`, presses and releases `button` there.
    void Click(double at, Vector2 position, int button = 0);
    void SetAxis(double at, const std::string& axis, float value, double seconds);

    void Poll(double gameTime, uint64_t frame, std::vector<InputEvent>& out) override;

    const std::vector<Entry>& entries() const { return entries_; }
    // Whether every entry has been handed out.
    bool finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;  // sorted by time, stable
    size_t next_ = 0;
};

}  // namespace engine
