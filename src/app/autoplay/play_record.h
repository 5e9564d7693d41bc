#pragma once
// What the bot saw happen while it played, for the progress lines and the report: when each zone
// was bought and for how much, the cash over time, what it delivered, fed and threw away, the
// ledger of the balance (every change by where it came from or went, as the economy reports it),
// the stretches without income (stalls) with what it was trying to do meanwhile, and how many
// objects were alive. Game time only: the same seed gives the same record.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/planner.h"
#include "game/core/cash_flow.h"
#include "platform/data/json_read.h"

namespace autoplay {

class PlayRecord {
public:
    static constexpr double kStallSeconds = 60;
    static constexpr double kCashSampleSeconds = 10;
    static constexpr double kObjectSampleSeconds = 60;
    static constexpr double kSettleSeconds = 0.5;  // a farm's zones show what they are by then

    struct Zone {
        int farm = 0;
        std::string name;
        std::string station;
        int price = 0;
        bool ad = false;  // opened by watching an ad: nothing paid
        double boughtAt = 0;
    };
    // The farmer walked through a gate to another farm: when the gate was bought, when the farm he
    // came to showed.
    struct Crossing {
        int from = 0, to = 0;
        double gateBoughtAt = -1;  // -1: no gate was bought on the farm he left
        double arrivedAt = 0;
    };
    // An upgrade bought: a station's level, a row of the upgrade panel, the income button.
    struct Upgrade {
        int farm = 0;
        std::string name;
        std::string kind;  // "station", "panel", "income"
        int level = 0;     // the level reached, as shown
        int price = 0;
        double boughtAt = 0;
    };
    struct Stall {
        double from = 0, to = 0;
        std::vector<std::pair<std::string, double>> doing;  // seconds per task, longest first
    };

    // At every look: what the farm shows, what the bot did since the last look, and how many objects
    // are alive.
    void Observe(const FarmView& view, const Intent& since, size_t liveObjects);
    // Every change of the balance (EconomyManager::CashMoved) from the first look on: what moved it
    // and by how much.
    void NoteCashMove(CashFlow flow, int64_t amount);
    // Closes the stall that is still running at the end.
    void Finish(double time);

    // "  5:00  cash 1,230  zones bought 3  delivered 24"
    std::string ProgressLine(double time) const;
    // The report (no wall time in it): `run` holds the facts of the run (farm, seed, minutes).
    engine::Json Report(const engine::Json& run) const;

    int cash() const { return cash_; }
    int zonesBought() const { return static_cast<int>(bought_.size()); }
    int delivered() const;  // by the farmer
    int deliveredByWorkers() const;
    int earnedFromCustomers() const { return static_cast<int>(Sum(earned_, CashFlow::customers)); }
    int earnedFromTrucks() const { return static_cast<int>(Sum(earned_, CashFlow::trucks)); }
    // The ledger: the cash at the first look, and what came in and went out since, by flow. The
    // opening cash + everything earned - everything spent is the cash of the last look.
    int openingCash() const { return openingCash_; }
    int64_t earned() const { return Total(earned_); }
    int64_t spent() const { return Total(spent_); }
    const std::vector<Zone>& bought() const { return bought_; }
    const std::vector<Upgrade>& upgrades() const { return upgrades_; }
    const std::vector<Stall>& stalls() const { return stalls_; }
    const std::vector<Crossing>& crossings() const { return crossings_; }

    // Rewards taken: each HUD offer's uses by its name ("PlayerBoost"), gifts collected (after their
    // ad) and declined, free cash taken, working days that ended.
    const std::map<std::string, int>& boostsUsed() const { return boostsUsed_; }
    int giftsCollected() const { return giftsCollected_; }
    int giftsDeclined() const { return giftsDeclined_; }
    int dailyCashTaken() const { return dailyCash_; }
    int daysCompleted() const { return daysCompleted_; }

    int adsShown() const { return adsShown_; }
    int adRewards() const { return adRewards_; }

private:
    struct ZoneState {
        bool unlocked = false;
    };

    void NoteFarm(const FarmView& view);
    void NoteZones(const FarmView& view);
    // A level shown higher than at the last look was bought, at the price shown for it.
    void NoteUpgrades(const FarmView& view);
    void NoteLevel(const FarmView& view, const std::string& name, const char* kind, int level, int price);
    void NoteStacks(const FarmView& view);
    // What left each worker's stacks: products set down (outlets, trucks, factory inputs), bundles
    // handed to troughs.
    void NoteWorkers(const FarmView& view);
    void NoteIncome(const FarmView& view, const Intent& since, double elapsed);
    void NoteRewards(const FarmView& view, const Intent& since);
    void CloseStretch(double time);
    static int64_t Sum(const std::map<CashFlow, int64_t>& flows, CashFlow flow) {
        auto it = flows.find(flow);
        return it == flows.end() ? 0 : it->second;
    }
    static int64_t Total(const std::map<CashFlow, int64_t>& flows) {
        int64_t total = 0;
        for (const auto& [flow, amount] : flows) total += amount;
        return total;
    }

    bool started_ = false;
    double time_ = 0;
    int cash_ = 0;
    int adsShown_ = 0;    // full-screen test ads that came up
    int adRewards_ = 0;   // of them, those that said their reward was earned
    bool adUp_ = false;
    bool adRewardSeen_ = false;
    int farm_ = -1;         // the farm on the screen
    double farmSince_ = 0;  // since when
    std::map<std::pair<int, std::string>, ZoneState> zones_;  // by farm and name
    std::vector<Crossing> crossings_;
    std::vector<std::string> ownedAtStart_;
    std::vector<Zone> bought_;
    struct Shown {
        int level = 0, price = 0;
    };
    std::map<std::pair<int, std::string>, Shown> levels_;  // by farm and station, row or button
    std::vector<Upgrade> upgrades_;
    std::vector<std::pair<double, int>> cashSamples_;
    std::vector<std::pair<double, size_t>> objectSamples_;
    double nextCashSample_ = 0, nextObjectSample_ = 0;
    std::map<std::string, int> delivered_, fed_, binned_;  // by the farmer
    struct WorkerRecord {
        int farm = 0;
        std::string name;
        double hiredAt = 0;  // first seen at work
        std::vector<ItemType> products, bundles;  // at the last look
        std::map<std::string, int> delivered, fed;
    };
    std::vector<WorkerRecord> workers_;
    int openingCash_ = 0;
    std::map<CashFlow, int64_t> earned_, spent_;  // both positive
    std::vector<ItemType> products_, bundles_;
    double lastIncome_ = 0;
    std::map<std::string, double> gapDoing_;  // seconds per task since the last income
    std::vector<Stall> stalls_;
    std::map<std::string, bool> offersOpen_;  // offer -> shown and taking a free press at the last look
    std::map<std::string, int> boostsUsed_;
    bool dailyReady_ = false;
    int dailyCash_ = 0;
    bool giftPanel_ = false;
    bool giftRewarded_ = false;  // an ad said its reward was earned while the gift's panel was open
    int giftsCollected_ = 0, giftsDeclined_ = 0;
    bool dayComplete_ = false;
    int daysCompleted_ = 0;
};

// A number with digit groups, as the HUD shows it: 1234567 -> "1,234,567".
std::string Grouped(long long value);
// Game seconds as minutes and seconds: 305 -> "5:05".
std::string Clock(double seconds);

}  // namespace autoplay
