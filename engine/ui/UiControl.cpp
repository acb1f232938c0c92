// UI control base: binding checks.
#include "engine/ui/UiControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Logs each binding problem a control reports when it starts, and builds the prefix of type,
// object and event that names the control in such messages.
void UiControl::OnStart() {
    std::vector<std::string> problems;
    ValidateBindings(problems);
    for (const std::string& p : problems)
        world().log().Error(p);
}

std::string UiControl::Where(const char* eventName) const {
    const TypeInfo& t = type();
    return (t.contentName.empty() ? std::string(t.name) : t.contentName) + " on '" + object().name() + "' " +
           eventName;
}

}  // namespace engine
