// Fuzz target: arbitrary bytes as a template file, a scene file and an asset file. Whatever loads must
// describe and load back, instantiate, run a frame and unload, without a sanitizer report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace {

using namespace engine;

std::unique_ptr<World> MakeWorld() {
    WorldOptions o;
    o.settingsInMemory = true;
    o.contentRoot = KOSMARA_FUZZ_CONTENT_ROOT;
    auto w = std::make_unique<World>(o);
    w->log().AddSink([](const LogEntry&) {});
    return w;
}

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "content fuzz: %s\n---\n%s\n---\n", what.c_str(), text.c_str());
    std::abort();
}

// A description of what loaded must load again, unless instancing made it deeper than the limit.
void CheckRoundTrip(Resources& resources, const std::string& text, ContentKind kind) {
    LoadedContent again = resources.LoadText(text, kind, "(described)");
    if (again.ok()) return;
    for (const ContentError& e : again.errors)
        if (e.message.find("nested deeper than") == std::string::npos)
            Fail("a description does not load back: " + e.ToString(), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        content_test::RegisterContentTestTypes();
        return true;
    }();
    (void)registered;
    // Never destroyed at exit: the object table it uses is a static that may go first.
    static World* world = nullptr;
    static int runs = 0;
    if (!world || ++runs % 2000 == 0) {
        delete world;  // the cache grows with every distinct path asked for; start afresh now and then
        world = MakeWorld().release();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    Resources& resources = world->resources();

    LoadedContent t = resources.LoadText(text, ContentKind::Template, "resources/Fuzz.json", "Fuzz");
    if (t.ok()) {
        if (t.roots.size() != 1) Fail("a template did not give one root", text);
        CheckRoundTrip(resources, Describe(*t.roots[0], &resources), ContentKind::Template);
        world->Instantiate(t.roots[0].get());
    }
    LoadedContent s = resources.LoadText(text, ContentKind::Scene, "scenes/Fuzz.json");
    if (s.ok()) {
        std::vector<const SceneObject*> roots;
        for (const auto& r : s.roots)
            roots.push_back(r.get());
        CheckRoundTrip(resources, DescribeScene(roots, &resources), ContentKind::Scene);
        world->InstantiateScene(roots);
    }
    if (t.ok() || s.ok()) {
        world->RunFrame(1.0f / 60.0f);
        world->scenes().Unload();
        content_test::ContentCounter::Seen().clear();
    }
    AssetCatalogue assets;
    assets.Add({{"assets/Fuzz.json", text}});
    // The first line as a resource path: the path rules and the cache.
    const std::string path = text.substr(0, std::min(text.find('\n'), size_t{200}));
    resources.Load(path);
    return 0;
}
