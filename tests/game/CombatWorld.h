// Test fixture for craft and combat: a TestWorld with every game type registered and helpers that
// assemble craft the way content does (a marker or FlightSystem, a box collider, no gravity).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTypes.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

class CombatWorld : public TestWorld {
protected:
    CombatWorld() { RegisterGameTypes(engine::TypeRegistry::Global()); }

    // A template owned by the test (templates never run hooks).
    engine::SceneObject& Template(const std::string& name) {
        templates_.push_back(engine::SceneObject::CreateTemplate(name));
        return *templates_.back();
    }

    // Gives the craft on `o` (already holding a FlightSystem) a 4 x 2 x 8 box and switches gravity off.
    static void ShapeCraft(engine::SceneObject& o) {
        if (auto* box = o.GetComponent<engine::BoxCollider>()) box->size = engine::Vector3(4, 2, 8);
        if (auto* body = o.GetComponent<engine::RigidBody>()) body->useGravity = false;
    }

    // A craft with component T (FlightSystem, Plane_AI, Plane_Player, ...) at a pose.
    template <class T>
    engine::SceneObject& MakeCraft(const std::string& name, const engine::Vector3& at = {},
                                   const engine::Quaternion& rotation = engine::Quaternion::identity()) {
        engine::SceneObject& o = Make(name);
        o.transform().SetPositionAndRotation(at, rotation);
        o.AddComponent<T>();
        ShapeCraft(o);
        return o;
    }

private:
    std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

}  // namespace kosmara::testing
