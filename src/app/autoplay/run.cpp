#include "app/autoplay/run.h"

#include <cstdio>


namespace autoplay {

namespace {

// "14:05  through the gate to farm 1 (bought at 13:58)"
std::string CrossingText(const PlayRecord::Crossing& crossing, double start) {
    std::string text = Clock(crossing.arrivedAt - start) + "  through the gate to farm " + std::to_string(crossing.to);
    if (crossing.gateBoughtAt >= 0) text += " (bought at " + Clock(crossing.gateBoughtAt - start) + ")";
    return text;
}

}  // namespace

// The wall clock runs on with the engine's real time from here: headless, the bot plays its game
// minutes in a few wall seconds, and a lock on the wall clock (the free cash's) would never end.
Run::Run(uint64_t seed, double minutes, std::ostream& out, engine::WallClock::TimePoint clock)
    : seed_(seed), minutes_(minutes), out_(out), bot_(seed), start_(engine::Time::timeAsDouble()) {
    engine::WallClock::Set(clock);
}

void Run::BeforeFrame() { bot_.BeforeFrame(); }

void Run::AfterFrame() {
    double played = engine::Time::timeAsDouble() - start_;
    const auto& crossings = bot_.record().crossings();
    for (; crossingsShown_ < crossings.size(); ++crossingsShown_)
        out_ << "autoplay " << CrossingText(crossings[crossingsShown_], start_) << std::endl;
    while (played >= (minutesShown_ + 1) * 60.0 - 1e-9) {
        ++minutesShown_;
        out_ << "autoplay " << bot_.record().ProgressLine(minutesShown_ * 60.0) << std::endl;  // seen as it happens, also through a pipe
    }
}

bool Run::Done() const { return minutes_ >= 0 && engine::Time::timeAsDouble() - start_ >= minutes_ * 60 - 1e-9; }

void Run::Finish(double wallSeconds) {
    bot_.Finish();
    const PlayRecord& record = bot_.record();
    double played = engine::Time::timeAsDouble() - start_;
    char pace[160];
    std::snprintf(pace, sizeof pace, "%.1f game minutes in %.2f s wall (%.0fx real time, %.2f wall seconds per game hour)",
                  played / 60, wallSeconds, wallSeconds > 0 ? played / wallSeconds : 0.0,
                  played > 0 ? wallSeconds * 3600 / played : 0.0);
    std::string farms = "farm " + std::to_string(bot_.farm());
    for (const PlayRecord::Crossing& crossing : record.crossings())
        farms += " then " + std::to_string(crossing.to) + " (from " + Clock(crossing.arrivedAt - start_) + ")";
    // The cash as its ledger gives it: opening + earned - spent.
    out_ << "autoplay: " << farms << ", " << pace << ": cash " << Grouped(record.cash()) << " ("
         << Grouped(record.openingCash()) << " + " << Grouped(record.earned()) << " earned - " << Grouped(record.spent())
         << " spent), zones bought " << record.zonesBought() << ", upgrades " << record.upgrades().size()
         << ", delivered " << record.delivered() << " (workers " << record.deliveredByWorkers() << "), earned " << Grouped(record.earnedFromCustomers())
         << " from customers, " << Grouped(record.earnedFromTrucks()) << " from trucks, " << record.stalls().size()
         << (record.stalls().size() == 1 ? " stall" : " stalls") << '\n';
}

engine::Json Run::Report() const {
    engine::Json run = {{"farm", bot_.farm()}, {"seed", seed_}};
    if (minutes_ >= 0) run["minutes"] = minutes_;
    return bot_.record().Report(run);
}

}  // namespace autoplay
