// Tween bookkeeping: slots with generations, takeover per object and kind, the per-frame pass.
#include "packages/tween/TweenSystem.h"

#include <utility>

#include "engine/core/World.h"

namespace tween {

using engine::Transform;

namespace {
// A tween within a microsecond of its end has ended; float frame times do not add up exactly.
constexpr double kEndTolerance = 1e-6;
}  // namespace

TweenSystem::TweenSystem(engine::World& world) : world_(world) {}

TweenHandle TweenSystem::Start(Transform& target, TweenKind kind, float to, float duration) {
    const engine::ObjectId id = target.id();
    const uint64_t key = Key(id, kind);
    if (auto it = byTargetAndKind_.find(key); it != byTargetAndKind_.end()) {
        // Takeover: the old tween stops where it is and its callbacks never run.
        if (entries_[it->second].live) Release(it->second);
    }

    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.target = engine::Ref<Transform>(target);
    e.targetId = id;
    e.live = true;
    e.relative = false;
    e.kind = kind;
    e.ease = Ease::Linear;
    e.pose = IsRotation(kind) ? PoseFor(target) : 0;
    e.valueAtCall = Read(target, kind, e.pose);
    e.from = e.valueAtCall;
    e.to = to;
    e.delay = 0;
    e.duration = duration > 0 ? duration : 0;
    e.elapsed = 0;
    e.startFrame = world_.time().frameCount();
    e.callbacks.clear();

    byTargetAndKind_[key] = slot;
    order_.push_back({slot, e.generation});
    ++running_;
    return TweenHandle(this, slot, e.generation);
}

bool TweenSystem::IsTweening(const Transform& target, TweenKind kind) const {
    return FindRunning(target, kind) != nullptr;
}

void TweenSystem::Cancel(const Transform& target, TweenKind kind) {
    if (const Entry* e = FindRunning(target, kind)) Release(static_cast<uint32_t>(e - entries_.data()));
}

size_t TweenSystem::PendingCallbacks(const engine::Component& receiver) const {
    size_t n = 0;
    for (const Entry& e : entries_) {
        if (!e.live) continue;
        for (const Callback& c : e.callbacks)
            if (c.receiver.get() == &receiver) ++n;
    }
    return n;
}

const TweenSystem::Entry* TweenSystem::FindRunning(const Transform& target, TweenKind kind) const {
    auto it = byTargetAndKind_.find(Key(target.id(), kind));
    if (it == byTargetAndKind_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.live && e.targetId == target.id() ? &e : nullptr;
}

TweenSystem::Entry* TweenSystem::Find(uint32_t slot, uint32_t generation) {
    if (slot >= entries_.size()) return nullptr;
    Entry& e = entries_[slot];
    return e.live && e.generation == generation ? &e : nullptr;
}

void TweenSystem::Release(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    auto it = byTargetAndKind_.find(Key(e.targetId, e.kind));
    if (it != byTargetAndKind_.end() && it->second == slot) byTargetAndKind_.erase(it);
    e.live = false;
    ++e.generation;
    e.target = nullptr;
    e.callbacks.clear();
    free_.push_back(slot);
    --running_;
}

uint32_t TweenSystem::PoseFor(Transform& t) {
    const engine::ObjectId id = t.id();
    auto it = poseByIndex_.find(id.index);
    if (it == poseByIndex_.end()) {
        it = poseByIndex_.emplace(id.index, static_cast<uint32_t>(poses_.size())).first;
        poses_.emplace_back();
        poses_.back().id = engine::ObjectId{};  // filled below
    }
    Pose& p = poses_[it->second];
    // A pose of a dead object in the same table slot, or a rotation written by someone else since:
    // start again from the rotation as it is.
    if (p.id != id || !(t.localRotation() == p.written)) {
        p.id = id;
        p.euler = t.localEulerAngles();
        p.written = t.localRotation();
    }
    return it->second;
}

float TweenSystem::Read(Transform& t, TweenKind kind, uint32_t pose) const {
    const int axis = AxisOf(kind);
    if (IsRotation(kind)) return poses_[pose].euler[axis];
    return t.localPosition()[axis];
}

void TweenSystem::Write(Transform& t, const Entry& e, float value) {
    const int axis = AxisOf(e.kind);
    if (IsRotation(e.kind)) {
        Pose& p = poses_[e.pose];
        p.euler[axis] = value;
        t.SetLocalEulerAngles(p.euler);
        p.written = t.localRotation();
    } else {
        engine::Vector3 pos = t.localPosition();
        pos[axis] = value;
        t.SetLocalPosition(pos);
    }
}

void TweenSystem::OnFrameUpdate(engine::World& world) {
    const float dt = world.time().delta();
    const uint64_t frame = world.time().frameCount();
    const size_t n = order_.size();  // tweens started by callbacks wait for the next frame
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const Running r = order_[i];
        Entry* e = Find(r.slot, r.generation);
        if (!e) continue;  // ended, cancelled or taken over
        if (e->startFrame == frame) {
            order_[kept++] = r;
            continue;
        }
        Transform* t = e->target.get();
        if (!t) {
            Release(r.slot);
            continue;
        }
        double step = dt;
        if (e->delay > 0) {
            e->delay -= step;
            if (e->delay > 0) {
                order_[kept++] = r;
                continue;
            }
            step = -e->delay;  // what the delay left of this frame counts toward the duration
            e->delay = 0;
        }
        e->elapsed += step;
        if (e->elapsed < e->duration - kEndTolerance) {
            const float f = Evaluate(e->ease, static_cast<float>(e->elapsed / e->duration));
            Write(*t, *e, e->from + (e->Target() - e->from) * f);
            order_[kept++] = r;
            continue;
        }

        Write(*t, *e, e->Target());
        // Free the slot before the callbacks run, so a callback may start a tween of this kind anew.
        finishing_.swap(e->callbacks);
        Release(r.slot);
        for (size_t c = 0; c < finishing_.size(); ++c) {
            engine::Component* receiver = finishing_[c].receiver.get();
            if (!receiver) continue;
            engine::CallGuarded(*receiver, "OnTweenComplete", [&] { finishing_[c].fn(*receiver); });
        }
        finishing_.clear();
    }
    // Keep what callbacks started, after the survivors, still in start order.
    for (size_t i = n; i < order_.size(); ++i)
        order_[kept++] = order_[i];
    order_.resize(kept);
}

void TweenSystem::OnSceneUnload(engine::World&) {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        Release(slot);
    order_.clear();
    byTargetAndKind_.clear();
    poses_.clear();
    poseByIndex_.clear();
}

}  // namespace tween
