// World: the frame loop and its hook phases.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/content/Scenes.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Rendering.h"
#include "engine/settings/Settings.h"

namespace engine {

// Hooks mostly touch their behaviour and its transform. Both are fetched some entries ahead (the
// behaviour first, its transform once the behaviour is in), so a long list runs at the speed of its
// hooks rather than of memory. An entry that is not null is a live behaviour.
constexpr size_t kFetchAhead = 8;

template <void (Behaviour::*Hook)()>
void World::RunHookList(ObjectIndex<Behaviour>& list, const char* name) {
    const size_t n = list.EntryCount();  // entries added during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kFetchAhead < n)
            if (const Behaviour* ahead = list.At(i + 2 * kFetchAhead)) __builtin_prefetch(ahead);
        if (i + kFetchAhead < n)
            if (const Behaviour* ahead = list.At(i + kFetchAhead)) {
                const Transform* t = ahead->transform_;
                __builtin_prefetch(&t->localPosition_);
                __builtin_prefetch(&t->version_);
            }
        Behaviour* b = list.At(i);
        if (!b || !b->activeAndEnabled_ || !b->started_) continue;
        Guard(*b, name, [b] { (b->*Hook)(); });
    }
}

void World::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        RunFrame(dt);
}

void World::RunFrame(float dt) {
    if (!(dt >= 0)) dt = 0;  // also catches NaN
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDelta_ = dt;
    t.unscaledNow_ += dt;
    const float scale = t.timeScale >= 0 ? t.timeScale : 0;
    t.delta_ = std::min(dt, t.maxDelta_) * scale;
    t.now_ += t.delta_;
    log_.SetClock(t.frameCount_, t.now_);

    input_->BeginFrame(dt);                                   // 1
    RunStarts();                                              // 2
    RunPhysics();                                             // 3
    RoutePointerOver();                                       // 4
    RunHookList<&Behaviour::OnUpdate>(updates_, "OnUpdate");  // 5
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameUpdate(*this);
    RunRoutines();
    RunHookList<&Behaviour::OnAfterUpdate>(afterUpdates_, "OnAfterUpdate");  // 6
    rendering_->PreCull();                                                   // 7
    gui_->RunPasses();
    ProcessDestroys();  // 8
    scenes_->ApplyPendingLoad();
    CompactIndices();
    settings_->Flush();
}

void World::RunGuiHooks() {
    RunHookList<&Behaviour::OnGui>(guis_, "OnGui");
}

void World::RunStarts() {
    const size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->activeAndEnabled_) continue;
        b->started_ = true;
        if (HasHook(b->type().hooks, Hook::Start)) Guard(*b, "OnStart", [b] { b->OnStart(); });
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(n));
}

void World::RunPhysics() {
    Time& t = time_;
    t.accumulator_ += t.delta_;
    // The frame delta is already capped, so this bounds the steps of one frame.
    int steps = 0;
    const double step = t.fixedDelta_;
    if (t.accumulator_ + 1e-7 >= step) physics_->BeginSteps();
    while (t.accumulator_ + 1e-7 >= step && steps < 1000) {
        t.accumulator_ -= step;
        t.fixedNow_ += step;
        t.inPhysicsStep_ = true;
        log_.SetClock(t.frameCount_, t.fixedNow_);
        RunHookList<&Behaviour::OnPhysicsStep>(physicsSteps_, "OnPhysicsStep");
        physics_->Simulate(t.fixedDelta_);
        physics_->DispatchEvents();
        t.inPhysicsStep_ = false;
        ++steps;
    }
    if (t.accumulator_ < 0) t.accumulator_ = 0;
    physics_->EndSteps(step > 0 ? static_cast<float>(std::min(t.accumulator_ / step, 1.0)) : 1.0f);
    log_.SetClock(t.frameCount_, t.now_);
}

void World::ReportHookError(Component& c, const char* hook, const char* what) {
    std::string objectName = c.object_ ? c.object_->name() : std::string("?");
    log_.Error(c.type().DisplayName() + "." + hook + " on '" + objectName + "' failed: " + what);
}

void World::RunPreCull(SceneObject& cameraObject) {
    ForEachWithHook(cameraObject, Hook::PreCull, "OnPreCull", [](Behaviour& b) { b.OnPreCull(); });
}

}  // namespace engine
