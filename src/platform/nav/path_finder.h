#pragma once
// How agents find their way: a path finder built from the scene's static solid colliders answers
// "how do I get from here to there". The grid search (grid_path_finder.h) is the one in use; a
// navigation mesh can take its place behind the same interface (Navigation::SetPathFinder).
//
// Paths run over the ground plane: corners are found in x and z and carry the height of the start.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/shapes.h"

namespace engine {

enum class NavMeshPathStatus : int32_t {
    PathComplete = 0,  // reaches the destination (or the walkable point nearest to it)
    PathPartial = 1,   // the destination cannot be reached: ends at the reachable point nearest to it
    PathInvalid = 2,   // no path at all (the start is nowhere near walkable ground)
};

struct NavPath {
    std::vector<Vector3> corners;  // the start first, the end last
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

struct NavigationSettings {
    float cellSize = 0.25f;    // grid resolution
    float agentRadius = 0.5f;  // clearance kept from every obstacle
    float agentHeight = 2.0f;  // obstacles wholly above this do not block
    float stepHeight = 0.4f;   // obstacles wholly below this (floors, pads) do not block
    float margin = 4.0f;       // walkable ground beyond the outermost obstacle or agent
    int64_t maxCells = 4'000'000;  // a wider area gets coarser cells
    bool operator==(const NavigationSettings&) const = default;
};

class PathFinder {
public:
    virtual ~PathFinder() = default;

    // Rebuilds from the obstacles (world shapes standing on the ground plane at y = 0) over `area`.
    virtual void Build(const std::vector<WorldShape>& obstacles, const NavigationSettings& settings, const Aabb& area) = 0;
    // Redoes only the ground that obstacles changed within `changed` can touch, when the settings
    // and the area are those of the last build; false when it cannot, and Build is needed.
    virtual bool Update(const std::vector<WorldShape>& /*obstacles*/, const NavigationSettings& /*settings*/,
                        const Aabb& /*area*/, const Aabb& /*changed*/) {
        return false;
    }
    // Whether `point` lies inside the area of the last build.
    virtual bool Covers(Vector3 point) const = 0;
    virtual void FindPath(Vector3 from, Vector3 to, NavPath* path) = 0;
    // The walkable point nearest to `point` within `maxDistance`; false when there is none.
    virtual bool SamplePosition(Vector3 point, float maxDistance, Vector3* nearest) const = 0;
};

}  // namespace engine
