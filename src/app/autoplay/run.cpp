#include "app/autoplay/run.h"

#include <cstdio>

#include "platform/core/time.h"

namespace autoplay {

Run::Run(uint64_t seed, double minutes, std::ostream& out)
    : seed_(seed), minutes_(minutes), out_(out), bot_(seed), start_(engine::Time::timeAsDouble()) {}

void Run::BeforeFrame() { bot_.BeforeFrame(); }

void Run::AfterFrame() {
    double played = engine::Time::timeAsDouble() - start_;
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
    out_ << "autoplay: farm " << bot_.farm() << ", " << pace << ": cash " << Grouped(record.cash()) << ", zones bought "
         << record.zonesBought() << ", delivered " << record.delivered() << ", earned " << Grouped(record.earnedFromCustomers())
         << " from customers, " << record.stalls().size() << (record.stalls().size() == 1 ? " stall" : " stalls") << '\n';
}

engine::Json Run::Report() const {
    engine::Json run = {{"farm", bot_.farm()}, {"seed", seed_}};
    if (minutes_ >= 0) run["minutes"] = minutes_;
    return bot_.record().Report(run);
}

}  // namespace autoplay
