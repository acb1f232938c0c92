// Shared pieces of the scenery tests: a world with the scenery types registered, and vector checks.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "scenery/SceneryTypes.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

class SceneryTest : public TestWorld {
protected:
    SceneryTest() {
        engine::TypeRegistry& r = engine::TypeRegistry::Global();
        RegisterGameTypes(r);
        RegisterSceneryTypes(r);
    }
    // A template tree kept for the test's lifetime.
    engine::SceneObject& Template(const std::string& name) {
        templates_.push_back(engine::SceneObject::CreateTemplate(name));
        return *templates_.back();
    }

private:
    std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b,
                                       float tol = 1e-3f) {
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                         << tol << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace kosmara::testing
