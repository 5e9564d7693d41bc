#pragma once
// Game time (scaled by the global time scale), real time, and the wall clock. The engine advances
// them; headless runs feed fixed frames and a simulated real clock so runs are reproducible.
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    // Inside a physics step this reads as the step's length.
    static float deltaTime() { return s_.inFixedStep ? kFixedDeltaTime : s_.deltaTime; }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static double unscaledTimeAsDouble() { return s_.unscaledTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_.unscaledTime); }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s_.fixedTime); }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return s_.frameCount; }
    static bool inFixedStep() { return s_.inFixedStep; }

private:
    friend class Engine;
    static inline TimeState s_{};
};

// Date and time of day. Follows the system clock until a test or script sets it; from then on it
// advances with the engine's real time, so a set clock runs on in headless play.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static void Set(TimePoint now);
    static void UseSystemClock();
    // The years a set clock may show: the clock counts nanoseconds in 64 bits, which end in 2262.
    static constexpr int kFirstYear = 1970, kLastYear = 2261;
    // "YYYY-MM-DDTHH:MM:SS" in UTC; false when the text is not such a time or its year is outside
    // kFirstYear to kLastYear.
    static bool Parse(const std::string& text, TimePoint& out);
    static std::string ToIso(TimePoint t);
};

}  // namespace engine
