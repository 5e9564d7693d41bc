#pragma once
// One autoplay run as the front ends drive it: the bot before every frame, a progress line per game
// minute, the summary and the report at the end.
#include <cstdint>
#include <ostream>
#include <string>

#include "app/autoplay/bot.h"
#include "platform/core/time.h"
#include "platform/data/json_read.h"

namespace autoplay {

class Run {
public:
    // `minutes` of game time from the first frame (< 0: no limit); progress goes to `out`. The wall
    // clock the game reads starts at `clock` and runs on with the engine's real time.
    Run(uint64_t seed, double minutes, std::ostream& out, engine::WallClock::TimePoint clock);

    // Before every frame of the engine.
    void BeforeFrame();
    // After every frame: prints the progress line of each game minute that ended, and a line for
    // each gate the farmer walked through.
    void AfterFrame();
    // The asked game time has passed.
    bool Done() const;

    // Ends the run: the summary line with the wall time it took.
    void Finish(double wallSeconds);
    // The report: the same seed gives the same text.
    engine::Json Report() const;

    const Bot& bot() const { return bot_; }

private:
    uint64_t seed_;
    double minutes_;
    std::ostream& out_;
    Bot bot_;
    double start_ = 0;
    int minutesShown_ = 0;
    size_t crossingsShown_ = 0;
};

}  // namespace autoplay
