// Draws a polyline through its positions (beams, trails) with a width and colour from start to end.
#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    KOSMARA_COMPONENT(LineRenderer, Renderer)

    LineRenderer() = default;

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Positions are world points; otherwise points in the object's local space.
    bool useWorldSpace = true;
    // Joins the last position back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New positions are (0, 0, 0); a negative count counts as 0.
    void SetPositionCount(int count);
    // Throws std::out_of_range (an error line when it happens in a hook) for an index outside the count.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces every position (and the count).
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }
    // Sets both widths.
    void SetWidth(float width) { startWidth = endWidth = width; }

    void Fields(FieldVisitor& f) override;

private:
    void CheckIndex(int index, const char* operation) const;

    std::vector<Vector3> positions_{Vector3::zero(), Vector3::forward()};
};

}  // namespace engine
