// Test fixture: a world with a fixed seed, an in-memory settings store and a captured log.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"

namespace kosmara::testing {

engine::WorldOptions TestOptions(uint64_t seed = 12345);

class TestWorld : public ::testing::Test {
protected:
    // Both reset the class-wide state of the registered types, so no test leaks a choice into the next.
    TestWorld();
    ~TestWorld() override;

    // A new active object at the scene root (or under `parent`).
    engine::SceneObject& Make(const std::string& name = "Object", engine::SceneObject* parent = nullptr);
    template <class T>
    T& MakeWith(const std::string& name = "Object") {
        return Make(name).AddComponent<T>();
    }
    // The object at `path` (World::Find); throws when there is none, so the test fails naming it.
    engine::SceneObject& Get(const std::string& path);
    // Where the main camera shows the object at `path`, in screen pixels.
    engine::Vector2 ScreenPoint(const std::string& path);
    // Runs frames of `dt` seconds (default 1/60).
    void Frames(int count, float dt = 1.0f / 60.0f) { world->RunFrames(count, dt); }
    void Frame(float dt = 1.0f / 60.0f) { world->RunFrame(dt); }
    // Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    bool LogHas(const std::string& text) const { return world->log().Contains(text); }
    bool LogHas(engine::LogLevel level, const std::string& text) const {
        return world->log().Contains(level, text);
    }
    int Errors() const { return world->log().Count(engine::LogLevel::Error); }
    int Warnings() const { return world->log().Count(engine::LogLevel::Warning); }
    std::string LogText() const;

    // Replaces the world (e.g. to test what survives it); the old one is destroyed first.
    void ResetWorld(engine::WorldOptions options = TestOptions());

    std::unique_ptr<engine::World> world;
};

}  // namespace kosmara::testing
