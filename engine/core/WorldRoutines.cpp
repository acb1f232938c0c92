// World: routines owned by behaviours, resumed in frame step 5.
#include "engine/core/World.h"

#include <exception>

namespace engine {

// Runs coroutines on behalf of behaviours. StartRoutine takes over the handle, runs the routine at
// once up to its first wait, and stores it in routines_ only if it is unfinished and its owner
// still exists. RunRoutines then resumes the entries that are due, while StopRoutines merely marks
// entries dead. The owner's routines_ counter follows its live entries, so each path that kills an
// entry must lower it exactly once.
void World::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.object_->activeInHierarchy_) {
        log_.Error("StartRoutine: " + owner.type().DisplayName() + " on '" + owner.object().name() +
                   "' is on an inactive object; the routine does not run");
        h.destroy();
        return;
    }
    Ref<Behaviour> keep(owner);
    try {
        h.resume();
    } catch (...) {
    }
    auto& p = h.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            ReportHookError(owner, "routine", e.what());
        } catch (...) {
            ReportHookError(owner, "routine", "unknown exception");
        }
        h.destroy();
        return;
    }
    if (h.done() || !keep) {
        h.destroy();
        return;
    }
    double wake = p.wait == Routine::promise_type::Wait::Seconds ? time_.now_ + p.seconds : time_.now_;
    routines_.push_back({h, keep, wake, false});
    ++owner.routines_;
}

// The handle is not destroyed here, because the caller may be the very routine that is running;
// RunRoutines destroys it later.
void World::StopRoutines(Behaviour& owner) {
    for (RoutineEntry& r : routines_) {
        if (!r.dead && r.owner.get() == &owner) {
            r.dead = true;
            --owner.routines_;
        }
    }
}

void World::RunRoutines() {
    // Routines started during this pass are appended past n and wait for the next call.
    const size_t n = routines_.size();
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead) {
            anyDead = true;
            continue;
        }
        Behaviour* owner = r.owner.get();
        if (!owner) {
            r.dead = true;
            anyDead = true;
            continue;
        }
        auto& p = r.handle.promise();
        const bool due = p.wait == Routine::promise_type::Wait::Frame || r.wake <= time_.now_ + 1e-9;
        if (!due) continue;
        Routine::Handle h = r.handle;
        h.resume();  // may start routines, which appends to routines_ and invalidates r
        // Fetched again by index because the resume may have moved the entries. The promise lives
        // in the coroutine's own frame, so p stays valid.
        RoutineEntry& e = routines_[i];
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                if (Behaviour* b = e.owner.get()) ReportHookError(*b, "routine", ex.what());
            } catch (...) {
                if (Behaviour* b = e.owner.get()) ReportHookError(*b, "routine", "unknown exception");
            }
        }
        if (h.done() || p.error) {
            // If the routine stopped itself while running, StopRoutines has already lowered the
            // counter.
            if (!e.dead) {
                if (Behaviour* b = e.owner.get()) --b->routines_;
            }
            e.dead = true;
            anyDead = true;
        } else if (p.wait == Routine::promise_type::Wait::Seconds) {
            // Counts from the current time, not from the previous wake: a routine due at 12 but
            // resumed at 12.03 that waits 2 seconds wakes at 14.03.
            e.wake = time_.now_ + p.seconds;
        }
    }
    if (anyDead) {
        for (RoutineEntry& r : routines_)
            if (r.dead && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        // Erasing waits until the loop is done so that the indices used above stay valid.
        std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
    }
}

}  // namespace engine
