#include "platform/nav/grid_path_finder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/log.h"

namespace engine {

namespace {
constexpr float kDiagonal = 1.41421356f;
// Prefers cells nearer the goal among equal costs, so open ground is crossed in straight runs.
constexpr float kTieBreak = 1.001f;

float Octile(int32_t dx, int32_t dz) {
    auto ax = static_cast<float>(std::abs(dx)), az = static_cast<float>(std::abs(dz));
    return ax + az + (kDiagonal - 2) * std::min(ax, az);
}
}  // namespace

void GridPathFinder::Build(const std::vector<WorldShape>& obstacles, const NavigationSettings& settings, const Aabb& area) {
    settings_ = settings;
    float cell = settings.cellSize > 0 ? settings.cellSize : 0.25f;
    float width = std::max(area.max.x - area.min.x, cell), depth = std::max(area.max.z - area.min.z, cell);
    double cells = std::ceil(width / cell) * std::ceil(depth / cell);
    if (settings.maxCells > 0 && cells > static_cast<double>(settings.maxCells)) {
        float coarser = std::sqrt(width * depth / static_cast<float>(settings.maxCells)) * 1.01f;
        Log::Warning("Navigation: an area of ", width, " x ", depth, " needs cells of ", coarser, " instead of ", cell);
        cell = coarser;
    }
    cellSize_ = cell;
    originX_ = area.min.x;
    originZ_ = area.min.z;
    width_ = std::max(1, static_cast<int32_t>(std::ceil(width / cell)));
    depth_ = std::max(1, static_cast<int32_t>(std::ceil(depth / cell)));
    stride_ = width_ + 2;
    free_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(depth_ + 2), 0);
    for (int32_t z = 0; z < depth_; ++z)
        std::fill_n(free_.begin() + Index(0, z), width_, uint8_t{1});

    for (const WorldShape& shape : obstacles) Block(shape, {0, 0}, {width_ - 1, depth_ - 1});
    LabelRegions();
    area_ = area;
    built_ = true;
    size_t n = free_.size();
    cost_.assign(n, 0);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    search_ = 0;
}

bool GridPathFinder::Update(const std::vector<WorldShape>& obstacles, const NavigationSettings& settings, const Aabb& area,
                            const Aabb& changed) {
    if (!built_ || !(settings == settings_) || !(area.min == area_.min) || !(area.max == area_.max)) return false;
    // The cells whose centre an obstacle within `changed` could come near: opened, then blocked
    // again by every obstacle that reaches them.
    const float radius = std::max(0.0f, settings_.agentRadius);
    const Cell lo = CellAt({changed.min.x - radius, 0, changed.min.z - radius});
    const Cell hi = CellAt({changed.max.x + radius, 0, changed.max.z + radius});
    for (int32_t z = lo.z; z <= hi.z; ++z) std::fill_n(free_.begin() + Index(lo.x, z), hi.x - lo.x + 1, uint8_t{1});
    for (const WorldShape& shape : obstacles) Block(shape, lo, hi);
    LabelRegions();
    return true;
}

void GridPathFinder::Block(const WorldShape& shape, Cell lo, Cell hi) {
    const float radius = std::max(0.0f, settings_.agentRadius);
    const float bandLow = settings_.stepHeight, bandHigh = settings_.agentHeight;
    Aabb b = shape.Bounds();
    if (b.max.y <= bandLow || b.min.y >= bandHigh) return;  // a floor to step on, or overhead
    float low = std::max(bandLow, b.min.y), high = std::min(bandHigh, b.max.y);
    Cell from = CellAt({b.min.x - radius, 0, b.min.z - radius});
    Cell to = CellAt({b.max.x + radius, 0, b.max.z + radius});
    from = {std::max(from.x, lo.x), std::max(from.z, lo.z)};
    to = {std::min(to.x, hi.x), std::min(to.z, hi.z)};
    for (int32_t z = from.z; z <= to.z; ++z)
        for (int32_t x = from.x; x <= to.x; ++x) {
            uint8_t& open = free_[static_cast<size_t>(Index(x, z))];
            if (!open) continue;
            Vector3 c = Center({x, z}, 0);
            if (SegmentDistance(shape, {c.x, low, c.z}, {c.x, high, c.z}) <= radius) open = 0;
        }
}

bool GridPathFinder::Covers(Vector3 p) const {
    return width_ > 0 && p.x >= originX_ && p.z >= originZ_ && p.x <= originX_ + static_cast<float>(width_) * cellSize_ &&
           p.z <= originZ_ + static_cast<float>(depth_) * cellSize_;
}

GridPathFinder::Cell GridPathFinder::CellAt(Vector3 p) const {
    auto index = [this](float v, float origin, int32_t count) {
        float i = std::floor((v - origin) / cellSize_);
        if (!(i >= 0)) return 0;  // NaN too
        return i >= static_cast<float>(count) ? count - 1 : static_cast<int32_t>(i);
    };
    return {index(p.x, originX_, width_), index(p.z, originZ_, depth_)};
}

Vector3 GridPathFinder::Center(Cell c, float y) const {
    return {originX_ + (static_cast<float>(c.x) + 0.5f) * cellSize_, y, originZ_ + (static_cast<float>(c.z) + 0.5f) * cellSize_};
}

bool GridPathFinder::IsWalkable(Vector3 p) const { return Covers(p) && Walkable(CellAt(p)); }

int32_t GridPathFinder::SnapRadius() const {
    float reach = std::max(2.0f, 4 * settings_.agentRadius);
    return static_cast<int32_t>(std::ceil(reach / cellSize_));
}

bool GridPathFinder::NearestFree(Cell around, int32_t maxRadius, int32_t region, Cell* found) const {
    auto fits = [&](int32_t x, int32_t z) {
        return Walkable(x, z) && (region < 0 || region_[static_cast<size_t>(Index(x, z))] == region);
    };
    if (fits(around.x, around.z)) {
        *found = around;
        return true;
    }
    int64_t best = -1;
    auto consider = [&](int32_t x, int32_t z) {
        if (!fits(x, z)) return;
        int64_t dx = x - around.x, dz = z - around.z;
        int64_t d2 = dx * dx + dz * dz;
        if (best < 0 || d2 < best) {
            best = d2;
            *found = {x, z};
        }
    };
    for (int32_t r = 1; r <= maxRadius; ++r) {
        if (best >= 0 && int64_t{r} * r > best) break;  // no cell of this ring can be nearer
        for (int32_t x = around.x - r; x <= around.x + r; ++x) {
            consider(x, around.z - r);
            consider(x, around.z + r);
        }
        for (int32_t z = around.z - r + 1; z <= around.z + r - 1; ++z) {
            consider(around.x - r, z);
            consider(around.x + r, z);
        }
    }
    return best >= 0;
}

void GridPathFinder::LabelRegions() {
    // Diagonal steps need both side cells free, so cells joined at all are joined through sides:
    // each row's runs of free cells are one region with every run they touch in the row before.
    // Runs are joined in a union-find (the root is the smallest label), then written out.
    region_.assign(free_.size(), -1);
    runs_.clear();
    roots_.clear();
    auto root = [this](int32_t label) {
        while (roots_[static_cast<size_t>(label)] != label) {
            int32_t& up = roots_[static_cast<size_t>(label)];
            up = roots_[static_cast<size_t>(up)];  // halves the way for the next search
            label = up;
        }
        return label;
    };
    auto join = [&](int32_t a, int32_t b) {
        a = root(a);
        b = root(b);
        if (a != b) roots_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    };
    const uint8_t* open = free_.data();
    size_t before = 0, beforeEnd = 0;  // the previous row's runs in runs_
    for (int32_t rowStart = 0; rowStart < static_cast<int32_t>(free_.size()); rowStart += stride_) {
        const size_t rowRuns = runs_.size();
        const int32_t rowEnd = rowStart + stride_;  // the border keeps every run inside its row
        for (int32_t i = rowStart; i < rowEnd; ++i) {
            if (!open[i]) continue;
            const int32_t begin = i;
            while (open[i]) ++i;
            const auto label = static_cast<int32_t>(roots_.size());
            roots_.push_back(label);
            // Runs of the row before that share a column with [begin, i).
            while (before < beforeEnd && runs_[before].end <= begin - stride_) ++before;
            for (size_t k = before; k < beforeEnd && runs_[k].begin < i - stride_; ++k) join(label, runs_[k].label);
            runs_.push_back({begin, i, label});
        }
        before = rowRuns;
        beforeEnd = runs_.size();
    }
    for (const Run& run : runs_) std::fill(region_.begin() + run.begin, region_.begin() + run.end, root(run.label));
}

bool GridPathFinder::SamplePosition(Vector3 point, float maxDistance, Vector3* nearest) const {
    if (width_ == 0) return false;
    if (IsWalkable(point)) {
        *nearest = point;
        return true;
    }
    Cell c;
    auto radius = static_cast<int32_t>(std::ceil(std::max(0.0f, maxDistance) / cellSize_)) + 1;
    if (!NearestFree(CellAt(point), radius, -1, &c)) return false;
    Vector3 candidate = Center(c, point.y);
    Vector3 flat = candidate - point;
    flat.y = 0;
    if (flat.magnitude() > maxDistance) return false;
    *nearest = candidate;
    return true;
}

int32_t GridPathFinder::JumpStraight(int32_t i, int32_t step, int32_t side, int32_t goal) const {
    // A straight run stops beside the end of a wall: a side opens up that was closed behind.
    const uint8_t* open = free_.data();
    for (;; i += step) {
        if (!open[i]) return -1;
        if (i == goal) return i;
        if ((open[i - side] && !open[i - side - step]) || (open[i + side] && !open[i + side - step])) return i;
    }
}

int32_t GridPathFinder::Jump(int32_t i, int32_t dx, int32_t dz, int32_t goal) const {
    const int32_t stepX = dx, stepZ = dz * stride_;
    if (dx == 0) return JumpStraight(i, stepZ, 1, goal);
    if (dz == 0) return JumpStraight(i, stepX, stride_, goal);
    const uint8_t* open = free_.data();
    for (;; i += stepX + stepZ) {
        if (!open[i]) return -1;
        if (i == goal) return i;
        // A diagonal run stops where a straight run from it would find something.
        if (JumpStraight(i + stepX, stepX, stride_, goal) >= 0 || JumpStraight(i + stepZ, stepZ, 1, goal) >= 0) return i;
        if (!open[i + stepX] || !open[i + stepZ]) return -1;  // no squeezing past a corner
    }
}

bool GridPathFinder::Search(Cell start, Cell goal) {
    if (++search_ == 0) {  // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        search_ = 1;
    }
    const int32_t goalIndex = Index(goal.x, goal.z);
    auto heuristic = [&](Cell c) { return Octile(goal.x - c.x, goal.z - c.z); };
    open_.clear();
    int32_t startIndex = Index(start.x, start.z);
    cost_[startIndex] = 0;
    parent_[startIndex] = -1;
    seen_[startIndex] = search_;
    open_.push_back({heuristic(start), startIndex});
    int32_t directions[8][2];
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>{});
        int32_t node = open_.back().node;
        open_.pop_back();
        if (closed_[node] == search_) continue;
        closed_[node] = search_;
        if (node == goalIndex) return true;
        const Cell here = CellOf(node);
        const int32_t x = here.x, z = here.z;

        // Which ways are worth trying: all from the start, else onward from the way it came.
        int count = 0;
        auto add = [&](int32_t dx, int32_t dz) {
            directions[count][0] = dx;
            directions[count][1] = dz;
            ++count;
        };
        if (int32_t p = parent_[node]; p < 0) {
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dz = -1; dz <= 1; ++dz)
                    if ((dx || dz) && Walkable(x + dx, z + dz) && (!dx || !dz || (Walkable(x + dx, z) && Walkable(x, z + dz))))
                        add(dx, dz);
        } else {
            Cell from = CellOf(p);
            int32_t dx = (x > from.x) - (x < from.x), dz = (z > from.z) - (z < from.z);
            if (dx && dz) {
                bool alongX = Walkable(x + dx, z), alongZ = Walkable(x, z + dz);
                if (alongZ) add(0, dz);
                if (alongX) add(dx, 0);
                if (alongX && alongZ) add(dx, dz);
            } else {
                // Sideways cells are always worth a look: diagonals next to walls are not allowed.
                int32_t sx = dz, sz = dx;  // one side; the other is its negative
                bool ahead = Walkable(x + dx, z + dz);
                bool side1 = Walkable(x + sx, z + sz), side2 = Walkable(x - sx, z - sz);
                if (ahead) {
                    add(dx, dz);
                    if (side1) add(dx + sx, dz + sz);
                    if (side2) add(dx - sx, dz - sz);
                }
                if (side1) add(sx, sz);
                if (side2) add(-sx, -sz);
            }
        }

        for (int k = 0; k < count; ++k) {
            int32_t dx = directions[k][0], dz = directions[k][1];
            int32_t next = Jump(Index(x + dx, z + dz), dx, dz, goalIndex);
            if (next < 0 || closed_[next] == search_) continue;
            Cell there = CellOf(next);
            float g = cost_[node] + Octile(there.x - x, there.z - z);
            if (seen_[next] == search_ && g >= cost_[next]) continue;
            seen_[next] = search_;
            cost_[next] = g;
            parent_[next] = node;
            open_.push_back({g + heuristic(there) * kTieBreak, next});
            std::push_heap(open_.begin(), open_.end(), std::greater<>{});
        }
    }
    return false;
}

bool GridPathFinder::LineOfSight(Vector3 a, Vector3 b) const {
    if (width_ == 0) return false;
    float ax = (a.x - originX_) / cellSize_, az = (a.z - originZ_) / cellSize_;
    float bx = (b.x - originX_) / cellSize_, bz = (b.z - originZ_) / cellSize_;
    auto x = static_cast<int32_t>(std::floor(ax)), z = static_cast<int32_t>(std::floor(az));
    auto endX = static_cast<int32_t>(std::floor(bx)), endZ = static_cast<int32_t>(std::floor(bz));
    if (!Walkable(x, z) || !Walkable(endX, endZ)) return false;
    float dx = bx - ax, dz = bz - az;
    int32_t stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const float inf = 1e30f;
    float nextX = dx != 0 ? (static_cast<float>(x + (dx > 0 ? 1 : 0)) - ax) / dx : inf;
    float nextZ = dz != 0 ? (static_cast<float>(z + (dz > 0 ? 1 : 0)) - az) / dz : inf;
    float deltaX = dx != 0 ? 1 / std::fabs(dx) : inf, deltaZ = dz != 0 ? 1 / std::fabs(dz) : inf;
    int32_t left = std::abs(endX - x) + std::abs(endZ - z);
    while (left > 0) {
        if (std::fabs(nextX - nextZ) < 1e-6f && x != endX && z != endZ) {
            // Through a cell corner: both cells beside it must be free too.
            if (!Walkable(x + stepX, z) || !Walkable(x, z + stepZ)) return false;
            x += stepX;
            z += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
            left -= 2;
        } else if ((nextX < nextZ && x != endX) || z == endZ) {
            x += stepX;
            nextX += deltaX;
            --left;
        } else {
            z += stepZ;
            nextZ += deltaZ;
            --left;
        }
        if (!Walkable(x, z)) return false;
    }
    return true;
}

void GridPathFinder::PullTight(const std::vector<Vector3>& points, std::vector<Vector3>& corners) const {
    // Neighbouring points are always in sight of each other (the search never cuts corners), so
    // from each corner gallop ahead while the line stays free, then narrow down.
    const size_t last = points.size() - 1;
    size_t k = 0;
    while (k < last) {
        size_t seen = k + 1, step = 1;
        while (seen + step <= last && LineOfSight(points[k], points[seen + step])) {
            seen += step;
            step *= 2;
        }
        while (step > 1) {
            step /= 2;
            if (seen + step <= last && LineOfSight(points[k], points[seen + step])) seen += step;
        }
        corners.push_back(points[seen]);
        k = seen;
    }
}

void GridPathFinder::AppendRun(Cell from, Cell to) {
    // Jump points are joined by straight or diagonal runs of free cells.
    int32_t dx = (from.x > to.x) - (from.x < to.x), dz = (from.z > to.z) - (from.z < to.z);
    for (Cell c = to; !(c == from); c = {c.x + dx, c.z + dz}) points_.push_back(Center(c, 0));
}

void GridPathFinder::FindPath(Vector3 from, Vector3 to, NavPath* path) {
    path->corners.clear();
    path->status = NavMeshPathStatus::PathInvalid;
    if (width_ == 0) return;
    const float y = from.y;
    Cell start;
    if (!NearestFree(CellAt(from), SnapRadius(), -1, &start)) return;
    const int32_t region = region_[static_cast<size_t>(Index(start.x, start.z))];
    const bool startSnapped = !IsWalkable(from);

    // The destination, or the free cell nearest to it; when that lies in another region (inside a
    // closed pen), the reachable cell nearest to the destination instead.
    Cell wanted = CellAt(to), goal;
    bool reachable = NearestFree(wanted, SnapRadius(), -1, &goal) && region_[static_cast<size_t>(Index(goal.x, goal.z))] == region;
    if (!reachable) NearestFree(wanted, std::max(width_, depth_), region, &goal);
    if (!Search(start, goal)) return;

    // The cells from the goal back to the start, turned round: the start, the cell centres, the end.
    points_.clear();
    for (int32_t node = Index(goal.x, goal.z); parent_[node] >= 0; node = parent_[node])
        AppendRun(CellOf(parent_[node]), CellOf(node));
    points_.push_back(Center(start, 0));
    std::reverse(points_.begin(), points_.end());
    for (Vector3& p : points_) p.y = y;
    if (!startSnapped) points_.front() = {from.x, y, from.z};
    Vector3 end = reachable && goal == wanted && IsWalkable(to) ? Vector3{to.x, y, to.z} : Center(goal, y);
    if (points_.size() == 1)
        points_.push_back(end);
    else
        points_.back() = end;

    path->corners.push_back({from.x, y, from.z});
    if (startSnapped) path->corners.push_back(points_.front());
    PullTight(points_, path->corners);
    path->status = reachable ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace engine
