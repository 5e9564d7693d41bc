#pragma once
// The bot's feet: which way to push the stick to get somewhere. It follows a path around the
// farm's fences and stations (the navigation grid), and when the farmer makes no headway (a
// customer in the way, a corner the grid did not know) it steps aside and looks for a new path.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace autoplay {

class Pilot {
public:
    explicit Pilot(uint64_t seed);

    // The direction on the ground (x, z; length 1) from `position` toward `target`, or zero once
    // the farmer is within `arrive` of it.
    engine::Vector2 Steer(engine::Vector3 position, engine::Vector3 target, float arrive, double now);
    // The farmer stands still on purpose: no headway is expected.
    void Hold(double now);
    // Detours in a row have not brought him closer: the target is out of reach for now.
    bool OutOfReach() const { return detours_ >= kMaxDetours; }
    // A new task: forget the path and the detours.
    void Forget();

    static constexpr int kMaxDetours = 4;

private:
    void Replan(engine::Vector3 position, engine::Vector3 target, double now);
    engine::Vector2 Detour(engine::Vector2 heading, double now);
    uint32_t NextRandom();

    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
    engine::Vector3 pathTarget_;
    double pathAt_ = -1;
    uint64_t navVersion_ = 0;

    engine::Vector3 watchFrom_;  // where the last headway check began
    double watchAt_ = -1;
    engine::Vector2 detour_;
    double detourUntil_ = -1;
    int detours_ = 0;
    uint64_t random_;
};

}  // namespace autoplay
