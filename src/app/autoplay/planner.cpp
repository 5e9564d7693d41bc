#include "app/autoplay/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>


namespace autoplay {

using engine::Vector3;

namespace {

constexpr double kPayingSeconds = 4;          // standing still in a zone: the transfer takes 2
constexpr double kGiveUpSeconds = 20;         // a task the pilot could not reach rests this long
constexpr double kTouchSeconds = 0.6;         // standing on an item that does not come up
constexpr double kTouchRestSeconds = 4;
constexpr double kStuckWithProductsSeconds = 20;  // products that keep the cutter away go to the bin
constexpr float kTouchDistance = 0.35f;
constexpr float kFarmerRadius = 0.4f;
constexpr float kStepOutDistance = 1.5f;
constexpr double kNothingMovesSeconds = 1;  // standing in a spot or outlet with no product moving
constexpr int kEndsTheFarm = 4;              // the gate's usefulness: after everything else
constexpr double kPanelTapSeconds = 2;       // lifting the finger in the upgrade area without the panel opening
constexpr int kTallPileNotes = 30;           // notes on a pile that is collected before anything else
// A next zone that costs no more than this many of an upgrade is saved for instead: a player who
// sees the gate a few upgrades away keeps the cash for it. Without it every note went into the
// income level until a single pile paid the zone, and the day of the biggest pile decided when the
// gate fell.
constexpr int kSaveWithinUpgrades = 10;

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

template <class T, class Accept>
const T* Nearest(const std::vector<T>& list, Vector3 from, Accept accept, Vector3 (*where)(const T&)) {
    const T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const T& entry : list) {
        if (!accept(entry)) continue;
        float distance = FlatDistance(from, where(entry));
        if (distance < bestDistance) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best;
}

// A point off the spot, straight away from its centre past the farmer, beyond the side it leaves
// through by the step-out distance however large the spot is.
Vector3 PointOutside(const Spot& spot, Vector3 from) {
    Vector3 away = from - spot.centre;
    away.y = 0;
    if (away.sqrMagnitude() < 1e-6f) away = Vector3{0, 0, -1};
    away = away.normalized();
    float reach = std::numeric_limits<float>::max();
    if (std::fabs(away.x) > 1e-4f) reach = std::min(reach, (spot.half.x + kStepOutDistance) / std::fabs(away.x));
    if (std::fabs(away.z) > 1e-4f) reach = std::min(reach, (spot.half.y + kStepOutDistance) / std::fabs(away.z));
    return spot.centre + away * reach;
}

Vector3 OutletPlace(const OutletView& o) { return o.spot.stand; }
Vector3 PenSpotPlace(const PenView& p) { return p.spot.stand; }
Vector3 PilePlace(const PileView& p) { return p.spot.stand; }
Vector3 FeederPlace(const FeederView& f) { return f.spot.stand; }
Vector3 PatchPlace(const Vector3& p) { return p; }

bool Holds(const std::vector<ItemType>& stack, ItemType type) {
    return std::find(stack.begin(), stack.end(), type) != stack.end();
}

int Held(const std::vector<ItemType>& stack, ItemType type) {
    return static_cast<int>(std::count(stack.begin(), stack.end(), type));
}

bool AnyOutletTakes(const FarmView& view, ItemType type) {
    return std::any_of(view.outlets.begin(), view.outlets.end(), [type](const OutletView& o) { return o.accepts == type; });
}

// Products of the type waiting on the pens' spots or lying loose.
int Waiting(const FarmView& view, ItemType type) {
    int waiting = 0;
    for (const PenView& p : view.pens)
        if (p.yields == type) waiting += p.products;
    return waiting + static_cast<int>(std::count_if(view.looseProducts.begin(), view.looseProducts.end(),
                                                    [type](const ItemView& i) { return i.type == type; }));
}

bool CustomersHaveRoom(const FarmView& view, ItemType type) {
    return std::any_of(view.outlets.begin(), view.outlets.end(),
                       [type](const OutletView& o) { return !o.truck && o.accepts == type && o.HasRoom(); });
}

// Room left on the outlets for a product, less what the farmer already carries for them. A truck's
// room counts once the racks and tables are stocked, and only for a full load (his stack's or the
// truck's): it drives off as soon as his stack is emptied into it, and trips with a bottle or two
// would keep him from the fields.
// The most the makers of `type` hold at once (their spots and machine tables), or none when one of
// them does not say.
std::optional<int> MakersHold(const FarmView& view, ItemType type) {
    int hold = 0;
    for (const PenView& p : view.pens) {
        if (p.yields != type) continue;
        if (p.productCapacity <= 0) return std::nullopt;
        hold += p.productCapacity;
    }
    return hold > 0 ? std::optional<int>(hold) : std::nullopt;
}

int Need(const FarmView& view, ItemType type) {
    int room = 0, truckRoom = 0;
    for (const OutletView& o : view.outlets)
        if (o.accepts == type) (o.truck ? truckRoom : room) += std::max(0, o.slots - o.items);
    const int held = Held(view.farmer.products, type);
    // A load fills his stack or the truck, or empties makers that hold less than that (a machine
    // whose table takes three stops making until they are fetched: waiting for more never ends).
    int load = std::min(view.farmer.capacity, truckRoom);
    if (std::optional<int> hold = MakersHold(view, type)) load = std::min(load, *hold + held);
    if (room == 0 && truckRoom > 0 && Waiting(view, type) + held >= load) room = truckRoom;
    return room - held;
}

}  // namespace

// ---------------------------------------------------------------- which zone next

int Planner::Usefulness(const FarmView& view, const ZoneView& zone) {
    auto buyable = [&view](Station station, auto matches) {
        return std::any_of(view.zones.begin(), view.zones.end(), [&](const ZoneView& z) {
            return !z.unlocked && !z.ad && z.leadsTo == station && matches(z);
        });
    };
    auto produced = [&view](ItemType product) {
        return std::any_of(view.pens.begin(), view.pens.end(), [product](const PenView& p) { return p.yields == product; });
    };
    auto productAtHand = [&](ItemType product) {
        return produced(product) || Holds(view.farmer.products, product) ||
               std::any_of(view.looseProducts.begin(), view.looseProducts.end(),
                           [product](const ItemView& i) { return i.type == product; });
    };
    auto grown = [&view](ItemType food) {
        return std::any_of(view.fields.begin(), view.fields.end(), [food](const FieldView& f) { return f.yields == food; }) ||
               std::any_of(view.feeders.begin(), view.feeders.end(), [food](const FeederView& f) { return f.yields == food; });
    };
    auto foodAtHand = [&](ItemType food) {
        return grown(food) || Holds(view.farmer.bundles, food) ||
               std::any_of(view.looseBundles.begin(), view.looseBundles.end(), [food](const ItemView& i) { return i.type == food; });
    };
    auto eaten = [&view](ItemType food) {
        return std::any_of(view.pens.begin(), view.pens.end(), [food](const PenView& p) { return p.Eats(food); });
    };

    switch (zone.leadsTo) {
        case Station::Rack:
        case Station::Table:
        case Station::Truck:
        case Station::Counter: {
            if (zone.input.empty()) break;
            ItemType product = zone.input.front();
            if (!AnyOutletTakes(view, product))
                return productAtHand(product)                                                            ? 0
                       : buyable(Station::Pen, [product](const ZoneView& z) { return z.output == product; }) ||
                               buyable(Station::Factory, [product](const ZoneView& z) { return z.output == product; })
                           ? 1
                           : 3;
            return productAtHand(product) ? 2 : 3;
        }
        case Station::Pen: {
            bool fed = zone.ownFood || std::any_of(zone.input.begin(), zone.input.end(), foodAtHand);
            // One that feeds itself completes a chain only where its product sells already.
            if (!produced(zone.output) && zone.ownFood && !AnyOutletTakes(view, zone.output)) return 1;
            if (!produced(zone.output))
                return fed ? 0 : buyable(Station::Field, [&zone](const ZoneView& z) { return zone.Takes(z.output); }) ? 1 : 3;
            return fed ? 2 : 3;
        }
        case Station::Field: {
            ItemType food = zone.output;
            // A pen that eats this has nothing growing for it yet: the field starts its chain.
            bool starves = std::any_of(view.pens.begin(), view.pens.end(), [&](const PenView& p) {
                return p.Eats(food) && std::none_of(p.eats.begin(), p.eats.end(), grown);
            });
            if (starves) return 0;
            if (eaten(food)) return 2;
            if (!grown(food) && buyable(Station::Pen, [food](const ZoneView& z) { return z.Takes(food); })) return 1;
            return 3;
        }
        case Station::Factory: {
            // Its inputs are products a pen makes (or bundles a field grows); its output needs an
            // outlet to pay.
            bool fed = std::any_of(zone.input.begin(), zone.input.end(), [&](ItemType input) {
                return ProductScript::IsBundleType(input) ? foodAtHand(input) : produced(input);
            });
            if (!produced(zone.output)) return !fed ? 3 : AnyOutletTakes(view, zone.output) ? 0 : 1;
            return fed ? 2 : 3;
        }
        case Station::Worker: {
            // A worker takes over a chain that runs already: a feeder the troughs of pens with a
            // field growing, a fish-food feeder a pen that eats what a food generator piles up, a
            // carrier the products that are made and have an outlet. Hired as more capacity is
            // bought, once the chain stands.
            if (zone.input.empty()) break;
            ItemType carried = zone.input.front();
            if (ProductScript::IsBundleType(carried)) return !view.pens.empty() && !view.fields.empty() ? 2 : 3;
            if (grown(carried)) return eaten(carried) ? 2 : 3;
            return produced(carried) && AnyOutletTakes(view, carried) ? 2 : 3;
        }
        case Station::Yard:
            // Its animals are its products, picked up as they wander: it completes a chain where
            // they sell already.
            return AnyOutletTakes(view, zone.output) ? 0 : 1;
        case Station::Gate: return kEndsTheFarm;
        case Station::Unknown: break;
    }
    return std::numeric_limits<int>::max();
}

const ZoneView* Planner::NextZone(const FarmView& view) {
    const ZoneView* best = nullptr;
    std::tuple<int, int, std::string> bestRank;
    for (const ZoneView& zone : view.zones) {
        if (zone.unlocked || zone.leadsTo == Station::Unknown) continue;
        std::tuple<int, int, std::string> rank{Usefulness(view, zone), zone.price, zone.name};
        if (best == nullptr || rank < bestRank) {
            best = &zone;
            bestRank = rank;
        }
    }
    return best;
}

// ---------------------------------------------------------------- deciding

Intent Planner::Decide(const FarmView& view) {
    for (auto it = blockedUntil_.begin(); it != blockedUntil_.end();)
        it = it->second <= view.time ? blockedUntil_.erase(it) : std::next(it);
    if (!view.playing) return view.buttons.empty() ? Wait(view, "wait for the farm to load") : AnswerForm(view.buttons);
    if (rowsFarm_ != view.farm) {  // another farm, another panel
        rowsFarm_ = view.farm;
        rowPrices_.clear();
        rowsKnown_ = false;
    }

    // A full-screen ad covers the farm: watch it (its own close ends it). A panel still open after
    // it (the shop) has given what the ad was for: the bot does not watch another for it.
    if (!view.ad.empty()) {
        offerTaken_ = false;
        return Wait(view, "watch the " + view.ad);
    }
    if (view.buttons.empty()) offerPanel_.clear();
    // A panel over the upgrade panel (the shop, the end of the day) covers its rows: answer it first.
    if (!view.buttons.empty()) return Answer(view.buttons, TakeOffer(view.buttons));
    if (view.upgradePanel) return AnswerUpgradePanel(view);
    // The stick is gone (the gate walks the farmer out): hands off until it is back.
    if (!view.steerable) {
        Intent idle;
        idle.doing = "wait for the stick";
        idle.key = "wait for the stick";
        return idle;
    }
    if (stepOut_) {
        if (stepOutOf_.Contains(view.farmer.position, -2 * kFarmerRadius)) return *stepOut_;
        stepOut_.reset();
    }
    if (Intent reward; TakingRewards(view, reward)) return reward;
    Intent intent = Plan(view);
    Intent out;
    return StepOut(view, intent, out) ? out : intent;
}

bool Planner::TakeOffer(const std::vector<ButtonView>& buttons) {
    const std::string& panel = buttons.front().path;
    if (panel == offerPanel_) return offerTaken_;
    offerPanel_ = panel;
    offers_ = offers_ * 6364136223846793005ull + 1442695040888963407ull;  // one LCG step
    offerTaken_ = (offers_ >> 33) % 100 < adOfferPercent_;
    return offerTaken_;
}

// With `takeAd`, the panel's best ad choice (a player who watches the ad for it); otherwise, or
// without one, the free choice that gives the most (the highest option), else closing the panel,
// else whatever the panel offers: it must go for the game to go on. It never leaves the game
// (the store page).
Intent Planner::Answer(const std::vector<ButtonView>& buttons, bool takeAd) {
    const ButtonView* choice = nullptr;
    if (takeAd)
        for (const ButtonView& b : buttons)
            if (b.ad && (choice == nullptr || b.argument > choice->argument)) choice = &b;
    if (choice == nullptr)
        for (const ButtonView& b : buttons)
            if (!b.ad && !b.closes && !b.leaves && (choice == nullptr || b.argument > choice->argument)) choice = &b;
    for (const ButtonView& b : buttons)
        if (choice == nullptr && b.closes) choice = &b;
    if (choice == nullptr) choice = &buttons.front();
    Intent tap;
    tap.kind = Intent::Kind::Tap;
    tap.purpose = Intent::Purpose::Answer;
    tap.screen = choice->screen;
    tap.doing = choice->closes ? "close " + choice->path : "choose " + choice->operation + " " + std::to_string(choice->argument);
    tap.key = "tap " + choice->path;
    return tap;
}

// A form before the farm (the consent form): the bot says yes, as a player who wants to play.
Intent Planner::AnswerForm(const std::vector<ButtonView>& buttons) {
    const ButtonView* choice = &buttons.front();
    for (const ButtonView& b : buttons)
        if (b.label == "ACCEPT") choice = &b;
    Intent tap;
    tap.kind = Intent::Kind::Tap;
    tap.purpose = Intent::Purpose::Answer;
    tap.screen = choice->screen;
    tap.doing = "answer " + choice->path + " (" + choice->label + ")";
    tap.key = "tap " + choice->path;
    return tap;
}

Intent Planner::Plan(const FarmView& view) {
    const ZoneView* zone = nullptr;
    if (Buying(view, zone))
        return Stand(zone->spot, Intent::Purpose::Buy, "buy " + zone->name + " (" + std::to_string(zone->fullPrice) + ")",
                     "buy " + zone->name);
    Intent intent;
    if (Upgrading(view, intent)) return intent;
    // With empty hands a chain that stands idle (no trough or spot holds anything of its product) is
    // fed before more is fetched: on a farm of two chains the busy one would otherwise keep him
    // from the other.
    if (view.farmer.products.empty() && ChainIdle(view) && FeedOrGather(view, intent)) return intent;
    // A pile that has grown tall is fetched before the next load, as a player who sees cash waiting
    // does: left for the quiet moments, the piles of a farm with workers and trucks paid out in
    // rare big heaps.
    if (CollectCash(view, intent, kTallPileNotes) || StockOrFetch(view, intent) || CollectCash(view, intent, 1) ||
        FeedOrGather(view, intent) || ThrowAway(view, intent))
        return intent;
    const ZoneView* next = NextZone(view);
    return Wait(view, next ? "save for " + next->name + " (" + std::to_string(next->price) + ")" : "nothing to do");
}

bool Planner::StepOut(const FarmView& view, const Intent& intent, Intent& out) {
    bool pulls = intent.kind == Intent::Kind::Stand &&
                 (intent.purpose == Intent::Purpose::Fetch || intent.purpose == Intent::Purpose::Stock);
    if (!pulls || !intent.spot.Contains(view.farmer.position, Intent::kInside)) {
        visit_ = {};
        return false;
    }
    size_t count = view.farmer.products.size();
    if (visit_.key != intent.key || visit_.count != count) {
        visit_ = {intent.key, view.time, count};
        return false;
    }
    if (view.time - visit_.since < kNothingMovesSeconds) return false;
    visit_ = {};
    stepOutOf_ = intent.spot;
    stepOut_ =
        Walk(PointOutside(intent.spot, view.farmer.position), intent.purpose, intent.doing, "step out " + intent.key);
    out = *stepOut_;
    return true;
}

void Planner::GiveUp(const std::string& key, double now) {
    blockedUntil_[key] = now + kGiveUpSeconds;
    if (key == "buy " + buying_) buying_.clear();
    if (key == "upgrade " + upgrading_) upgrading_.clear();
    if (stepOut_ && key == stepOut_->key) stepOut_.reset();  // no way out there: plan afresh
}

bool Planner::Blocked(const std::string& key, double now) const {
    if (blockedUntil_.empty()) return false;
    auto it = blockedUntil_.find(key);
    return it != blockedUntil_.end() && it->second > now;
}

Intent Planner::Stand(const Spot& spot, Intent::Purpose purpose, std::string doing, std::string key) const {
    Intent intent;
    intent.kind = Intent::Kind::Stand;
    intent.purpose = purpose;
    intent.spot = spot;
    intent.target = spot.stand;
    intent.doing = std::move(doing);
    intent.key = std::move(key);
    return intent;
}

Intent Planner::Walk(Vector3 target, Intent::Purpose purpose, std::string doing, std::string key) const {
    Intent intent;
    intent.kind = Intent::Kind::Walk;
    intent.purpose = purpose;
    intent.target = target;
    intent.doing = std::move(doing);
    intent.key = std::move(key);
    return intent;
}

Intent Planner::Wait(const FarmView& view, std::string doing) const {
    // Standing still in a zone or on a station pays into it: step out of any unbought one first.
    auto stepOut = [&](const Spot& spot, const std::string& name) {
        return Walk(PointOutside(spot, view.farmer.position), Intent::Purpose::None, "step out of " + name,
                    "step out " + name);
    };
    for (const ZoneView& zone : view.zones)
        if (!zone.unlocked && zone.spot.Contains(view.farmer.position, -kFarmerRadius))
            return stepOut(zone.spot, zone.name);
    for (const StationView& station : view.stations)
        if (station.spot.Contains(view.farmer.position, -kFarmerRadius)) return stepOut(station.spot, station.name);
    Intent intent;
    intent.doing = std::move(doing);
    intent.key = "wait";
    return intent;
}

bool Planner::Buying(const FarmView& view, const ZoneView*& zone) {
    auto named = [&view](const std::string& name) -> const ZoneView* {
        for (const ZoneView& z : view.zones)
            if (z.name == name) return &z;
        return nullptr;
    };
    if (!buying_.empty()) {
        const ZoneView* current = named(buying_);
        if (current != nullptr && !current->unlocked && (view.cash > 0 || current->price == 0)) {
            bool inside = current->spot.Contains(view.farmer.position, Intent::kInside);
            if (inside && buyingInsideSince_ < 0) buyingInsideSince_ = view.time;
            if (!inside || view.time - buyingInsideSince_ < kPayingSeconds) {
                zone = current;
                return true;
            }
        }
        buying_.clear();
        buyingInsideSince_ = -1;
    }
    const ZoneView* next = NextZone(view);
    if (next == nullptr || view.cash < next->price || Blocked("buy " + next->name, view.time)) return false;
    buying_ = next->name;
    buyingInsideSince_ = -1;
    zone = next;
    return true;
}

bool Planner::TouchedTooLong(const FarmView& view, const ItemView& item) {
    if (FlatDistance(view.farmer.position, item.position) > kTouchDistance) {
        touchedSince_.erase(item.key);
        return false;
    }
    auto [it, fresh] = touchedSince_.emplace(item.key, view.time);
    if (fresh || view.time - it->second < kTouchSeconds) return false;
    // It came to lie under him: it needs a fresh touch, so go elsewhere and come back later.
    touchedSince_.erase(it);
    blockedUntil_["item " + std::to_string(item.key)] = view.time + kTouchRestSeconds;
    return true;
}

const ItemView* Planner::NearestItem(const FarmView& view, const std::vector<ItemView>& items, ItemType type) {
    const ItemView* found = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const ItemView& item : items) {
        if (item.type != type || Blocked("item " + std::to_string(item.key), view.time) || TouchedTooLong(view, item)) continue;
        float distance = FlatDistance(view.farmer.position, item.position);
        if (distance < best) {
            best = distance;
            found = &item;
        }
    }
    return found;
}

// Products: deliver what is carried once no more is worth fetching for its outlet (a counter's
// waiting customers or a truck it fills first), else fetch for the outlets that have room.
bool Planner::StockOrFetch(const FarmView& view, Intent& out) {
    const FarmerView& farmer = view.farmer;
    // A truck takes a load that fills it or his stack, or what no rack or table has room for (they
    // keep the customers coming), and once he is loading it he empties his stack into it: it
    // drives off with what it got.
    auto takesHeld = [&](const OutletView& o) {
        if (!o.HasRoom() || !Holds(farmer.products, o.accepts) || Blocked("stock " + o.name, view.time)) return false;
        return !o.truck || Held(farmer.products, o.accepts) >= std::min(farmer.capacity, o.slots - o.items) ||
               !CustomersHaveRoom(view, o.accepts) || o.spot.Contains(farmer.position, -kFarmerRadius);
    };
    // A counter's waiting customers and a truck his stack fills come before the racks and tables,
    // the nearer first: the queue is never served out for long, and a truck kept waiting for it
    // would never leave with a load.
    auto servesHeld = [&](const OutletView& o) { return o.counter && takesHeld(o); };
    auto fillsTruck = [&](const OutletView& o) {
        return o.truck && takesHeld(o) && Held(farmer.products, o.accepts) >= std::min(farmer.capacity, o.slots - o.items);
    };
    auto first = [&](const OutletView& o) { return servesHeld(o) || fillsTruck(o); };
    // The outlet chosen last stays chosen while it still qualifies: the nearest alone changes as he
    // walks, and with two outlets for two products in hand (a truck's cloth, a loom's wool) the
    // walk to fetch for one brought him nearer the other, and he turned back every tenth of a
    // second without getting anywhere.
    auto keptOrNearest = [&](auto accept) -> const OutletView* {
        for (const OutletView& o : view.outlets)
            if (o.name == stocking_ && accept(o)) return &o;
        return Nearest(view.outlets, farmer.position, accept, OutletPlace);
    };
    const OutletView* outlet = keptOrNearest(first);
    if (outlet == nullptr) outlet = keptOrNearest(takesHeld);
    stocking_ = outlet ? outlet->name : std::string{};

    auto fetch = [&](ItemType type) -> bool {
        if (!farmer.ProductRoom() || Need(view, type) <= 0) return false;
        // A hired worker carries this product: its spots are his until they pile up, and the
        // farmer spends the time on what no worker does.
        const bool carried = std::any_of(view.workers.begin(), view.workers.end(),
                                         [type](const WorkerView& w) { return w.carries == type; });
        const int leftToWorkers = carried ? kWorkerBacklog : 0;
        auto hasProducts = [&](const PenView& p) {
            return p.yields == type && p.products > leftToWorkers && !Blocked("fetch " + p.name, view.time);
        };
        if (const PenView* pen = Nearest(view.pens, farmer.position, hasProducts, PenSpotPlace)) {
            out = Stand(pen->spot, Intent::Purpose::Fetch, "fetch " + ItemName(type) + " from " + pen->name, "fetch " + pen->name);
            return true;
        }
        if (const ItemView* item = NearestItem(view, view.looseProducts, type)) {
            out = Walk(item->position, Intent::Purpose::Fetch, "pick up " + ItemName(type), "item " + std::to_string(item->key));
            return true;
        }
        return false;
    };

    if (outlet != nullptr) {
        if (fetch(outlet->accepts)) return true;
        out = Stand(outlet->spot, Intent::Purpose::Stock, "stock " + outlet->name, "stock " + outlet->name);
        return true;
    }
    for (const OutletView& o : view.outlets)
        if (o.HasRoom() && fetch(o.accepts)) return true;
    return false;
}

bool Planner::CollectCash(const FarmView& view, Intent& out, int atLeast) {
    auto hasNotes = [&](const PileView& p) { return p.notes >= atLeast && !Blocked("collect " + p.name, view.time); };
    const PileView* pile = Nearest(view.piles, view.farmer.position, hasNotes, PilePlace);
    if (pile == nullptr) return false;
    out = Stand(pile->spot, Intent::Purpose::Collect, pile->startCash ? "collect the start cash" : "collect cash at " + pile->name,
                "collect " + pile->name);
    return true;
}

bool Planner::ChainIdle(const FarmView& view) {
    auto idle = [](const PenView& p) { return p.food == 0 && p.products == 0; };
    return std::any_of(view.pens.begin(), view.pens.end(), [&](const PenView& p) {
        if (p.foodCapacity == 0 || !idle(p)) return false;
        // Its product made by no other pen either: a second cow pen waiting while the first
        // makes milk is fed in the normal course.
        return std::all_of(view.pens.begin(), view.pens.end(),
                           [&](const PenView& other) { return other.yields != p.yields || idle(other); });
    });
}

// Bundles: gather for the hungriest pen until the stack or its trough would be full, then feed.
bool Planner::FeedOrGather(const FarmView& view, Intent& out) {
    bool cutterKeptAway = false;
    bool decided = Gather(view, out, cutterKeptAway);
    if (!cutterKeptAway)
        stuckWithProductsSince_ = -1;
    else if (stuckWithProductsSince_ < 0)
        stuckWithProductsSince_ = view.time;
    return decided;
}

bool Planner::Gather(const FarmView& view, Intent& out, bool& cutterKeptAway) {
    const FarmerView& farmer = view.farmer;
    auto heldFor = [&farmer](const PenView& p) {
        return static_cast<int>(std::count_if(farmer.bundles.begin(), farmer.bundles.end(), [&p](ItemType t) { return p.Eats(t); }));
    };
    // Food waiting to be taken (a feeder's pile, a loose bundle), not still to be cut.
    auto ready = [&view](const PenView& p) {
        return std::any_of(view.feeders.begin(), view.feeders.end(), [&p](const FeederView& f) { return f.food > 0 && p.Eats(f.yields); }) ||
               std::any_of(view.looseBundles.begin(), view.looseBundles.end(), [&p](const ItemView& i) { return p.Eats(i.type); });
    };
    // Among troughs equally empty (hens that eat as fast as they are fed) the one whose food is
    // ready comes first, so a pond beside its full feeder gets its turn; then the one with fewer
    // products waiting on its spot, so a factory fed from the same field as a pen is fed too.
    auto hungriest = [&](auto accepts) -> const PenView* {
        const PenView* found = nullptr;
        auto fill = [](const PenView& p) { return static_cast<float>(p.food) / static_cast<float>(p.foodCapacity); };
        auto before = [&](const PenView& a, const PenView& b) {
            if (fill(a) != fill(b)) return fill(a) < fill(b);
            if (ready(a) != ready(b)) return ready(a);
            return a.products < b.products;
        };
        for (const PenView& pen : view.pens)
            if (pen.foodCapacity > 0 && accepts(pen) && (found == nullptr || before(pen, *found))) found = &pen;
        return found;
    };
    // Only the top bundle is handed over, so a trough is fed while the top one is food to it.
    const PenView* trough = hungriest([&](const PenView& p) {
        return p.food < p.foodCapacity && !farmer.bundles.empty() && p.Eats(farmer.bundles.back()) &&
               !Blocked("feed " + p.name, view.time);
    });
    // A pen nothing on the farm grows for (a hive beside a field of lush grass) waits: another
    // one is fed meanwhile.
    auto obtainable = [&](const PenView& p) {
        return ready(p) || std::any_of(view.fields.begin(), view.fields.end(), [&p](const FieldView& f) { return p.Eats(f.yields); });
    };
    const PenView* needy = hungriest([&](const PenView& p) { return p.food + heldFor(p) < p.foodCapacity && obtainable(p); });
    // A trough being fed gets all it takes before more is gathered: turning back for the field as
    // soon as the first bundle made room, he carried one bundle at a time between field and trough.
    const std::string wasFeeding = std::exchange(feeding_, {});
    auto feed = [&] {
        feeding_ = trough->name;
        out = Stand(trough->trough, Intent::Purpose::Feed, "feed " + trough->name, "feed " + trough->name);
        return true;
    };
    if (trough != nullptr && trough->name == wasFeeding) return feed();

    if (farmer.BundleRoom() && needy != nullptr) {
        const ItemView* bundle = nullptr;
        for (ItemType food : needy->eats)
            if (const ItemView* found = NearestItem(view, view.looseBundles, food);
                found && (bundle == nullptr || FlatDistance(farmer.position, found->position) < FlatDistance(farmer.position, bundle->position)))
                bundle = found;
        if (bundle != nullptr) {
            out = Walk(bundle->position, Intent::Purpose::Gather, "pick up " + ItemName(bundle->type), "item " + std::to_string(bundle->key));
            return true;
        }
        // A feeder's pile: standing on its pad takes a bag every 0.2 s, empty hands or not. A hired
        // worker carrying its food has it until it piles up.
        auto piled = [&](const FeederView& f) {
            const bool carried = std::any_of(view.workers.begin(), view.workers.end(),
                                             [&f](const WorkerView& w) { return w.carries == f.yields; });
            return f.food > (carried ? kWorkerBacklog : 0) && needy->Eats(f.yields) && !Blocked("gather " + f.name, view.time);
        };
        if (const FeederView* feeder = Nearest(view.feeders, farmer.position, piled, FeederPlace)) {
            out = Stand(feeder->spot, Intent::Purpose::Gather, "take " + ItemName(feeder->yields) + " at " + feeder->name,
                        "gather " + feeder->name);
            return true;
        }
        for (const FieldView& field : view.fields) {
            if (!needy->Eats(field.yields) || field.patches.empty() || Blocked("cut " + field.name, view.time)) continue;
            // The cutter comes out only for empty hands.
            if (!farmer.products.empty()) {
                cutterKeptAway = true;
                break;
            }
            const Vector3* patch = Nearest(field.patches, farmer.position, [](const Vector3&) { return true; }, PatchPlace);
            out = Walk(*patch, Intent::Purpose::Gather, "cut " + field.name, "cut " + field.name);
            return true;
        }
    }
    if (trough != nullptr) return feed();
    return false;
}

// Products nothing on the farm takes or will take, or that keep the cutter away for long, go to the bin.
bool Planner::ThrowAway(const FarmView& view, Intent& out) {
    const FarmerView& farmer = view.farmer;
    if (farmer.products.empty() || !view.bin || Blocked("bin", view.time)) return false;
    auto outletFor = [&view](ItemType type) {
        return AnyOutletTakes(view, type) ||
               std::any_of(view.zones.begin(), view.zones.end(), [type](const ZoneView& z) {
                   return !z.unlocked &&
                          (z.leadsTo == Station::Rack || z.leadsTo == Station::Table || z.leadsTo == Station::Truck ||
                           z.leadsTo == Station::Counter) &&
                          z.Takes(type);
               });
    };
    bool unsellable = std::any_of(farmer.products.begin(), farmer.products.end(),
                                  [&](ItemType type) { return !outletFor(type); });
    bool stuck = stuckWithProductsSince_ >= 0 && view.time - stuckWithProductsSince_ > kStuckWithProductsSeconds;
    if (!unsellable && !stuck) return false;
    out = Stand(*view.bin, Intent::Purpose::Bin, "empty the stack in the bin", "bin");
    return true;
}

// ---------------------------------------------------------------- upgrades

bool Planner::ZoneFirst(const FarmView& view, int price) {
    const ZoneView* next = NextZone(view);
    return next != nullptr && next->price <= static_cast<int64_t>(price) * kSaveWithinUpgrades;
}

void Planner::StepOutOf(const Spot& spot, const FarmView& view, Intent::Purpose purpose, const std::string& doing) {
    stepOutOf_ = spot;
    stepOut_ = Walk(PointOutside(spot, view.farmer.position), purpose, doing, "step out " + doing);
}

bool Planner::Upgrading(const FarmView& view, Intent& out) {
    if (PayingStation(view, out)) return true;

    // The cheapest upgrade the cash reaches.
    enum class Upgrade { None, Income, Station, Panel };
    Upgrade choice = Upgrade::None;
    int best = std::numeric_limits<int>::max();
    const StationView* station = nullptr;
    auto consider = [&](Upgrade candidate, int price) {
        if (price <= 0 || price > view.cash || price >= best || ZoneFirst(view, price)) return false;
        choice = candidate;
        best = price;
        return true;
    };
    if (view.income && !view.income->filling) consider(Upgrade::Income, view.income->price);
    for (const StationView& s : view.stations)
        if (!Blocked("upgrade " + s.name, view.time) && consider(Upgrade::Station, s.price)) station = &s;
    if (view.upgradeArea && !Blocked("upgrades panel", view.time)) {
        // Never seen: worth a look once nothing cheaper is in reach.
        if (!rowsKnown_ && choice == Upgrade::None && view.cash > 0 && !ZoneFirst(view, view.cash))
            choice = Upgrade::Panel;
        for (const auto& [row, price] : rowPrices_) consider(Upgrade::Panel, price);
    }
    switch (choice) {
        case Upgrade::Income:
            out.kind = Intent::Kind::Tap;
            out.purpose = Intent::Purpose::Upgrade;
            out.screen = view.income->screen;
            out.doing = "buy income (" + std::to_string(view.income->price) + ")";
            out.key = "income " + std::to_string(view.income->price);
            return true;
        case Upgrade::Station:
            upgrading_ = station->name;
            upgradingInsideSince_ = -1;
            upgradingLevel_ = station->level;
            return PayingStation(view, out);
        case Upgrade::Panel: return OpeningPanel(view, out);
        case Upgrade::None: return false;
    }
    return false;
}

// Standing on the station until its level rises (or the transfer has had its time), then off it:
// the next level is paid only on a fresh step on.
bool Planner::PayingStation(const FarmView& view, Intent& out) {
    if (upgrading_.empty()) return false;
    const StationView* station = nullptr;
    for (const StationView& s : view.stations)
        if (s.name == upgrading_) station = &s;
    if (station != nullptr && view.cash > 0) {
        bool inside = station->spot.Contains(view.farmer.position, Intent::kInside);
        if (inside && upgradingInsideSince_ < 0) upgradingInsideSince_ = view.time;
        bool done = station->level > upgradingLevel_ || (inside && view.time - upgradingInsideSince_ >= kPayingSeconds);
        if (!done) {
            out = Stand(station->spot, Intent::Purpose::Upgrade,
                        "upgrade " + station->name + " (" + std::to_string(station->price) + ")",
                        "upgrade " + station->name);
            return true;
        }
        StepOutOf(station->spot, view, Intent::Purpose::Upgrade, "leave " + station->name);
    }
    upgrading_.clear();
    upgradingInsideSince_ = -1;
    if (stepOut_) {
        out = *stepOut_;
        return true;
    }
    return false;
}

// To the upgrade area, then a finger lift there; it opens only on the first lift after stepping in.
bool Planner::OpeningPanel(const FarmView& view, Intent& out) {
    const Spot& area = *view.upgradeArea;
    if (!area.Contains(view.farmer.position, Intent::kInside)) {
        panelTapsSince_ = -1;
        out = Stand(area, Intent::Purpose::Upgrade, "walk to the upgrades", "upgrades panel");
        return true;
    }
    if (panelTapsSince_ < 0) panelTapsSince_ = view.time;
    if (view.time - panelTapsSince_ > kPanelTapSeconds) {
        panelTapsSince_ = -1;
        StepOutOf(area, view, Intent::Purpose::Upgrade, "leave the upgrades");
        out = *stepOut_;
        return true;
    }
    out.kind = Intent::Kind::Tap;
    out.purpose = Intent::Purpose::Upgrade;
    out.screen = {kEmptyScreenX, kEmptyScreenY};
    out.doing = "open the upgrades";
    out.key = "open upgrades";
    return true;
}

// Buys the cheapest row the cash reaches (unless a zone is cheaper), else closes the panel and
// steps off the area, so that the next visit opens it again.
Intent Planner::AnswerUpgradePanel(const FarmView& view) {
    rowPrices_.clear();
    rowsKnown_ = true;
    panelTapsSince_ = -1;
    const UpgradeRowView* choice = nullptr;
    for (const UpgradeRowView& row : view.upgradePanel->rows) {
        if (row.full) continue;
        rowPrices_[row.name] = row.price;
        if (row.price <= view.cash && !ZoneFirst(view, row.price) && (choice == nullptr || row.price < choice->price))
            choice = &row;
    }
    Intent tap;
    tap.kind = Intent::Kind::Tap;
    tap.purpose = Intent::Purpose::Upgrade;
    if (choice != nullptr) {
        tap.screen = choice->button;
        tap.doing = "buy " + choice->name + " (" + std::to_string(choice->price) + ")";
        tap.key = "tap " + choice->name + " " + std::to_string(choice->level);
        return tap;
    }
    tap.screen = view.upgradePanel->close;
    tap.doing = "close the upgrades";
    tap.key = "close upgrades";
    if (view.upgradeArea) StepOutOf(*view.upgradeArea, view, Intent::Purpose::None, "leave the upgrades");
    return tap;
}

// ---------------------------------------------------------------- rewards

bool Planner::TakingRewards(const FarmView& view, Intent& out) {
    out.kind = Intent::Kind::Tap;
    out.purpose = Intent::Purpose::Reward;
    for (const OfferView& offer : view.offers)
        if (offer.free && !offer.running) {
            out.screen = offer.screen;
            out.doing = "take the free " + offer.name;
            out.key = "tap " + offer.name;
            return true;
        }
    if (view.dailyCash && view.dailyCash->ready) {
        out.screen = view.dailyCash->screen;
        out.doing = "take the free cash";
        out.key = "tap free cash";
        return true;
    }
    if (!view.gift || Blocked("gift", view.time)) return false;
    const Spot& spot = view.gift->spot;
    if (!spot.Contains(view.farmer.position, Intent::kInside)) {
        out = Stand(spot, Intent::Purpose::Reward, "walk to the cash gift (" + std::to_string(view.gift->amount) + ")", "gift");
        return true;
    }
    out.screen = {kEmptyScreenX, kEmptyScreenY};
    out.doing = "claim the cash gift";
    out.key = "claim gift";
    return true;
}

}  // namespace autoplay
