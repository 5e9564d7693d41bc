/*
 * Keeps a line's points with range-checked access by index and converts them to world space for
 * drawing; SetPosition overwrites existing points, so the count has to be set first.
 */
#include "platform/visual/line_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

// A negative count such as -3 empties the list.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on '", gameObject()->name(), "': no point ", index, " (it has ", positionCount(), ")");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    // Converted at each call, so local points follow the object as it moves.
    for (Vector3 p : positions_) world.push_back(transform()->TransformPoint(p));
    return world;
}

}  // namespace engine
