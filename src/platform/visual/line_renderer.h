#pragma once
// A line through a list of points (the onboarding line from the farmer to the next target), drawn
// with a width and a colour that run from the first point to the last.
#include <vector>

#include "platform/core/field_rules.h"
#include "platform/core/math.h"
#include "platform/visual/renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;  // false: the points are in the object's local space
    bool loop = false;          // the last point joins the first

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);  // an index out of range is warned and ignored
    Vector3 GetPosition(int index) const;           // the origin for an index out of range
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space, as the renderer draws them.
    std::vector<Vector3> WorldPositions() const;
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }

    template <class V> static void Describe(V& v) {
        Renderer::Describe(v);
        v.Field("positions", &LineRenderer::positions_);
        v.Field("startWidth", &LineRenderer::startWidth, AtLeast(0));
        v.Field("endWidth", &LineRenderer::endWidth, AtLeast(0));
        v.Field("startColor", &LineRenderer::startColor);
        v.Field("endColor", &LineRenderer::endColor);
        v.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        v.Field("loop", &LineRenderer::loop);
    }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
