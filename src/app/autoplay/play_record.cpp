#include "app/autoplay/play_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/progression/increase_income.h"

namespace autoplay {

namespace {

// Game times in the report: to the hundredth of a second, so they read the same on every machine.
double Rounded(double seconds) { return std::round(seconds * 100) / 100; }

// How many of each type `before` holds that `after` does not.
std::map<ItemType, int> Gone(const std::vector<ItemType>& before, const std::vector<ItemType>& after) {
    std::map<ItemType, int> gone;
    for (ItemType type : before) ++gone[type];
    for (ItemType type : after) --gone[type];
    return gone;
}

engine::Json Counts(const std::map<std::string, int>& counts) {
    engine::Json out = engine::Json::object();
    for (const auto& [name, count] : counts) out[name] = count;
    return out;
}

engine::Json Flows(const std::map<CashFlow, int64_t>& flows) {
    engine::Json out = engine::Json::object();
    for (const auto& [flow, amount] : flows) out[engine::EnumToName(flow)] = amount;
    return out;
}

}  // namespace

std::string Grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string Clock(double seconds) {
    long long whole = static_cast<long long>(std::floor(seconds + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

int PlayRecord::deliveredByWorkers() const {
    int total = 0;
    for (const WorkerRecord& worker : workers_)
        for (const auto& [type, count] : worker.delivered) total += count;
    return total;
}

int PlayRecord::delivered() const {
    int total = 0;
    for (const auto& [type, count] : delivered_) total += count;
    return total;
}

void PlayRecord::Observe(const FarmView& view, const Intent& since, size_t liveObjects) {
    bool adUp = view.ad.ends_with("test ad");
    if (adUp && !adUp_) ++adsShown_;
    if (adUp && view.adRewarded && !adRewardSeen_) ++adRewards_;
    adRewardSeen_ = adUp && (adRewardSeen_ || view.adRewarded);
    adUp_ = adUp;
    if (!view.playing) return;
    double elapsed = started_ ? view.time - time_ : 0;
    if (!started_) {
        started_ = true;
        lastIncome_ = view.time;
        cash_ = view.cash;
        openingCash_ = view.cash;
        nextCashSample_ = view.time;
        nextObjectSample_ = view.time;
        products_ = view.farmer.products;
        bundles_ = view.farmer.bundles;
    }
    time_ = view.time;
    NoteFarm(view);
    NoteZones(view);
    NoteUpgrades(view);
    NoteStacks(view);
    NoteWorkers(view);
    NoteIncome(view, since, elapsed);
    NoteRewards(view, since);
    cash_ = view.cash;
    if (view.time >= nextCashSample_) {
        cashSamples_.emplace_back(Rounded(view.time), view.cash);
        nextCashSample_ += kCashSampleSeconds;
    }
    if (view.time >= nextObjectSample_) {
        objectSamples_.emplace_back(Rounded(view.time), liveObjects);
        nextObjectSample_ += kObjectSampleSeconds;
    }
}

// A farm other than the last one is on the screen: the farmer came through a gate, and his stacks
// start over.
void PlayRecord::NoteFarm(const FarmView& view) {
    if (view.farm == farm_) return;
    farmSince_ = view.time;
    if (farm_ >= 0) {
        Crossing crossing{farm_, view.farm, -1, Rounded(view.time)};
        for (const Zone& zone : bought_)
            if (zone.farm == farm_ && zone.station == StationName(Station::Gate)) crossing.gateBoughtAt = zone.boughtAt;
        crossings_.push_back(crossing);
        // What he carried stayed behind: nothing was delivered.
        products_ = view.farmer.products;
        bundles_ = view.farmer.bundles;
    }
    farm_ = view.farm;
}

void PlayRecord::NoteZones(const FarmView& view) {
    // Zones settle in the first moments of a farm (a bought one may show itself unbought for a frame
    // or two): what they show meanwhile is what the farm came with.
    bool settling = view.time - farmSince_ < kSettleSeconds;
    for (const ZoneView& zone : view.zones) {
        auto [it, fresh] = zones_.try_emplace({view.farm, zone.name});
        if (fresh || settling) {
            if (zone.unlocked && !it->second.unlocked && crossings_.empty()) ownedAtStart_.push_back(zone.name);
            it->second.unlocked = zone.unlocked;
            continue;
        }
        if (!it->second.unlocked && zone.unlocked)
            bought_.push_back({view.farm, zone.name, StationName(zone.leadsTo), zone.ad ? 0 : zone.fullPrice, zone.ad, Rounded(view.time)});
        it->second.unlocked = zone.unlocked;
    }
}

// The price of a level is the one shown when the level was first seen: a station's label counts
// down while cash flows in. Labels settle in the first moments of a farm as zones do: what they
// show meanwhile is what the farm came with.
void PlayRecord::NoteLevel(const FarmView& view, const std::string& name, const char* kind, int level, int price) {
    auto [it, fresh] = levels_.try_emplace({view.farm, name}, Shown{level, price});
    if (fresh || view.time - farmSince_ < kSettleSeconds) {
        it->second = {level, price};
        return;
    }
    if (level <= it->second.level) return;
    upgrades_.push_back({view.farm, name, kind, level, it->second.price, Rounded(view.time)});
    it->second = {level, price};
}

void PlayRecord::NoteUpgrades(const FarmView& view) {
    for (const StationView& station : view.stations)
        NoteLevel(view, station.name, "station", station.level, station.price);
    if (view.upgradePanel)
        for (const UpgradeRowView& row : view.upgradePanel->rows)
            NoteLevel(view, row.name, "panel", row.level, row.price);
    // The income button shows only its price, which is the level times a fixed step.
    if (view.income)
        NoteLevel(view, "income", "income", view.income->price / IncreaseIncome::kPricePerLevel, view.income->price);
}

// What left the farmer's stacks: products into the bin or an outlet, bundles into a trough.
void PlayRecord::NoteWorkers(const FarmView& view) {
    for (const WorkerView& seen : view.workers) {
        auto it = std::find_if(workers_.begin(), workers_.end(), [&](const WorkerRecord& w) {
            return w.farm == view.farm && w.name == seen.name;
        });
        if (it == workers_.end()) {
            workers_.push_back({view.farm, seen.name, Rounded(view.time), seen.products, seen.bundles, {}, {}});
            continue;
        }
        for (const auto& [type, count] : Gone(it->products, seen.products))
            if (count > 0) it->delivered[ItemName(type)] += count;
        for (const auto& [type, count] : Gone(it->bundles, seen.bundles))
            if (count > 0) it->fed[ItemName(type)] += count;
        it->products = seen.products;
        it->bundles = seen.bundles;
    }
}

void PlayRecord::NoteStacks(const FarmView& view) {
    bool atBin = view.bin && view.bin->Contains(view.farmer.position, -0.6f);
    for (const auto& [type, count] : Gone(products_, view.farmer.products))
        if (count > 0) (atBin ? binned_ : delivered_)[ItemName(type)] += count;
    for (const auto& [type, count] : Gone(bundles_, view.farmer.bundles))
        if (count > 0) fed_[ItemName(type)] += count;
    products_ = view.farmer.products;
    bundles_ = view.farmer.bundles;
}

// Counted where the money moves, not from piles seen to shrink between two looks: notes paid in
// and collected between looks would be missed.
void PlayRecord::NoteCashMove(CashFlow flow, int64_t amount) {
    if (!started_) return;  // before the first look: in the opening cash
    if (amount > 0) earned_[flow] += amount;
    if (amount < 0) spent_[flow] -= amount;
}

void PlayRecord::NoteIncome(const FarmView& view, const Intent& since, double elapsed) {
    if (elapsed > 0) gapDoing_[since.doing] += elapsed;
    if (view.cash <= cash_) return;
    CloseStretch(view.time);
}

// The stretch since the last income ends at `time`; a minute or more of it was a stall.
void PlayRecord::CloseStretch(double time) {
    if (time - lastIncome_ >= kStallSeconds) {
        Stall stall;
        stall.from = Rounded(lastIncome_);
        stall.to = Rounded(time);
        stall.doing.assign(gapDoing_.begin(), gapDoing_.end());
        std::stable_sort(stall.doing.begin(), stall.doing.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        for (auto& [what, seconds] : stall.doing) seconds = Rounded(seconds);
        stalls_.push_back(std::move(stall));
    }
    lastIncome_ = time;
    gapDoing_.clear();
}

// What the bot tapped is taken once the screen shows it so: a free offer that turned to its ad
// look, started its countdown or went; the free cash that started counting down again.
void PlayRecord::NoteRewards(const FarmView& view, const Intent& since) {
    std::map<std::string, bool> open;
    for (const OfferView& offer : view.offers) open[offer.name] = offer.free && !offer.running;
    for (const auto& [name, wasOpen] : offersOpen_) {
        auto now = open.find(name);
        if (wasOpen && since.key == "tap " + name && (now == open.end() || !now->second))
            ++boostsUsed_[name.substr(name.rfind('/') + 1)];
    }
    offersOpen_ = std::move(open);

    bool ready = view.dailyCash && view.dailyCash->ready;
    if (dailyReady_ && !ready && since.key == "tap free cash") ++dailyCash_;
    dailyReady_ = ready;

    if (view.giftPanel && view.adRewarded) giftRewarded_ = true;
    if (giftPanel_ && !view.giftPanel) {
        ++(giftRewarded_ ? giftsCollected_ : giftsDeclined_);
        giftRewarded_ = false;
    }
    giftPanel_ = view.giftPanel;

    if (view.dayComplete && !dayComplete_) ++daysCompleted_;
    dayComplete_ = view.dayComplete;
}

void PlayRecord::Finish(double time) {
    if (started_) CloseStretch(time);
}

std::string PlayRecord::ProgressLine(double time) const {
    return Clock(time) + "  cash " + Grouped(cash_) + "  zones bought " + std::to_string(zonesBought()) +
           "  upgrades " + std::to_string(upgrades_.size()) + "  delivered " + std::to_string(delivered());
}

engine::Json PlayRecord::Report(const engine::Json& run) const {
    engine::Json report = run;
    report["end"] = {{"time", Rounded(time_)},
                     {"cash", cash_},
                     {"zonesBought", zonesBought()},
                     {"upgradesBought", static_cast<int>(upgrades_.size())},
                     {"delivered", delivered()},
                     {"deliveredByWorkers", deliveredByWorkers()},
                     {"openingCash", openingCash_},
                     {"earned", Flows(earned_)},
                     {"spent", Flows(spent_)}};
    engine::Json zones = engine::Json::array();
    for (const Zone& zone : bought_) {
        engine::Json entry = {{"farm", zone.farm}, {"name", zone.name}, {"station", zone.station}, {"price", zone.price}, {"boughtAt", zone.boughtAt}};
        if (zone.ad) entry["ad"] = true;
        zones.push_back(entry);
    }
    report["zones"] = zones;
    report["ads"] = {{"shown", adsShown_}, {"rewarded", adRewards_}};
    report["rewards"] = {{"boostsUsed", Counts(boostsUsed_)},
                         {"giftsCollected", giftsCollected_},
                         {"giftsDeclined", giftsDeclined_},
                         {"dailyCash", dailyCash_},
                         {"daysCompleted", daysCompleted_}};
    report["ownedAtStart"] = ownedAtStart_;
    engine::Json crossings = engine::Json::array();
    for (const Crossing& crossing : crossings_) {
        engine::Json entry = {{"from", crossing.from}, {"to", crossing.to}};
        if (crossing.gateBoughtAt >= 0) entry["gateBoughtAt"] = crossing.gateBoughtAt;
        entry["arrivedAt"] = crossing.arrivedAt;
        crossings.push_back(entry);
    }
    report["crossings"] = crossings;
    engine::Json upgrades = engine::Json::array();
    for (const Upgrade& u : upgrades_)
        upgrades.push_back({{"farm", u.farm},
                            {"name", u.name},
                            {"kind", u.kind},
                            {"level", u.level},
                            {"price", u.price},
                            {"boughtAt", u.boughtAt}});
    report["upgrades"] = upgrades;
    engine::Json cash = engine::Json::array();
    for (const auto& [time, amount] : cashSamples_) cash.push_back({time, amount});
    report["cash"] = cash;
    report["delivered"] = Counts(delivered_);
    report["fed"] = Counts(fed_);
    report["binned"] = Counts(binned_);
    engine::Json workers = engine::Json::array();
    for (const WorkerRecord& w : workers_)
        workers.push_back({{"farm", w.farm}, {"name", w.name}, {"hiredAt", w.hiredAt},
                           {"delivered", Counts(w.delivered)}, {"fed", Counts(w.fed)}});
    report["workers"] = workers;
    engine::Json stalls = engine::Json::array();
    for (const Stall& stall : stalls_) {
        engine::Json doing = engine::Json::array();
        for (const auto& [what, seconds] : stall.doing) doing.push_back({{"what", what}, {"seconds", seconds}});
        stalls.push_back({{"from", stall.from}, {"to", stall.to}, {"doing", doing}});
    }
    report["stalls"] = stalls;
    engine::Json objects = engine::Json::array();
    for (const auto& [time, count] : objectSamples_) objects.push_back({time, count});
    report["objects"] = objects;
    return report;
}

}  // namespace autoplay
