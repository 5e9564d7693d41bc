#pragma once
// The bot's plan: from what the farm shows now, the one thing to do next. It answers a panel that is
// open, pays for the zone that is most useful next once the cash suffices, and otherwise keeps the
// farm's chains running from their end back to their start: stock the outlets, collect the cash
// piles, feed the pens, gather and cut bundles, and throws products away when nothing will take them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/autoplay/farm_view.h"

namespace autoplay {

// What the bot does until the next look.
struct Intent {
    enum class Kind { Wait, Walk, Stand, Tap };
    // Why: the records count what changes hands by the purpose it happened under.
    enum class Purpose { None, Buy, Stock, Fetch, Collect, Feed, Gather, Bin, Answer, Upgrade, Reward };

    Kind kind = Kind::Wait;
    Purpose purpose = Purpose::None;
    engine::Vector3 target;  // Walk: the point to reach; Stand: the spot's stand point
    Spot spot;               // Stand: be inside it, then stand still
    engine::Vector2 screen;  // Tap: the point to tap
    std::string doing;       // what the bot is trying to do, in words: "buy Carry/GrassField (200)"
    std::string key;         // the task's identity: the same key is the same task

    static constexpr float kInside = 0.3f;  // a Stand counts as arrived this far inside the spot
};

class Planner {
public:
    // The share of rewarded offers (a panel's ad choice) the bot accepts, as a player might.
    static constexpr uint32_t kAdOfferPercent = 50;
    // Products a pen's spot (or food a feeder's pile) holds, a worker's first load, before the
    // farmer takes them from a worker who carries them.
    static constexpr int kWorkerBacklog = 3;

    // Accepts `adOfferPercent` of the rewarded offers, drawn once per panel from `seed`.
    explicit Planner(uint64_t seed = 1, uint32_t adOfferPercent = 0)
        : offers_(seed * 0x9E3779B97F4A7C15ull + 7), adOfferPercent_(adOfferPercent) {}
    Intent Decide(const FarmView& view);

    // The pilot could not reach the task's target: leave that task alone for a while.
    void GiveUp(const std::string& key, double now);

    // The zone to buy next: the most useful one, the cheapest among equals; null when no zone leads
    // to anything the bot knows how to use.
    static const ZoneView* NextZone(const FarmView& view);
    // How useful buying the zone is now: 0 completes a chain, 1 prepares one, 2 adds capacity to a
    // working one, 3 may be of use later, 4 ends the farm (the gate, once nothing else is left).
    static int Usefulness(const FarmView& view, const ZoneView& zone);

    // The button to tap on an open panel; with `takeAd` its best ad choice, when it offers one.
    static Intent Answer(const std::vector<ButtonView>& buttons, bool takeAd = false);
    static Intent AnswerForm(const std::vector<ButtonView>& buttons);

    // Where a finger lifts off the screen without touching a button or the stick: it opens the
    // upgrade panel while the farmer stands in its area.
    static constexpr float kEmptyScreenX = 540, kEmptyScreenY = 1250;

private:
    // Whether to accept the open panel's ad offer: drawn once per panel.
    bool TakeOffer(const std::vector<ButtonView>& buttons);

    // What to do when no panel is open.
    Intent Plan(const FarmView& view);
    // A wait that never stands still inside a zone the bot did not choose to pay into.
    Intent Wait(const FarmView& view, std::string doing) const;
    Intent Stand(const Spot& spot, Intent::Purpose purpose, std::string doing, std::string key) const;
    Intent Walk(engine::Vector3 target, Intent::Purpose purpose, std::string doing, std::string key) const;

    bool Blocked(const std::string& key, double now) const;
    // Products move between the farmer and a spot or an outlet when he steps in: standing in one
    // with nothing moving, he steps out to come in again.
    bool StepOut(const FarmView& view, const Intent& intent, Intent& out);
    // Items the farmer stood on without picking them up (their pickup needs a fresh touch).
    const ItemView* NearestItem(const FarmView& view, const std::vector<ItemView>& items, ItemType type);
    bool TouchedTooLong(const FarmView& view, const ItemView& item);

    bool Buying(const FarmView& view, const ZoneView*& zone);
    // Upgrades are bought when the cash suffices and the next zone is not near: the income button, a
    // station, or a row of the upgrade panel (whose prices it knows from the last time it was open).
    bool Upgrading(const FarmView& view, Intent& out);
    bool PayingStation(const FarmView& view, Intent& out);
    bool OpeningPanel(const FarmView& view, Intent& out);
    // Free rewards: a HUD offer's free first use, the free cash once its countdown is over, and a
    // cash gift on the farm (walked to, then a finger lifted on it to open its panel).
    bool TakingRewards(const FarmView& view, Intent& out);
    Intent AnswerUpgradePanel(const FarmView& view);
    // A zone comes before an upgrade at `price`: the next zone costs no more than a few of it.
    static bool ZoneFirst(const FarmView& view, int price);
    void StepOutOf(const Spot& spot, const FarmView& view, Intent::Purpose purpose, const std::string& doing);
    bool StockOrFetch(const FarmView& view, Intent& out);
    // The nearest pile with at least `atLeast` notes.
    bool CollectCash(const FarmView& view, Intent& out, int atLeast);
    bool FeedOrGather(const FarmView& view, Intent& out);
    // A pen whose trough and spot are both empty, as are those of every pen that makes the same:
    // nothing of its chain is under way.
    static bool ChainIdle(const FarmView& view);
    // `cutterKeptAway`: a field waits to be cut while products in hand keep the cutter away.
    bool Gather(const FarmView& view, Intent& out, bool& cutterKeptAway);
    bool ThrowAway(const FarmView& view, Intent& out);

    std::map<std::string, double> blockedUntil_;  // task key -> game time it may be tried again
    uint64_t offers_;                             // the draws of TakeOffer
    std::string offerPanel_;                      // the panel the last draw was for
    bool offerTaken_ = false;
    uint32_t adOfferPercent_;
    std::map<uint64_t, double> touchedSince_;    // item key -> when the farmer first stood on it
    struct Visit {
        std::string key;
        double since = -1;
        size_t count = 0;  // products in hand when they last moved
    };
    Visit visit_;
    std::optional<Intent> stepOut_;  // walking out of `stepOutOf_`
    Spot stepOutOf_;
    std::string buying_;                         // the zone being paid into
    std::string stocking_;                       // the outlet the products in hand go to
    std::string feeding_;                        // the pen whose trough is being fed
    double buyingInsideSince_ = -1;
    double stuckWithProductsSince_ = -1;         // products in hand keep the cutter away since then
    std::string upgrading_;                      // the station being paid into
    double upgradingInsideSince_ = -1;
    int upgradingLevel_ = 0;                // its level when the payment began
    int rowsFarm_ = -1;                     // the farm whose panel rows are known
    std::map<std::string, int> rowPrices_;  // row -> the next level's price; absent when at the top
    bool rowsKnown_ = false;
    double panelTapsSince_ = -1;  // lifting the finger in the area since then
};

}  // namespace autoplay
