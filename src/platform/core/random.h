#pragma once
// The one seedable random generator. Integer ranges exclude the maximum, float ranges include both
// ends. The algorithm is fixed (xoshiro128**), so a seed replays the same game on every machine.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // [min, max); min when the range is empty.
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1] inclusive.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

private:
    static uint32_t Next();
};

}  // namespace engine
