// Contact and trigger pairs: gathered from Bullet's contact manifolds after each step, compared with the
// pairs of the step before, and delivered as begin/end calls.
#include "engine/physics/internal/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTags.h"

namespace engine {
namespace {

// Solid contacts count from this close (Bullet keeps points a little apart); triggers need overlap.
constexpr float kContactDistance = 0.01f;
// Bullet's distance is negative for overlap, so a gap of 0.005 counts as a solid contact but not
// as a trigger overlap.
constexpr float kTriggerDistance = 0.0f;

}  // namespace

// Takes a snapshot for calls made later. A dynamic body reports the velocity it had entering the
// step, since by now the solver has already changed the current one. A kinematic body reports its
// current Bullet velocity, if it has been built. Without a body the velocity keeps its default.
ContactTracker::Side ContactTracker::MakeSide(const ColliderState& s) {
    Side side;
    side.collider = Ref<Collider>(s.collider);
    if (const BodyState* b = s.body) {
        // Left empty when body and collider share an object, so that this object is not called
        // twice for one event.
        if (b->transform != s.transform) side.bodyObject = Ref<SceneObject>(&b->transform->object());
        if (b->kinematic) {
            if (b->body) side.velocity = FromBt(b->body->getLinearVelocity());
        } else {
            side.velocity = b->stepVelocity;
        }
    }
    return side;
}

// Turns the manifolds into a sorted list with one entry per pair, then merges it with the previous
// step's list to find what began, continued or ended. No behaviour is called here.
void ContactTracker::Gather(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while bounding boxes overlap, so one without points means near,
        // not touching.
        if (points == 0) continue;
        int best = 0;
        for (int j = 1; j < points; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
        const btManifoldPoint& pt = m->getContactPoint(best);
        ColliderState* s0 = ColliderOf(m->getBody0(), pt.m_index0);
        ColliderState* s1 = ColliderOf(m->getBody1(), pt.m_index1);
        if (!s0 || !s1 || s0 == s1) continue;
        const bool trigger = s0->trigger || s1->trigger;
        if (pt.getDistance() > (trigger ? kTriggerDistance : kContactDistance)) continue;
        // The lower serial becomes side a, whatever order Bullet chose: serials 7 and 3 are stored
        // as (3, 7). Without this the same pair could get a different key in the next step and
        // seem to end and begin again.
        const bool swap = s1->serial < s0->serial;
        const ColliderState& a = swap ? *s1 : *s0;
        const ColliderState& b = swap ? *s0 : *s1;
        Pair p;
        p.serialA = a.serial;
        p.serialB = b.serial;
        p.trigger = trigger;
        p.a = MakeSide(a);
        p.b = MakeSide(b);
        p.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0.
        p.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        p.distance = pt.getDistance();
        current_.push_back(std::move(p));
    }
    // Within one key the smallest distance comes first, so -0.02 precedes 0.005 and is the entry
    // that unique keeps. The merge below also relies on this key order.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        if (!x.SameKey(y)) return x.KeyLess(y);
        return x.distance < y.distance;
    });
    // Several manifolds of one pair (a mesh, compound parts): keep the deepest.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
                   current_.end());

    // Compare with the pairs of the last step.
    size_t i = 0, j = 0;
    // Both lists are sorted by key, so one walk is enough. With (1,2), (1,5) before and (1,5),
    // (2,3) now, (1,2) ends, (1,5) carries its flags over and (2,3) is new.
    while (i < active_.size() || j < current_.size()) {
        if (j == current_.size() || (i < active_.size() && active_[i].KeyLess(current_[j]))) {
            // A dead pair is dropped silently, because EndPairsOf has already sent its End calls.
            if (active_[i].alive) ended_.push_back(std::move(active_[i]));
            ++i;
        } else if (i == active_.size() || current_[j].KeyLess(active_[i])) {
            current_[j].isNew = true;
            ++j;
        } else {
            Pair& now = current_[j];
            const Pair& before = active_[i];
            if (before.alive) {
                // Still set if no Dispatch ran since the pair appeared; copying it keeps the Begin
                // pending across several steps.
                now.isNew = before.isNew;
                now.deliveredA = before.deliveredA;
                now.deliveredB = before.deliveredB;
            } else {
                now.isNew = true;  // ended by a removal, touching again
            }
            ++i;
            ++j;
        }
    }
    // The new list stays sorted for the next merge, and the old buffer is reused as scratch.
    active_.swap(current_);
}

// Tells one side about the other. The recipients are the collider's object and, if different, its
// body's object.
bool ContactTracker::Deliver(const Pair& p, bool begin, bool sideA) {
    const Side& self = sideA ? p.a : p.b;
    const Side& other = sideA ? p.b : p.a;
    Collider* selfCollider = self.collider.get();
    Collider* otherCollider = other.collider.get();
    if (!selfCollider || !otherCollider) return false;
    // Objects switched off (or on their way out) hear nothing more.
    SceneObject* recipients[2] = {&selfCollider->object(), self.bodyObject.get()};
    for (SceneObject*& o : recipients)
        if (o && !o->activeInHierarchy()) o = nullptr;
    if (p.trigger) {
        const Hook hook = begin ? Hook::TriggerBegin : Hook::TriggerEnd;
        const char* name = begin ? "OnTriggerBegin" : "OnTriggerEnd";
        // A hook may destroy the other collider, so the reference is resolved again before each
        // behaviour is called.
        const Ref<Collider> otherRef = other.collider;
        for (SceneObject* o : recipients) {
            if (!o) continue;
            world_.ForEachWithHook(*o, hook, name, [&](Behaviour& b) {
                if (Collider* c = otherRef.get()) {
                    if (begin) {
                        b.OnTriggerBegin(*c);
                    } else {
                        b.OnTriggerEnd(*c);
                    }
                }
            });
        }
        return true;
    }
    Contact contact;
    contact.collider = self.collider;
    contact.otherCollider = other.collider;
    contact.otherObject = other.bodyObject ? other.bodyObject : Ref<SceneObject>(&otherCollider->object());
    contact.point = p.point;
    // The normal points toward the side being told: stored from b toward a, it is negated for b.
    // The relative velocity is also seen from that side: moving at (3, 0, 0) against something
    // still, it reads (-3, 0, 0).
    contact.normal = sideA ? p.normal : -p.normal;
    contact.relativeVelocity = other.velocity - self.velocity;
    const Hook hook = begin ? Hook::ContactBegin : Hook::ContactEnd;
    const char* name = begin ? "OnContactBegin" : "OnContactEnd";
    for (SceneObject* o : recipients) {
        if (!o) continue;
        world_.ForEachWithHook(*o, hook, name, [&](Behaviour& b) {
            if (begin) {
                b.OnContactBegin(contact);
            } else {
                b.OnContactEnd(contact);
            }
        });
    }
    return true;
}

void ContactTracker::Dispatch() {
    // Ends first: an object moving from one trigger into the next leaves before it enters.
    std::vector<Pair> ended;
    // Taken out of the member first, so a hook that leads to EndPairsOf cannot alter the list
    // being walked or send these Ends a second time.
    ended.swap(ended_);
    for (const Pair& p : ended) {
        if (p.deliveredA) Deliver(p, false, true);
        if (p.deliveredB) Deliver(p, false, false);
    }
    ended.clear();
    if (ended_.empty()) ended_.swap(ended);  // keep the buffer

    // Calls may remove colliders (which only marks pairs dead), so entries stay where they are.
    for (size_t i = 0; i < active_.size(); ++i) {
        if (!active_[i].isNew) continue;
        // Cleared before the calls, so a nested Dispatch does not repeat this Begin.
        active_[i].isNew = false;
        if (!active_[i].alive) continue;
        // Set before the call: if the hook removes a collider, EndPairsOf then sends the End to
        // side a. Side b, not yet marked, hears neither Begin nor End, thanks to the check that
        // follows.
        active_[i].deliveredA = true;
        Deliver(active_[i], true, true);
        if (!active_[i].alive) continue;
        active_[i].deliveredB = true;
        Deliver(active_[i], true, false);
    }
}

// Must run while the colliders' references still resolve, as Deliver gives up otherwise. Pairs are
// marked and copied first and the calls made last, so hooks can re-enter without disturbing the
// loops.
void ContactTracker::EndPairsOf(uint64_t serial) {
    std::vector<Pair> ending;
    for (Pair& p : active_) {
        if (!p.alive || (p.serialA != serial && p.serialB != serial)) continue;
        // The dead entry stays in place, keeping the order and the indices Dispatch is using. If
        // the pair touches again, Gather sees the mark and treats it as new.
        p.alive = false;
        if (p.deliveredA || p.deliveredB) ending.push_back(p);
    }
    for (Pair& p : ended_) {
        // Already apart, End still queued: deliver it now while both colliders can be named.
        if (p.serialA != serial && p.serialB != serial) continue;
        if (p.deliveredA || p.deliveredB) ending.push_back(p);
        // The entry remains queued, but with both flags off Dispatch sends nothing for it.
        p.deliveredA = p.deliveredB = false;
    }
    for (const Pair& p : ending) {
        if (p.deliveredA) Deliver(p, false, true);
        if (p.deliveredB) Deliver(p, false, false);
    }
}

// Forgets the pairs without sending any End calls.
void ContactTracker::Clear() {
    active_.clear();
    current_.clear();
    ended_.clear();
}

}  // namespace engine
