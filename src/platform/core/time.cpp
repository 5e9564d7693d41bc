/*
 * The wall clock is the system time or, after Set, the set moment plus the unscaled time passed
 * since; text conversion uses UTC and whole seconds.
 */
#include "platform/core/time.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {
bool g_clockSet = false;
WallClock::TimePoint g_setAt{};
double g_realAtSet = 0;
}  // namespace

WallClock::TimePoint WallClock::Now() {
    if (!g_clockSet) return std::chrono::system_clock::now();
    // Unscaled time keeps a set clock running while the time scale is 0.
    auto elapsed = std::chrono::duration<double>(Time::unscaledTimeAsDouble() - g_realAtSet);
    return g_setAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

void WallClock::Set(TimePoint now) {
    g_clockSet = true;
    g_setAt = now;
    g_realAtSet = Time::unscaledTimeAsDouble();
}

void WallClock::UseSystemClock() { g_clockSet = false; }

bool WallClock::Parse(const std::string& text, TimePoint& out) {
    std::tm tm{};
    int consumed = 0;
    // %n stores how much was read and is not counted among the six fields; comparing it with the
    // length rejects trailing text such as "Z".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
        return false;
    if (tm.tm_year < kFirstYear || tm.tm_year > kLastYear || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return false;
    // tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

std::string WallClock::ToIso(TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

}  // namespace engine
