#include "app/autoplay/pilot.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/navigation.h"

namespace autoplay {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kCornerReached = 0.3f;
constexpr float kTargetMoved = 0.5f;     // a target that moved this far gets a new path
constexpr double kPathSeconds = 3;       // paths are renewed this often (customers move)
constexpr double kWatchSeconds = 0.6;    // headway is checked over this long
constexpr float kHeadway = 0.3f;         // the least distance covered in that time
constexpr double kDetourSeconds = 0.5;

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vector2 Towards(Vector3 from, Vector3 to) {
    Vector2 d{to.x - from.x, to.z - from.z};
    float length = d.magnitude();
    return length > 1e-6f ? d * (1 / length) : Vector2{};
}

}  // namespace

Pilot::Pilot(uint64_t seed) : random_(seed * 0x9E3779B97F4A7C15ull + 1) {}

uint32_t Pilot::NextRandom() {
    // splitmix64: the bot's own choices never draw from the game's generator.
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

void Pilot::Forget() {
    corners_.clear();
    next_ = 0;
    pathAt_ = -1;
    watchAt_ = -1;
    detourUntil_ = -1;
    detours_ = 0;
}

void Pilot::Hold(double now) {
    watchAt_ = -1;
    detourUntil_ = std::min(detourUntil_, now);
}

void Pilot::Replan(Vector3 position, Vector3 target, double now) {
    engine::NavPath path;
    corners_.clear();
    if (engine::Navigation::CalculatePath(position, target, &path) && path.corners.size() >= 2)
        corners_.assign(path.corners.begin() + 1, path.corners.end());
    // Off the walkable ground (or nothing in between): straight there, the detours do the rest.
    if (corners_.empty()) corners_.push_back(target);
    corners_.back() = {target.x, position.y, target.z};
    next_ = 0;
    pathTarget_ = target;
    pathAt_ = now;
    navVersion_ = engine::NavigationSystem::Get().version();
}

Vector2 Pilot::Detour(Vector2 heading, double now) {
    ++detours_;
    Vector2 side{-heading.y, heading.x};
    if (side.sqrMagnitude() < 1e-6f) side = {1, 0};
    detour_ = (NextRandom() & 1) ? side : side * -1.0f;
    detourUntil_ = now + kDetourSeconds;
    corners_.clear();  // a new path from wherever the detour ends
    return detour_;
}

Vector2 Pilot::Steer(Vector3 position, Vector3 target, float arrive, double now) {
    if (Flat(position, target) <= arrive) {
        Hold(now);
        detours_ = 0;
        return {};
    }
    if (now < detourUntil_) return detour_;
    if (corners_.empty() || Flat(pathTarget_, target) > kTargetMoved || now - pathAt_ > kPathSeconds ||
        navVersion_ != engine::NavigationSystem::Get().version())
        Replan(position, target, now);
    while (next_ + 1 < corners_.size() && Flat(position, corners_[next_]) < kCornerReached) ++next_;
    Vector2 heading = Towards(position, corners_[next_]);

    if (watchAt_ < 0) {
        watchAt_ = now;
        watchFrom_ = position;
    } else if (now - watchAt_ >= kWatchSeconds) {
        bool headway = Flat(position, watchFrom_) >= kHeadway;
        watchAt_ = now;
        watchFrom_ = position;
        if (!headway) return Detour(heading, now);
        detours_ = 0;
    }
    return heading;
}

}  // namespace autoplay
