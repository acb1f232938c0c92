// Component and Behaviour basics.
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Supplies type numbering and the world-dependent side of components and behaviours. Type indices
// count up from 0 in the order of the calls. Access to something missing ends in a
// NullReferenceError, while enabling and routines go through the world when there is one. Without
// a world, enabling only stores the flag, and routine calls do nothing.
uint32_t NextTypeIndex() {
    static uint32_t next = 0;
    return next++;
}

void ThrowNullReference(const char* typeName) {
    throw NullReferenceError(std::string("NullReferenceError: the ") + typeName +
                             " this refers to is unset or has been destroyed");
}

void Component::ThrowNoWorld() const {
    // A component with an owner leaves here by exception, so the next line serves only one that
    // has no owner.
    if (object_) object_->world();  // throws the template's own message
    throw NullReferenceError("a component without an object has no world");
}

bool Component::InWorld() const {
    return object_ && object_->worldOrNull() != nullptr;
}

std::string Component::DisplayName() const {
    return type().DisplayName() + " on '" + (object_ ? object_->name() : std::string("?")) + "'";
}

void Behaviour::SetEnabled(bool value) {
    // Setting the current value again returns early, so the world is told of real changes only.
    if (enabled_ == value) return;
    if (InWorld()) {
        world().SetBehaviourEnabled(*this, value);
    } else {
        enabled_ = value;
    }
}

void Behaviour::StartRoutine(Routine routine) {
    if (!InWorld()) return;
    world().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (InWorld()) world().StopRoutines(*this);
}

}  // namespace engine
