// The world's running tweens, advanced once per frame in the update phase with the frame's delta time.
//
// One tween per object and kind: starting a tween of a kind on an object takes over the running one
// of that kind, which stops where it is and drops its callbacks. Tweens are advanced in the order they
// were started, so callbacks of tweens that end in the same frame run in that order too; each tween's
// callbacks run in the order they were added, right after the object is set to the target.
//
// A tween started during a frame is first advanced in the next frame, so after k frames it has run
// k frames' worth of time. Callbacks run inside the update pass and may start or cancel tweens; a tween
// they start is advanced from the next frame. A destroyed object's tween is dropped without callbacks.
//
// Rotations: each tweened object keeps the Euler angles last written by a tween, as long as nothing
// else has rotated it since, so the untouched angles stay as they were even past 90 degrees (reading
// them back from the rotation could give another, equivalent triple).
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenHandle.h"
#include "packages/tween/TweenKind.h"

namespace engine {
class World;
}

namespace tween {

class TweenSystem final : public engine::WorldSystem {
public:
    explicit TweenSystem(engine::World& world);

    // Starts a tween of `kind` on `target` toward the absolute value `to` over `duration` seconds, from
    // the current value, linear, without delay; the handle adjusts that in the same call.
    TweenHandle Start(engine::Transform& target, TweenKind kind, float to, float duration);
    bool IsTweening(const engine::Transform& target, TweenKind kind) const;
    // Stops the tween of that kind where it is, without callbacks. Nothing when none runs.
    void Cancel(const engine::Transform& target, TweenKind kind);
    size_t runningCount() const { return running_; }
    // Completion callbacks of running tweens still due to reach `receiver` (for tests and diagnostics;
    // it looks through every running tween).
    size_t PendingCallbacks(const engine::Component& receiver) const;

    void OnFrameUpdate(engine::World& world) override;
    void OnSceneUnload(engine::World& world) override;

private:
    friend class TweenHandle;

    struct Callback {
        engine::Ref<engine::Component> receiver;
        std::function<void(engine::Component&)> fn;
    };
    struct Entry {
        engine::Ref<engine::Transform> target;
        engine::ObjectId targetId;
        uint32_t generation = 0;
        bool live = false;
        bool relative = false;
        TweenKind kind = TweenKind::LocalEulerX;
        Ease ease = Ease::Linear;
        float valueAtCall = 0;  // value when started, the base of a relative target
        float from = 0;
        float to = 0;  // as given: absolute, or the offset of a relative tween
        // Seconds in double: sums of float frame times must reach a whole duration on the expected frame.
        double delay = 0;
        double duration = 0;
        double elapsed = 0;
        uint64_t startFrame = 0;
        uint32_t pose = 0;  // rotation kinds: index into poses_
        std::vector<Callback> callbacks;

        float Target() const { return relative ? valueAtCall + to : to; }
    };
    // Euler angles last written to a transform by a tween, and the rotation that gave.
    struct Pose {
        engine::ObjectId id;
        engine::Vector3 euler;
        engine::Quaternion written;
    };
    struct Running {
        uint32_t slot;
        uint32_t generation;
    };

    Entry* Find(uint32_t slot, uint32_t generation);
    const Entry* FindRunning(const engine::Transform& target, TweenKind kind) const;
    void Release(uint32_t slot);
    uint32_t PoseFor(engine::Transform& t);
    float Read(engine::Transform& t, TweenKind kind, uint32_t pose) const;
    void Write(engine::Transform& t, const Entry& e, float value);
    static uint64_t Key(engine::ObjectId id, TweenKind kind) {
        return (static_cast<uint64_t>(id.index) << 3) | static_cast<uint64_t>(kind);
    }

    engine::World& world_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<Running> order_;  // running tweens in start order
    std::unordered_map<uint64_t, uint32_t> byTargetAndKind_;
    std::vector<Pose> poses_;
    std::unordered_map<uint32_t, uint32_t> poseByIndex_;  // object table index -> poses_
    std::vector<Callback> finishing_;                     // callbacks of the tween that just ended, reused
    size_t running_ = 0;
};

}  // namespace tween
