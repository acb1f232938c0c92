// The objects of a tag with their world positions in a uniform grid, shared by everything that picks or
// shows targets (the AI, missiles, the radar, the cockpit indicator), so a pick costs what lies near it
// instead of a pass over every tagged object.
//
// A tag's grid is built on the first query of a frame and rebuilt only when something it holds may have
// changed: an object of the tag was added, removed or retagged, or the world position of one went stale
// (a write on it or above it, or a re-parenting, counted through Transform::WatchPosition). So every
// answer is the one a pass over the tag's objects, in creation order, would give at the moment of the
// query. Inactive objects are kept and skipped, so activation changes need no rebuild.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectIndex.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"

namespace engine {
class World;
}  // namespace engine

class TargetIndex : public engine::WorldSystem {
public:
    explicit TargetIndex(engine::World& world) : world_(world) {}
    static TargetIndex& Of(engine::World& world);

    // The nearest active object with one of `tags` within `range` (squared distances compared; of equal
    // ones the later in tag order, then creation order), other than `skip`; null when none.
    engine::SceneObject* Nearest(const std::vector<std::string>& tags, const engine::Vector3& here,
                                 float range, const engine::SceneObject* skip);

    // Calls f(SceneObject&, const Vector3& position) for each active object with `tag` that may lie
    // within `range` of `centre` (a little more is let through: the caller does its own exact test),
    // in creation order. f must not query the index itself.
    template <class F>
    void ForEachWithin(std::string_view tag, const engine::Vector3& centre, float range, F&& f);

    void OnSceneUnload(engine::World&) override { grids_.clear(); }

private:
    struct Grid {
        struct Entry {
            engine::SceneObject* object;
            engine::Vector3 position;
        };
        std::vector<Entry> entries;  // creation order
        // Cells: entry indices sorted by cell (ascending within a cell), cellStart[c]..cellStart[c + 1].
        std::vector<uint32_t> order, cellStart, cellOf;
        engine::Vector3 min;
        float cell = 1;
        int dims[3] = {1, 1, 1};
        // What the grid was built from.
        uint64_t frame = ~0ull, moves = 0;
        size_t entryCount = 0, live = 0;
        bool valid = false;

        int CellIndex(int x, int y, int z) const { return (z * dims[1] + y) * dims[0] + x; }
        int Clamp(float v, float lo, int n) const;
    };
    Grid* Current(std::string_view tag);
    void Build(Grid& g, const engine::ObjectIndex<engine::SceneObject>& objects);
    // Candidates (entry indices, ascending) of the cells overlapping the cube of `range` around `centre`;
    // false when that is every entry (walk them all instead).
    bool Candidates(const Grid& g, const engine::Vector3& centre, float range);

    engine::World& world_;
    std::unordered_map<std::string, Grid> grids_;
    std::vector<uint32_t> scratch_;
};

template <class F>
void TargetIndex::ForEachWithin(std::string_view tag, const engine::Vector3& centre, float range, F&& f) {
    Grid* g = Current(tag);
    if (!g) return;
    // A little slack, so rounding never drops what the caller's exact test would keep.
    const float limit = range * range * 1.0001f + 1e-3f;
    auto visit = [&](uint32_t i) {
        const Grid::Entry& e = g->entries[i];
        if ((e.position - centre).SqrMagnitude() > limit) return;
        if (!e.object->activeInHierarchy()) return;
        f(*e.object, e.position);
    };
    if (!Candidates(*g, centre, range)) {
        for (uint32_t i = 0; i < g->entries.size(); ++i)
            visit(i);
        return;
    }
    for (uint32_t i : scratch_)
        visit(i);
}
