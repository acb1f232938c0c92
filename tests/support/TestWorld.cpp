// Test fixture world.
#include "support/TestWorld.h"

#include <stdexcept>

#include "engine/render/Camera.h"

namespace kosmara::testing {

// Sets up, runs and reports on the one world that a test works with. The constructor registers the
// engine types before it resets their class-wide state and builds the first world; the destructor
// ends the world before the last reset, so hooks that run while it goes down leave nothing behind.
// Lookups that find nothing throw, which fails the running test without ending the others.
engine::WorldOptions TestOptions(uint64_t seed) {
    engine::WorldOptions o;
    o.seed = seed;
    o.settingsInMemory = true;
    if (const char* dir = std::getenv("KOSMARA_CONTENT_DIR")) o.contentRoot = dir;
    return o;
}

TestWorld::TestWorld() {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    engine::TypeRegistry::Global().ResetClassState();
    ResetWorld();
}

TestWorld::~TestWorld() {
    world.reset();
    engine::TypeRegistry::Global().ResetClassState();
}

void TestWorld::ResetWorld(engine::WorldOptions options) {
    // References taken from the old world (objects, components, assets) dangle from here on, so a
    // test fetches them anew.
    world.reset();
    world = std::make_unique<engine::World>(std::move(options));
    world->log().SetCapture(true);
    world->log().AddSink([](const engine::LogEntry&) {});  // keep test output quiet
}

engine::SceneObject& TestWorld::Make(const std::string& name, engine::SceneObject* parent) {
    return world->CreateObject(name, parent);
}

engine::SceneObject& TestWorld::Get(const std::string& path) {
    engine::SceneObject* o = world->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

engine::Vector2 TestWorld::ScreenPoint(const std::string& path) {
    const engine::Camera* camera = engine::Camera::main(*world);
    if (!camera) throw std::runtime_error("no main camera to see " + path + " through");
    const engine::Vector3 p = camera->WorldToScreenPoint(Get(path).transform().position());
    return engine::Vector2(p.x, p.y);
}

void TestWorld::RunFor(float seconds, float dt) {
    // The slack absorbs rounding in the summed frame times: 1 s at 1/60 takes 60 frames, not 61.
    // `dt` must move the clock forward, or the loop doesn't end.
    const double end = world->time().nowPrecise() + seconds - 1e-6;
    while (world->time().nowPrecise() < end)
        world->RunFrame(dt);
}

std::string TestWorld::LogText() const {
    std::string out;
    for (const auto& e : world->log().Entries())
        out += engine::Log::Format(e) + "\n";
    return out;
}

}  // namespace kosmara::testing

#include "support/RecordingBehaviour.h"

namespace kosmara::testing {

std::vector<std::string>& RecordingBehaviour::Record() {
    // Built on first use and kept for the whole process: a new world doesn't empty it, so a test
    // clears it itself.
    static std::vector<std::string> record;
    return record;
}

}  // namespace kosmara::testing
