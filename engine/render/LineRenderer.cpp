// Line positions with checked indices.
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

// Holds the points and look of a line; SetPositionCount sizes the list, and single points are then
// read or written through CheckIndex. The count must therefore be raised before a new point is
// set. A negative count empties the list, and a smaller one drops points from the end.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::CheckIndex(int index, const char* operation) const {
    // Runs before the casts to size_t, which would turn -1 into a huge index. With 3 positions, 0
    // to 2 pass and 3 throws.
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
    f("positions", positions_, "Points the line runs through, in order");
    f("startWidth", startWidth, "Width at the first point, m");
    f("endWidth", endWidth, "Width at the last point, m");
    f("startColor", startColor, "Colour at the first point");
    f("endColor", endColor, "Colour at the last point");
    f("useWorldSpace", useWorldSpace, "Points are world positions; false: in the object's local space");
    f("loop", loop, "Joins the last point back to the first");
}

}  // namespace engine
