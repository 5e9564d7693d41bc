// The grid path finder on its own: paths around obstacle layouts keep the agent's clearance on
// every segment, unreachable and blocked destinations, and what counts as an obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/grid_path_finder.h"

namespace {

using namespace engine;

// The size is the full extent and is halved here because the box is given its half size. With no
// yaw, size {0.2, 2, 10} at {0, 1, 0} spans x -0.1 to 0.1, y 0 to 2 and z -5 to 5, so a centre at
// y 1 stands a wall of height 2 on the ground.
WorldShape Wall(Vector3 center, Vector3 size, float yaw = 0) {
    return WorldShape::Box(center, Quaternion::Euler(0, yaw, 0), size * 0.5f);
}

// The nearest any segment of the path comes to any obstacle, measured at waist height.
float Clearance(const NavPath& path, const std::vector<WorldShape>& obstacles) {
    // This value survives when there are no obstacles or fewer than two corners, so a lower bound
    // on the result then passes without having measured anything. Callers check the corner count
    // or the status first.
    float nearest = 1e30f;
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        Vector3 a = path.corners[i], b = path.corners[i + 1];
        // Corners lie on the ground, so the segment is lifted to y 1, a height that the obstacles
        // measured here all cross.
        a.y = b.y = 1;
        for (const WorldShape& o : obstacles) nearest = std::min(nearest, SegmentDistance(o, a, b));
    }
    return nearest;
}

// Height is left out, since walks are compared by their length over the ground.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Layout {
    const char* name;
    std::vector<WorldShape> obstacles;
    Vector3 from, to;
    bool straight;  // a straight line between the ends stays clear
};

// The straight flag follows from the geometry. The fence's two parts end at z -1 and z 1, and the
// line from (-5, 3) to (5, -3) crosses x 0 at z 0, midway through the gap. In the zigzag the first
// wall covers z -6 to 3 and the second z -3 to 6, so a path has to pass above one and below the
// other.
std::vector<Layout> Layouts() {
    return {
        {"open ground", {}, {-5, 0, -3}, {6, 0, 4}, true},
        {"a wall across the way", {Wall({0, 1, 0}, {0.2f, 2, 10})}, {-4, 0, 0}, {4, 0, 0}, false},
        {"a turned wall", {Wall({0, 1, 0}, {0.2f, 2, 10}, 30)}, {-4, 0, 1}, {4, 0, -1}, false},
        {"through a gap in a fence", {Wall({0, 1, -4}, {0.2f, 2, 6}), Wall({0, 1, 4}, {0.2f, 2, 6})}, {-5, 0, 3}, {5, 0, -3}, true},
        {"to a gap in a fence and on", {Wall({0, 1, -4}, {0.2f, 2, 6}), Wall({0, 1, 4}, {0.2f, 2, 6})}, {-5, 0, 5}, {5, 0, 5}, false},
        {"a zigzag",
         {Wall({-2, 1, -1.5f}, {0.2f, 2, 9}), Wall({2, 1, 1.5f}, {0.2f, 2, 9})},
         {-5, 0, 0},
         {5, 0, 0},
         false},
        {"a post and a barrel",
         {WorldShape::Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.8f), WorldShape::Sphere({3, 1, 0.4f}, 1)},
         {-4, 0, 0.1f},
         {6, 0, 0},
         false},
    };
}

class GridPathFinderTest : public ::testing::Test {
protected:
    // Builds with the fixture's settings as they are at the call, so a test that changes them must
    // do so first. The area is 24 by 24 units from -12, and destinations and obstacles are placed
    // to suit it.
    void BuildFor(const std::vector<WorldShape>& obstacles) {
        finder.Build(obstacles, settings, {{-12, 0, -12}, {12, 3, 12}});
    }
    NavigationSettings settings;
    GridPathFinder finder;
};

TEST_F(GridPathFinderTest, PathsGoAroundObstaclesAndKeepTheirDistanceOnEverySegment) {
    // A point in a cell can be this far from the cell's centre, so the clearance check allows for
    // it. The factor is half the square root of two, rounded up: a cell of 0.5 gives about 0.354.
    const float halfDiagonal = settings.cellSize * 0.7072f;
    for (const Layout& layout : Layouts()) {
        BuildFor(layout.obstacles);
        NavPath path;
        finder.FindPath(layout.from, layout.to, &path);
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete) << layout.name;
        ASSERT_GE(path.corners.size(), 2u) << layout.name;
        // The ends must be the very points asked for, not the centres of their cells. That holds
        // here because both ends of each layout are on free ground.
        EXPECT_EQ(path.corners.front(), layout.from) << layout.name;
        EXPECT_EQ(path.corners.back(), layout.to) << layout.name;
        // Checked in both directions: a clear line must not gain needless corners, and a blocked
        // one must not come back as a single segment.
        EXPECT_EQ(path.corners.size() == 2, layout.straight) << layout.name << ": one line exactly where it is clear";
        if (!layout.obstacles.empty()) {
            EXPECT_GE(Clearance(path, layout.obstacles), settings.agentRadius - halfDiagonal) << layout.name;
        }
        for (size_t i = 0; i + 1 < path.corners.size(); ++i)
            EXPECT_TRUE(finder.LineOfSight(path.corners[i], path.corners[i + 1])) << layout.name << " segment " << i;
    }
}

// Shortest walks between cell centres over the free cells (8 neighbours, no corner cutting),
// worked out by plain Dijkstra from what the finder reports walkable.
class Reference {
public:
    // Copies the walkable state of a square grid once, so the finder must already be built, and
    // later builds do not show here. The origin is the lowest x and z, and cell and size must
    // match the finder's own grid or the two would be judging different points.
    Reference(const GridPathFinder& finder, float origin, float cell, int size) : cell_(cell), origin_(origin), size_(size) {
        free_.resize(static_cast<size_t>(size * size));
        for (int z = 0; z < size; ++z)
            for (int x = 0; x < size; ++x) free_[static_cast<size_t>(z * size + x)] = finder.IsWalkable(Center(x, z));
    }
    // With origin -12 and cell 0.5, cell 0 is centred at -11.75 and cell 47 at 11.75.
    Vector3 Center(int x, int z) const { return {origin_ + (x + 0.5f) * cell_, 0, origin_ + (z + 0.5f) * cell_}; }
    // Cells off the grid count as blocked. The range tests come first so that the array is never
    // indexed outside its bounds, which lets the search probe neighbours of edge cells freely.
    bool Free(int x, int z) const { return x >= 0 && z >= 0 && x < size_ && z < size_ && free_[static_cast<size_t>(z * size_ + x)]; }
    // Length of the shortest walk, or a negative number when there is none.
    float Distance(int x0, int z0, int x1, int z1) const {
        // Lengths are kept in cells and turned into world units only on return. In the open, going
        // two cells across and one up costs 1 + 1.414 = 2.414 cells, which is 1.207 units with a
        // cell of 0.5.
        std::vector<float> best(free_.size(), 1e30f);
        using Item = std::pair<float, int>;
        // The comparison with greater puts the smallest length on top. The default order would pop
        // the longest first and make the early return wrong.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[static_cast<size_t>(z0 * size_ + x0)] = 0;
        open.push({0, z0 * size_ + x0});
        while (!open.empty()) {
            auto [d, node] = open.top();
            open.pop();
            // Undoes the row-by-row index: with size 48, cell (5, 2) is node 101, and 101 % 48 =
            // 5, 101 / 48 = 2.
            int x = node % size_, z = node / size_;
            // Steps all cost more than zero, so the first time the goal is popped its length is
            // final. A start equal to the goal returns 0 at once.
            if (x == x1 && z == z1) return d * cell_;
            // A shorter way to a cell pushes a second entry and leaves the old one in the queue,
            // so outdated entries are dropped when they surface.
            if (d > best[static_cast<size_t>(node)]) continue;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    if ((!dx && !dz) || !Free(x + dx, z + dz)) continue;
                    // A diagonal step needs both cells beside it free, otherwise the walk would
                    // squeeze past the corner of a blocked cell.
                    if (dx && dz && (!Free(x + dx, z) || !Free(x, z + dz))) continue;
                    float next = d + (dx && dz ? 1.41421356f : 1.0f);
                    auto index = static_cast<size_t>((z + dz) * size_ + x + dx);
                    if (next < best[index]) {
                        best[index] = next;
                        open.push({next, static_cast<int>(index)});
                    }
                }
        }
        // The queue ran dry, so every cell that can be reached was visited without meeting the
        // goal.
        return -1;
    }

private:
    float cell_, origin_;
    int size_;
    std::vector<bool> free_;
};

TEST_F(GridPathFinderTest, PathsAreNoLongerThanTheShortestWalkOverFreeCells) {
    // Set before the build. At 0.5 the 24 unit area is 48 cells a side, the size given to the
    // reference and the range of the cell indices.
    settings.cellSize = 0.5f;
    // The fixed seed repeats the same obstacles and trials from run to run. All draws share this
    // generator, so adding or moving one changes everything drawn after it.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> place(-10, 10), length(1, 8), yaw(0, 180);
    std::uniform_int_distribution<int> cellIndex(0, 47);
    std::vector<WorldShape> obstacles;
    for (int i = 0; i < 14; ++i) obstacles.push_back(Wall({place(rng), 1, place(rng)}, {length(rng), 2, 0.3f}, yaw(rng)));
    for (int i = 0; i < 4; ++i) obstacles.push_back(WorldShape::Sphere({place(rng), 1, place(rng)}, 1.2f));
    for (Vector3 side : {Vector3{4, 0, 0}, Vector3{-4, 0, 0}, Vector3{0, 0, 4}, Vector3{0, 0, -4}})  // a closed pen
        obstacles.push_back(Wall(Vector3{6, 1, 6} + side, side.x != 0 ? Vector3{0.3f, 2, 8.3f} : Vector3{8.3f, 2, 0.3f}));
    BuildFor(obstacles);
    Reference reference(finder, -12, settings.cellSize, 48);
    int reachable = 0, unreachable = 0;
    for (int trial = 0; trial < 300; ++trial) {
        int x0 = cellIndex(rng), z0 = cellIndex(rng), x1 = cellIndex(rng), z1 = cellIndex(rng);
        // Blocked ends would be moved by the finder and could not be compared with a walk between
        // these cells, so such trials are skipped.
        if (!reference.Free(x0, z0) || !reference.Free(x1, z1)) continue;
        float shortest = reference.Distance(x0, z0, x1, z1);
        NavPath path;
        finder.FindPath(reference.Center(x0, z0), reference.Center(x1, z1), &path);
        // Both ends are free cells with no walk between them, so the finder has to report a
        // partial path rather than a complete one.
        if (shortest < 0) {
            ++unreachable;
            EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << trial;
            continue;
        }
        ++reachable;
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete) << trial;
        float walked = 0;
        for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
            walked += FlatDistance(path.corners[i], path.corners[i + 1]);
            EXPECT_TRUE(finder.LineOfSight(path.corners[i], path.corners[i + 1])) << trial;
        }
        // The reference is held to eight directions while the path may run at any angle, so the
        // path can be shorter but not longer. The small margin absorbs float rounding over many
        // segments.
        EXPECT_LE(walked, shortest + 1e-3f) << trial;
        // No route beats the straight line between its own ends, so a smaller sum would mean that
        // corners are missing.
        EXPECT_GE(walked, FlatDistance(path.corners.front(), path.corners.back()) - 1e-3f) << trial;
    }
    // Blocked cells are skipped, so these two counts make sure that enough trials were really
    // compared and that the closed pen was tried at least once.
    EXPECT_GT(reachable, 100);
    EXPECT_GT(unreachable, 0);
}

TEST_F(GridPathFinderTest, PathsArePulledTightAroundAWallEnd) {
    BuildFor({Wall({0, 1, 0}, {0.2f, 2, 10})});
    NavPath path;
    finder.FindPath({-4, 0, 0}, {4, 0, 0}, &path);
    float length = 0;
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) length += FlatDistance(path.corners[i], path.corners[i + 1]);
    // Round one end of the wall: two straight legs past its end with the clearance. Corners sit
    // on cell centres, so the path may be a little longer, never a detour.
    float ideal = 2 * std::hypot(4.0f, 5.5f);
    // The wall ends at z 5 and 0.5 is added for clearance, giving 2 * hypot(4, 5.5), about 13.60.
    // The limit is then about 14.69.
    EXPECT_LT(length, ideal * 1.08f);
    // Two of the corners are the ends, which leaves at most three to turn round the wall.
    EXPECT_LE(path.corners.size(), 5u);
}

TEST_F(GridPathFinderTest, AnUnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
    // A closed pen around (6, 6): walls 4 units long, its inside out of reach.
    std::vector<WorldShape> pen = {Wall({6, 1, 4}, {4.2f, 2, 0.2f}), Wall({6, 1, 8}, {4.2f, 2, 0.2f}),
                                   Wall({4, 1, 6}, {0.2f, 2, 4.2f}), Wall({8, 1, 6}, {0.2f, 2, 4.2f})};
    BuildFor(pen);
    NavPath path;
    finder.FindPath({-4, 0, -4}, {6, 0, 6}, &path);
    // Stops the test here on a wrong status, before the last corner is read.
    ASSERT_EQ(path.status, NavMeshPathStatus::PathPartial);
    Vector3 end = path.corners.back();
    // Outside the pen, against the wall nearest the start, as close to the destination as it gets.
    EXPECT_FALSE(end.x > 4 && end.x < 8 && end.z > 4 && end.z < 8);
    // The walls stand 2 units from the destination, and the path has to stop a clearance outside
    // them. The 0.2 covers the wall's thickness and two cells allow for the grid.
    EXPECT_LT(FlatDistance(end, {6, 0, 6}), 2 + settings.agentRadius + 0.2f + 2 * settings.cellSize);
    EXPECT_GE(Clearance(path, pen), settings.agentRadius - settings.cellSize);
}

// Ground is labelled row by row from -z: fences that stand on the grid's -z edge split its first
// rows into lanes that one row far up joins, and a lane closed at both ends stays apart.
TEST_F(GridPathFinderTest, LanesJoinedOnlyFarFromWhereTheyBeginAreOneStretchOfGround) {
    // The fences cover z -12.5 to 4.5: they start beyond the area's edge at -12, so nothing passes
    // behind them, and end well short of 12, so the lanes meet there.
    const WorldShape west = Wall({-2, 1, -4}, {0.2f, 2, 17}), east = Wall({2, 1, -4}, {0.2f, 2, 17});
    // The lid covers x 1.9 to 6.1 and sits on the ends of the east and side fences, closing the
    // lane between x 2 and x 6.
    const WorldShape lid = Wall({4, 1, 4.6f}, {4.2f, 2, 0.2f}), side = Wall({6, 1, -4}, {0.2f, 2, 17});
    struct Case {
        const char* name;
        std::vector<WorldShape> obstacles;
        Vector3 to;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"three lanes, the far end open", {west, east}, {5, 0, -10}, NavMeshPathStatus::PathComplete},
        {"the middle lane, from the west one", {west, east}, {0, 0, -10}, NavMeshPathStatus::PathComplete},
        {"a lane closed at its far end", {west, east, lid, side}, {4, 0, -10}, NavMeshPathStatus::PathPartial},
        {"beyond the closed lane", {west, east, lid, side}, {9, 0, -10}, NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFor(c.obstacles);
        NavPath path;
        finder.FindPath({-5, 0, -10}, c.to, &path);
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavMeshPathStatus::PathComplete) {
            // Start and destination are both at z -10, so a corner beyond 4.5 shows that the path
            // really went round the far ends instead of through a fence.
            EXPECT_GT(std::max_element(path.corners.begin(), path.corners.end(),
                                       [](Vector3 a, Vector3 b) { return a.z < b.z; })->z, 4.5f);  // round the fences' ends
            EXPECT_LT(FlatDistance(path.corners.back(), c.to), 1e-3f);
        }
    }
}

TEST_F(GridPathFinderTest, ADestinationInsideAnObstaclesReachEndsBesideIt) {
    // The rack covers x 2 to 4, so the destination at x 1.8 is free of the solid but within the
    // agent's radius of it. Such a point counts as complete at the nearest standing place, unlike
    // ground that is cut off, which gives a partial path.
    BuildFor({Wall({3, 0.5f, 0}, {2, 1, 2})});  // a rack
    NavPath path;
    finder.FindPath({-3, 0, 0}, {1.8f, 0, 0}, &path);  // a stand point 0.2 from its face
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    Vector3 end = path.corners.back();
    // The end has to stay a full radius off the face at x 2, on the side the agent came from, with
    // 0.01 for rounding.
    EXPECT_LT(end.x, 2.0f - settings.agentRadius + 0.01f);
    EXPECT_LT(FlatDistance(end, {1.8f, 0, 0}), settings.agentRadius + settings.cellSize);
}

TEST_F(GridPathFinderTest, OnlyObstaclesAtAgentHeightBlock) {
    struct Case {
        const char* name;
        WorldShape shape;
        bool blocks;
    };
    // Heights decide each case: the slab tops out at 0, the pad at 0.3, and the sign starts at
    // 2.5, so none of them blocks. The crate reaches from 0 to 1 and the beam from 1.1 to 1.3, so
    // a solid need not touch the ground to block.
    const Case cases[] = {
        {"a floor slab", Wall({0, -0.5f, 0}, {30, 1, 30}), false},
        {"a low pad", Wall({0, 0.15f, 0}, {4, 0.3f, 4}), false},
        {"a sign overhead", Wall({0, 3, 0}, {4, 1, 4}), false},
        {"a crate", Wall({0, 0.5f, 0}, {4, 1, 4}), true},
        {"a beam at chest height", Wall({0, 1.2f, 0}, {4, 0.2f, 4}), true},
    };
    for (const Case& c : cases) {
        BuildFor({c.shape});
        EXPECT_EQ(finder.IsWalkable({0, 0, 0}), !c.blocks) << c.name;
        // The blocking shapes end at x 2, so 2.3 is outside the solid yet too close for the agent,
        // while 2.6 below is far enough away.
        EXPECT_EQ(finder.IsWalkable({2.3f, 0, 0}), !c.blocks) << c.name << ": within the radius of its side";
        EXPECT_TRUE(finder.IsWalkable({2.6f, 0, 0})) << c.name;
    }
}

TEST_F(GridPathFinderTest, AStartTooCloseToAWallFirstStepsOutOfIt) {
    std::vector<WorldShape> wall = {Wall({0, 1, 0}, {0.2f, 2, 10})};
    BuildFor(wall);
    NavPath path;
    // The wall's face is at x -0.1, so the start is only 0.2 away from it, on blocked ground.
    finder.FindPath({-0.3f, 0, 0}, {-4, 0, 2}, &path);
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.front(), (Vector3{-0.3f, 0, 0}));
    EXPECT_TRUE(finder.IsWalkable(path.corners[1]));
    // A smaller x means that the step led away from the wall. The nearest free ground across the
    // wall would have a positive x.
    EXPECT_LT(path.corners[1].x, -0.3f);  // out on its own side of the wall
}

TEST_F(GridPathFinderTest, LinesOfSightDoNotSlipBetweenDiagonalBlockedCells) {
    // With no radius and cells of 1 aligned to whole numbers, each 0.9 wide post blocks exactly
    // the one cell it stands in, which leaves two blocked cells sharing only the corner at the
    // origin.
    settings.agentRadius = 0;
    settings.cellSize = 1;
    // Two posts touching only at a corner: a line through that corner is blocked.
    BuildFor({Wall({0.5f, 1, 0.5f}, {0.9f, 2, 0.9f}), Wall({-0.5f, 1, -0.5f}, {0.9f, 2, 0.9f})});
    EXPECT_FALSE(finder.LineOfSight({-2.5f, 0, 2.5f}, {2.5f, 0, -2.5f}));
    // The same start with a line along x -2.5, clear of both posts, shows that the refusal above
    // comes from the corner and not from the start.
    EXPECT_TRUE(finder.LineOfSight({-2.5f, 0, 2.5f}, {-2.5f, 0, -2.5f}));
    Vector3 nearest;
    // The point lies in the blocked cell from 0 to 1, and the nearest free ground begins 0.4 away,
    // so a reach of 1.5 finds some and a reach of 0.1 finds none.
    ASSERT_TRUE(finder.SamplePosition({0.4f, 0, 0.4f}, 1.5f, &nearest));
    EXPECT_TRUE(finder.IsWalkable(nearest));
    EXPECT_FALSE(finder.SamplePosition({0.4f, 0, 0.4f}, 0.1f, &nearest));
}

}  // namespace

namespace {

// An update after a static change leaves the same ground, cell for cell, as a build from scratch,
// and reaches the regions too (a gate opened in a wall joins the two sides).
TEST_F(GridPathFinderTest, AnUpdateWhereSolidsChangedGivesTheGroundOfAFreshBuild) {
    const Aabb area{{-12, 0, -12}, {12, 3, 12}};
    const WorldShape left = Wall({0, 1, -6}, {0.2f, 2, 12}), right = Wall({0, 1, 6}, {0.2f, 2, 12});
    const WorldShape gate = Wall({0, 1, 0.5f}, {0.2f, 2, 1}), fence = Wall({-6, 1, 3}, {4, 2, 0.2f});
    struct Case {
        const char* name;
        std::vector<WorldShape> before, after;
        Aabb changed;
    };
    // The changed box has to cover each place where solids differ, before and after. A moved fence
    // therefore needs the union of both positions, here z 2.9 to 8.1, so that its old ground is
    // freed as well as its new ground blocked.
    const Case cases[] = {
        {"a gate opened in the wall", {left, right, gate}, {left, right}, gate.Bounds()},
        {"a fence put up", {left, right}, {left, right, fence}, fence.Bounds()},
        {"a fence moved", {left, right, fence}, {left, right, Wall({-6, 1, 8}, {4, 2, 0.2f})},
         Aabb::Union(fence.Bounds(), Wall({-6, 1, 8}, {4, 2, 0.2f}).Bounds())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finder.Build(c.before, settings, area);
        // The update takes the full list of solids as they are now, not just the changed ones, and
        // returns whether it could be applied.
        ASSERT_TRUE(finder.Update(c.after, settings, area, c.changed));
        GridPathFinder fresh;
        fresh.Build(c.after, settings, area);
        int differing = 0;
        // Starts slightly inside the area and moves one cell at a time, so that samples stay off
        // the cell borders, where rounding could pick either neighbour.
        for (float z = -11.9f; z < 12; z += settings.cellSize)
            for (float x = -11.9f; x < 12; x += settings.cellSize)
                if (finder.IsWalkable({x, 0, z}) != fresh.IsWalkable({x, 0, z})) ++differing;
        EXPECT_EQ(differing, 0);
        // Equal walkable cells do not prove that the regions match, so a path across the wall is
        // compared too, corner by corner and without tolerance.
        NavPath updated, built;
        finder.FindPath({-4, 0, 0}, {4, 0, 0}, &updated);
        fresh.FindPath({-4, 0, 0}, {4, 0, 0}, &built);
        EXPECT_EQ(updated.status, built.status);
        EXPECT_EQ(updated.corners, built.corners);
    }
    // Another area or other settings need a build.
    EXPECT_FALSE(finder.Update({}, settings, {{-13, 0, -12}, {12, 3, 12}}, gate.Bounds()));
    // A copy that differs only in the radius. A new radius changes how far each obstacle reaches
    // all over the grid, not just inside the changed box.
    NavigationSettings wider = settings;
    wider.agentRadius = 0.8f;
    EXPECT_FALSE(finder.Update({}, wider, area, gate.Bounds()));
}

}  // namespace
