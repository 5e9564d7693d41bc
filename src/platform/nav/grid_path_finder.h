#pragma once
// Paths on a grid over the ground: a cell is blocked when an obstacle comes within the agent
// radius of its centre at any height an agent occupies, so a path through free cells keeps the
// agent's body clear of every obstacle. Free cells are labelled by the region they connect to, so
// an unreachable destination is known at once and replaced by the nearest reachable cell. A jump
// point search (A* over 8 neighbours, never cutting past a blocked corner, skipping along open
// rows) finds the cells; corners are then pulled tight wherever a straight line stays on free cells.
#include <cstdint>
#include <vector>

#include "platform/nav/path_finder.h"

namespace engine {

class GridPathFinder final : public PathFinder {
public:
    void Build(const std::vector<WorldShape>& obstacles, const NavigationSettings& settings, const Aabb& area) override;
    bool Update(const std::vector<WorldShape>& obstacles, const NavigationSettings& settings, const Aabb& area,
                const Aabb& changed) override;
    bool Covers(Vector3 point) const override;
    void FindPath(Vector3 from, Vector3 to, NavPath* path) override;
    bool SamplePosition(Vector3 point, float maxDistance, Vector3* nearest) const override;

    // Whether an agent can stand at the point, and walk straight from a to b.
    bool IsWalkable(Vector3 point) const;
    bool LineOfSight(Vector3 a, Vector3 b) const;

private:
    struct Cell {
        int32_t x = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Open {
        float f;
        int32_t node;
        bool operator>(const Open& o) const { return f > o.f; }
    };

    // Cells are stored with a border of blocked cells all round, so that scans stepping from a
    // cell inside to its neighbours need no bounds checks.
    bool InGrid(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < width_ && z < depth_; }
    bool Walkable(int32_t x, int32_t z) const { return InGrid(x, z) && free_[static_cast<size_t>(Index(x, z))]; }
    bool Walkable(Cell c) const { return Walkable(c.x, c.z); }
    int32_t Index(int32_t x, int32_t z) const { return (z + 1) * stride_ + x + 1; }
    Cell CellOf(int32_t index) const { return {index % stride_ - 1, index / stride_ - 1}; }
    Cell CellAt(Vector3 p) const;  // clamped into the grid
    Vector3 Center(Cell c, float y) const;
    // The free cell nearest to `around` within `maxRadius` cells; with `region` >= 0, only cells
    // of that region count.
    bool NearestFree(Cell around, int32_t maxRadius, int32_t region, Cell* found) const;
    int32_t SnapRadius() const;
    // Blocks the cells from `lo` to `hi` (inclusive) that `shape` comes within the agent radius of.
    void Block(const WorldShape& shape, Cell lo, Cell hi);
    void LabelRegions();
    // Jump point search from start to goal, which must lie in the same region; leaves the jump
    // points linked through parent_.
    bool Search(Cell start, Cell goal);
    // The next jump point (an index) from cell `index` stepping `dx` and `dz` cells, or -1.
    int32_t Jump(int32_t index, int32_t dx, int32_t dz, int32_t goal) const;
    int32_t JumpStraight(int32_t index, int32_t step, int32_t side, int32_t goal) const;
    // Appends the cells from the jump point `to` back to the start, nearest the goal first.
    void AppendRun(Cell from, Cell to);
    // Corners from points[0] over the rest, keeping only those a straight line cannot skip.
    void PullTight(const std::vector<Vector3>& points, std::vector<Vector3>& corners) const;

    NavigationSettings settings_;
    Aabb area_{};  // as the last build was given it
    bool built_ = false;
    float cellSize_ = 0.25f;
    float originX_ = 0, originZ_ = 0;
    int32_t width_ = 0, depth_ = 0;
    int32_t stride_ = 0;  // width_ + 2
    std::vector<uint8_t> free_;     // per stored cell: 1 where an agent may stand
    std::vector<int32_t> region_;   // per stored cell: the connected free region, -1 where blocked
    // Labelling state, reused from build to build: runs of free cells along rows and their roots.
    struct Run {
        int32_t begin, end, label;  // cells [begin, end) of a row
    };
    std::vector<Run> runs_;
    std::vector<int32_t> roots_;

    // Search state, reused from path to path; a cell's entries count only where its stamp is current.
    std::vector<float> cost_;
    std::vector<int32_t> parent_;
    std::vector<uint32_t> seen_, closed_;
    uint32_t search_ = 0;
    std::vector<Open> open_;
    std::vector<Vector3> points_;
};

}  // namespace engine
