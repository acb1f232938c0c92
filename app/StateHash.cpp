// FNV-1a over object names and poses.
#include "app/StateHash.h"

#include <cstdio>
#include <functional>

#include "engine/Engine.h"

namespace kosmara::app {

// Folds bytes into the running h_, XOR before multiply, so the result depends on the order of all
// earlier calls.
void StateHash::Add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ULL;
    }
}

// The length goes in first so that neighbouring strings keep their boundary: "ab","c" and "a","bc"
// would otherwise feed identical bytes. The cast picks the int64_t overload, as a bare size_t
// would be ambiguous with float.
void StateHash::Add(const std::string& s) {
    Add(static_cast<int64_t>(s.size()));
    Add(s.data(), s.size());
}

void StateHash::AddWorld(engine::World& world) {
    std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
        Add(o.name());
        Add(static_cast<int64_t>(o.activeSelf()));
        const engine::Transform& t = o.transform();
        const engine::Vector3 p = t.localPosition(), s = t.localScale();
        const engine::Quaternion q = t.localRotation();
        // Floats are hashed by bit pattern, so even 0.0 and -0.0 give different results.
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z})
            Add(v);
        for (engine::Transform* c : t.children())
            visit(c->object());
    };
    for (engine::SceneObject* root : world.roots())
        visit(*root);
}

std::string StateHash::Hex() const {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
}

}  // namespace kosmara::app
