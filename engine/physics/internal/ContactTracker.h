// Which collider pairs touch, step by step, and the begin/end calls that follow (internal to
// engine/physics). Gather runs after a step and only records; Dispatch makes the calls afterwards.
//
// A pair's Begin goes to each side once; its End goes only to the sides that saw the Begin, either
// when the pair stops touching (queued by Gather) or at once when one of its colliders leaves the
// simulation (EndPairsOf). Calls go to the behaviours of each collider's object and, when the collider
// belongs to a rigid body on another object, of the body's object too.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class World;
struct ColliderState;

class ContactTracker {
public:
    explicit ContactTracker(World& world) : world_(world) {}

    void Gather(btDispatcher& dispatcher);
    void Dispatch();
    void EndPairsOf(uint64_t serial);
    void Clear();
    // Pairs touching after the last step.
    size_t touchingCount() const { return active_.size(); }

private:
    struct Side {
        Ref<Collider> collider;
        Ref<SceneObject> bodyObject;  // the attached body's object when it is not the collider's
        Vector3 velocity;             // of the side's body entering the step
    };
    struct Pair {
        uint64_t serialA = 0, serialB = 0;  // serialA < serialB
        bool trigger = false;
        Side a, b;
        Vector3 point;
        Vector3 normal;  // from b toward a
        float distance = 0;
        bool isNew = false, alive = true, deliveredA = false, deliveredB = false;

        bool SameKey(const Pair& o) const {
            return serialA == o.serialA && serialB == o.serialB && trigger == o.trigger;
        }
        bool KeyLess(const Pair& o) const {
            if (serialA != o.serialA) return serialA < o.serialA;
            if (serialB != o.serialB) return serialB < o.serialB;
            return trigger < o.trigger;
        }
    };
    static Side MakeSide(const ColliderState& s);
    // Calls Begin or End on one side's behaviours; returns false when a collider is gone.
    bool Deliver(const Pair& p, bool begin, bool sideA);

    World& world_;
    std::vector<Pair> active_;   // touching after the last step, sorted by key
    std::vector<Pair> current_;  // scratch of Gather
    std::vector<Pair> ended_;    // stopped touching in the last step, End not yet delivered
};

}  // namespace engine
