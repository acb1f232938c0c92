// UiEvent: what a UI control does when something happens to it: calls bound in content, then
// listeners added by code.
//
// In content an event is a list of call strings (see UiCall for the form), e.g.
//   "onClick": ["GameUI.RestartGame()"]
//   "onValueChanged": ["SensivitySave.SaveHorizontalValue()"]
//   "onPointerDown": ["PlayerController.FireOn()"]
// Calls go through the type registry's method table, like SendMessage. A call whose target is missing
// at run time (no such active object or component) is skipped with a warning; a malformed call, an
// unknown type or a method the type does not register is an error line naming the control.
// Listeners are for code only: they are neither loaded nor copied by Instantiate.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/ui/UiCall.h"

namespace engine {

class Component;

class UiEvent {
public:
    using Listener = std::function<void(const MessageArg& value)>;

    // The content field: one call per entry.
    std::vector<std::string> calls;

    void AddCall(std::string call) { calls.push_back(std::move(call)); }
    // Returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs every call, then every listener, in order. `value` is what "$value" passes. `source` is the
    // control (for the world and for error lines), `eventName` the field name ("onClick"). A control
    // of a template calls nothing.
    void Invoke(Component& source, const char* eventName, const MessageArg& value = {});
    // Problems with the calls that can be seen without running them: the form, the type, the method.
    void Validate(const std::string& where, std::vector<std::string>& problems) const;

private:
    struct Parsed {
        bool ok = false;
        UiCall call;
        std::string error;
    };
    const std::vector<Parsed>& ParsedCalls() const;

    mutable std::vector<std::string> parsedFrom_;
    mutable std::vector<Parsed> parsed_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
