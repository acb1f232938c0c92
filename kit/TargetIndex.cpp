// Target index: per-tag uniform grids of world positions, rebuilt when their objects may have moved.
#include "kit/TargetIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

constexpr int kMaxDims = 64;

}  // namespace

TargetIndex& TargetIndex::Of(engine::World& world) {
    return world.System<TargetIndex>();
}

int TargetIndex::Grid::Clamp(float v, float lo, int n) const {
    const float c = std::floor((v - lo) / cell);
    if (!(c >= 0)) return 0;  // NaN too
    return c >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(c);
}

TargetIndex::Grid* TargetIndex::Current(std::string_view tag) {
    const engine::ObjectIndex<engine::SceneObject>* objects = world_.ObjectsTagged(tag);
    if (!objects || objects->empty()) return nullptr;
    auto it = grids_.find(std::string(tag));
    if (it == grids_.end()) it = grids_.emplace(std::string(tag), Grid{}).first;
    Grid& g = it->second;
    // Entries are appended on arrival and leave holes on removal until the end of the frame, so the
    // two counts together change with any change of membership within a frame.
    if (!g.valid || g.frame != world_.time().frameCount() || g.moves != engine::Transform::watchedMoves() ||
        g.entryCount != objects->EntryCount() || g.live != objects->size())
        Build(g, *objects);
    return &g;
}

void TargetIndex::Build(Grid& g, const engine::ObjectIndex<engine::SceneObject>& objects) {
    g.entries.clear();
    engine::Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (size_t i = 0; i < objects.EntryCount(); ++i) {
        engine::SceneObject* o = objects.At(i);
        if (!o) continue;
        const engine::Transform& t = o->transform();
        t.WatchPosition();
        const engine::Vector3 p = t.position();
        g.entries.push_back({o, p});
        lo = engine::Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = engine::Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const size_t n = g.entries.size();
    // About two entries a cell over the occupied box.
    const engine::Vector3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z, 1e-3f});
    const float perAxis = std::cbrt(std::max(1.0f, static_cast<float>(n) / 2.0f));
    g.cell = std::isfinite(largest) ? std::max(largest / perAxis, 1e-3f) : 1.0f;
    g.min = std::isfinite(largest) ? lo : engine::Vector3();
    const float e[3] = {extent.x, extent.y, extent.z};
    for (int a = 0; a < 3; ++a) {
        const float d = std::isfinite(e[a]) ? std::floor(e[a] / g.cell) + 1 : 1;
        g.dims[a] = d >= kMaxDims ? kMaxDims : std::max(1, static_cast<int>(d));
    }
    const size_t cells = static_cast<size_t>(g.dims[0]) * g.dims[1] * g.dims[2];
    g.cellStart.assign(cells + 1, 0);
    g.cellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3& p = g.entries[i].position;
        const int c = g.CellIndex(g.Clamp(p.x, g.min.x, g.dims[0]), g.Clamp(p.y, g.min.y, g.dims[1]),
                                  g.Clamp(p.z, g.min.z, g.dims[2]));
        g.cellOf[i] = static_cast<uint32_t>(c);
        ++g.cellStart[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        g.cellStart[c + 1] += g.cellStart[c];
    g.order.resize(n);
    scratch_.assign(g.cellStart.begin(), g.cellStart.end() - 1);  // next free slot per cell
    for (size_t i = 0; i < n; ++i)
        g.order[scratch_[g.cellOf[i]]++] = static_cast<uint32_t>(i);
    scratch_.clear();
    g.frame = world_.time().frameCount();
    g.moves = engine::Transform::watchedMoves();
    g.entryCount = objects.EntryCount();
    g.live = objects.size();
    g.valid = true;
}

bool TargetIndex::Candidates(const Grid& g, const engine::Vector3& centre, float range) {
    scratch_.clear();
    if (!(range >= 0) || !std::isfinite(range)) return false;
    const int x0 = g.Clamp(centre.x - range, g.min.x, g.dims[0]),
              x1 = g.Clamp(centre.x + range, g.min.x, g.dims[0]);
    const int y0 = g.Clamp(centre.y - range, g.min.y, g.dims[1]),
              y1 = g.Clamp(centre.y + range, g.min.y, g.dims[1]);
    const int z0 = g.Clamp(centre.z - range, g.min.z, g.dims[2]),
              z1 = g.Clamp(centre.z + range, g.min.z, g.dims[2]);
    const long span = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
    if (span * 2 >= static_cast<long>(g.cellStart.size() - 1)) return false;
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int c = g.CellIndex(x, y, z);
                for (uint32_t k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k)
                    scratch_.push_back(g.order[k]);
            }
    std::sort(scratch_.begin(), scratch_.end());
    return true;
}

engine::SceneObject* TargetIndex::Nearest(const std::vector<std::string>& tags, const engine::Vector3& here,
                                          float range, const engine::SceneObject* skip) {
    engine::SceneObject* best = nullptr;
    float bestDistance = range * range;
    for (const std::string& tag : tags) {
        Grid* g = Current(tag);
        if (!g) continue;
        // Rings of cells outward from the cell of `here`; every entry beyond ring r lies at least
        // r cells away, so the search ends once the best found is nearer than that (or out of range).
        engine::SceneObject* tagBest = nullptr;
        uint32_t tagBestIndex = 0;
        float tagDistance = bestDistance;
        const int hx = g->Clamp(here.x, g->min.x, g->dims[0]);
        const int hy = g->Clamp(here.y, g->min.y, g->dims[1]);
        const int hz = g->Clamp(here.z, g->min.z, g->dims[2]);
        const int maxRing = std::max({g->dims[0], g->dims[1], g->dims[2]});
        auto visitCell = [&](int x, int y, int z) {
            const int c = g->CellIndex(x, y, z);
            for (uint32_t k = g->cellStart[c]; k < g->cellStart[c + 1]; ++k) {
                const uint32_t i = g->order[k];
                const Grid::Entry& e = g->entries[i];
                if (e.object == skip || !e.object->activeInHierarchy()) continue;
                const float d = (e.position - here).SqrMagnitude();
                // Of equal distances the one later in creation order, as a pass in that order keeps.
                if (d < tagDistance || (d == tagDistance && (!tagBest || i > tagBestIndex))) {
                    tagDistance = d;
                    tagBest = e.object;
                    tagBestIndex = i;
                }
            }
        };
        for (int r = 0; r <= maxRing; ++r) {
            if (r > 0) {
                const float reach = static_cast<float>(r - 1) * g->cell;
                // Everything from here on lies at least `reach` away.
                if (reach * reach > bestDistance * 1.0001f + 1e-3f) break;
                if (tagBest && reach * reach > tagDistance * 1.0001f + 1e-3f) break;
            }
            for (int z = std::max(0, hz - r); z <= std::min(g->dims[2] - 1, hz + r); ++z)
                for (int y = std::max(0, hy - r); y <= std::min(g->dims[1] - 1, hy + r); ++y) {
                    if (std::abs(z - hz) == r || std::abs(y - hy) == r) {
                        for (int x = std::max(0, hx - r); x <= std::min(g->dims[0] - 1, hx + r); ++x)
                            visitCell(x, y, z);
                    } else {
                        // Inside the ring's faces in y and z: only its two x faces.
                        if (hx - r >= 0) visitCell(hx - r, y, z);
                        if (hx + r < g->dims[0]) visitCell(hx + r, y, z);
                    }
                }
        }
        // Later tags win ties, as in one pass over the tags in order.
        if (tagBest && tagDistance <= bestDistance) {
            bestDistance = tagDistance;
            best = tagBest;
        }
    }
    return best;
}
