#pragma once
// The autoplay bot: a player that never tires. Before every frame it works its hands (the stick
// and taps); every few frames it looks at the farm, notes what happened and decides what to do
// next. It plays only through the input a person uses and reads what a person sees; its record
// also keeps the balance's ledger from the economy's notice of every change.
#include <cstdint>
#include <string>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/hands.h"
#include "app/autoplay/perception.h"
#include "app/autoplay/pilot.h"
#include "app/autoplay/planner.h"
#include "app/autoplay/play_record.h"
#include "game/core/cash_flow.h"
#include "platform/core/events.h"

namespace autoplay {

class Bot {
public:
    static constexpr int kLookEveryFrames = 6;       // a tenth of a second at 60 frames a second
    static constexpr double kWalkGiveUpSeconds = 45;  // a target not reached walking this long is left for a while

    explicit Bot(uint64_t seed);
    ~Bot();
    Bot(const Bot&) = delete;  // the economy's notices reach this one
    Bot& operator=(const Bot&) = delete;

    // Before every frame of the engine.
    void BeforeFrame();
    // At the end of the run: a last look (the final cash), then closes what is still open in the
    // record.
    void Finish();

    const PlayRecord& record() const { return record_; }
    const Intent& intent() const { return intent_; }
    // The farm seen first (-1 before the first farm showed).
    int farm() const { return farm_; }

private:
    void Look();
    void Act(double now);
    void Steer(engine::Vector3 target, float arrive, double now);

    uint64_t seed_;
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
    engine::Event<CashFlow, int64_t>::Token cashToken_ = 0;
};

}  // namespace autoplay
