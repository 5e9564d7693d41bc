#pragma once
// The autoplay bot: a player that never tires. Before every frame it works its hands (the stick
// and taps); every few frames it looks at the farm, notes what happened and decides what to do
// next. It plays only through the input a person uses and reads only what a person sees.
#include <cstdint>
#include <string>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/hands.h"
#include "app/autoplay/perception.h"
#include "app/autoplay/pilot.h"
#include "app/autoplay/planner.h"
#include "app/autoplay/play_record.h"

namespace autoplay {

class Bot {
public:
    static constexpr int kLookEveryFrames = 6;       // a tenth of a second at 60 frames a second
    static constexpr double kWalkGiveUpSeconds = 45;  // a target not reached walking this long is left for a while

    explicit Bot(uint64_t seed);

    // Before every frame of the engine.
    void BeforeFrame();
    // At the end of the run: closes what is still open in the record.
    void Finish();

    const PlayRecord& record() const { return record_; }
    const Intent& intent() const { return intent_; }
    // The farm seen first (-1 before the first farm showed).
    int farm() const { return farm_; }

private:
    void Look();
    void Act(double now);
    void Steer(engine::Vector3 target, float arrive, double now);

    Perception eyes_;
    Planner planner_;
    Pilot pilot_;
    Hands hands_;
    PlayRecord record_;
    FarmView view_;
    Intent intent_;
    long long frame_ = 0;
    int farm_ = -1;
    int playing_ = -1;     // the farm on the screen at the last look
    double walking_ = 0;   // seconds walked toward the current task's target
    double lastAct_ = -1;
    double tappedAt_ = -1;
};

}  // namespace autoplay
