// Line positions with checked indices.
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

// Holds the points of a line in one vector and lets single points be read or overwritten only
// after an index check, so a bad index throws before the vector is touched. Writing a point does
// not grow the list; the count has to be raised beforehand. Raising it keeps the existing points,
// and lowering it drops those at the end.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::CheckIndex(int index, const char* operation) const {
    // With 2 positions, indices 0 and 1 pass, while -1 and 2 throw.
    if (index >= 0 && index < positionCount()) return;
    throw std::out_of_range(std::string("LineRenderer.") + operation + " on '" + object().name() +
                            "': index " + std::to_string(index) + " is outside the " +
                            std::to_string(positionCount()) + " positions; raise positionCount first");
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(index, "SetPosition");
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, "GetPosition");
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("positions", positions_);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
}

}  // namespace engine
