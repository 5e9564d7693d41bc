// The plan on farms written by hand: which zone is worth buying next, what comes first when
// several things could be done, and how the bot gets out of the spots where the game needs a
// fresh step in.
#include "app/autoplay/planner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "unit/autoplay/farm_builder.h"

namespace {

using namespace autoplay_test;
using autoplay::FarmView;
using autoplay::Intent;
using autoplay::Planner;

// ---------------------------------------------------------------- the next zone

struct ZoneCase {
    // One hand-written farm and the zone to buy on it. The view comes from a function, so each
    // case builds its own when the loop calls it and no case can change the farm of another.
    const char* farm;
    std::function<FarmView()> make;
    const char* expected;  // null: no zone is worth buying
};

// NextZone is called on the class with no Planner object, so each answer rests on one view. That
// is why a case must spell out both sides of what the farm owns: the bought zone in the zones list
// and the rack, pen or field it opened in outlets, pens or fields.
TEST(PlannerNextZone, BuysWhatCompletesAChainBeforeWhatOnlyAddsCapacity) {
    const ZoneCase cases[] = {
        {"a fresh farm: every chain needs preparing, the cheapest first",
         [] {
             // The rack stands last in the list and an unknown site first, so being listed early
             // cannot pass for being the right choice.
             FarmView v = Farm();
             v.zones = {SiteZone(), TableZone(), GrassZone(), CornZone(), PenZone(), RackZone()};
             return v;
         },
         "Selling/Rack"},
        {"milk has a rack but nothing makes it: the pen, not the table",
         [] {
             FarmView v = Farm();
             v.zones = {Bought(RackZone()), TableZone(), GrassZone(), CornZone(), PenZone()};
             // The bought rack zone alone would not tell the planner that milk sells; the outlet
             // does. With it in place the pen is the missing link, while the table would only add
             // room for milk that does not exist yet.
             v.outlets = {Rack()};
             return v;
         },
         "Pens/CowPen1"},
        {"the cow has nothing to eat: a field, the cheaper one",
         [] {
             FarmView v = Farm();
             // Corn is listed before grass on purpose: both would feed the cow, and the lower
             // price has to decide, not the order.
             v.zones = {Bought(RackZone()), Bought(PenZone()), TableZone(), CornZone(), GrassZone()};
             v.outlets = {Rack()};
             v.pens = {Pen()};
             return v;
         },
         "Carry/GrassField"},
        {"the chain runs: more capacity, the cheapest of it",
         [] {
             FarmView v = Farm();
             v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), CornZone(), TableZone()};
             v.outlets = {Rack()};
             v.pens = {Pen()};
             // With an outlet, a pen and a field all present nothing is missing from the chain, so
             // price decides among the rest. The table costs 120 and the corn field more.
             v.fields = {GrassField()};
             return v;
         },
         "Selling/Table"},
        {"a pen opened by an ad costs nothing and adds milk",
         [] {
             FarmView v = Farm();
             autoplay::ZoneView adPen = PenZone("Pens/CowPen2", 0);
             // The price of 0 and the ad mark go together. A zone that costs no cash beats the
             // table at 120 although both merely add to a running chain.
             adPen.ad = true;
             v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), TableZone(), adPen};
             v.outlets = {Rack()};
             v.pens = {Pen()};
             v.fields = {GrassField()};
             return v;
         },
         "Pens/CowPen2"},
        {"a product nobody makes nor can make: its rack may wait",
         [] {
             FarmView v = Farm();
             // At 30 the egg rack is cheap, but neither the grass field nor the cow pen leads to
             // eggs. Buying it would spend cash on a rack that stays empty, so the milk chain's
             // pen goes first.
             autoplay::ZoneView eggs = Zone("Selling/EggRack", Station::Rack, 30, {ItemType::egg}, ItemType::none);
             v.zones = {eggs, GrassZone(), PenZone()};
             return v;
         },
         "Pens/CowPen1"},
        {"the gate waits while anything else is left, a dearer field too",
         [] {
             FarmView v = Farm();
             v.outlets = {Rack()};
             v.pens = {Pen()};
             v.fields = {GrassField()};
             // The gate is priced at 400, below the corn field. Choosing by price alone would open
             // it and leave the field behind, so the gate has to rank after the other zones
             // whatever it costs.
             v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), Bought(TableZone()), GateZone(400),
                        CornZone()};
             return v;
         },
         "Carry/CropField"},
        {"the gate waits for the loading bay too",
         [] {
             FarmView v = Farm();
             v.outlets = {Rack()};
             v.pens = {Pen()};
             v.fields = {GrassField()};
             v.zones = {Bought(RackZone()),  Bought(PenZone()), Bought(GrassZone()),
                        Bought(TableZone()), GateZone(),        TruckZone()};
             return v;
         },
         "TruckBay/Bay"},
        {"everything else is bought: the gate",
         [] {
             FarmView v = Farm();
             v.outlets = {Rack()};
             v.pens = {Pen()};
             v.fields = {GrassField()};
             // An unknown site is still unbought here, yet the gate is chosen. Such a site must
             // not count as something left to buy, or the gate would wait for a zone the planner
             // does not pick.
             v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), Bought(TableZone()), GateZone(),
                        SiteZone()};
             return v;
         },
         "Gate"},
        {"a pond brings its own food: it completes the chain once its roe sells",
         [] {
             FarmView v = Farm();
             v.zones = {Bought(EggRackZone()), GrassZone(), PondZone()};
             v.outlets = {Rack()};
             // Roe is handled as the egg item type, so the rack is switched over to eggs. Left on
             // its usual product it would not sell what the pond makes, and the pond would no
             // longer complete a chain.
             v.outlets[0].accepts = ItemType::egg;
             return v;
         },
         "Pens/FishPond"},
        {"a pond whose roe nothing sells yet only prepares a chain: the cheaper rack first",
         [] {
             FarmView v = Farm();
             // The same pond as in the case before, but with no outlet for eggs. Now neither zone
             // completes anything by itself, both are preparation, and the cheaper one wins
             // although the pond is listed first.
             v.zones = {PondZone(), EggRackZone()};
             return v;
         },
         "Selling/EggRack"},
        {"the pond runs on its feeder's food: the fish-food feeder's hire zone before a field nothing eats",
         [] {
             FarmView v = Farm();
             // The hire zone is tied to fish food, which the pond eats; the grass field would grow
             // food for a cow this farm does not have. What decides is whether a pen here eats the
             // product, not merely that a field is on sale.
             autoplay::ZoneView hire = Zone("Sites/HireFishFoodFeeder/WorkerZone", Station::Worker, 400, {ItemType::fishFood},
                                            ItemType::none, -6.9f, 6.5f);
             v.zones = {Bought(EggRackZone()), Bought(PondZone()), GrassZone(), hire};
             v.outlets = {Rack()};
             v.outlets[0].accepts = ItemType::egg;
             v.pens = {Pond()};
             v.feeders = {Feeder(4)};
             return v;
         },
         "Sites/HireFishFoodFeeder/WorkerZone"},
        {"only sites the bot knows nothing of",
         [] {
             FarmView v = Farm();
             // Null is a valid answer and callers have to expect it: a farm can have unbought
             // zones and still offer nothing worth saving for.
             v.zones = {Bought(RackZone()), SiteZone()};
             return v;
         },
         nullptr},
    };
    for (const ZoneCase& c : cases) {
        FarmView view = c.make();
        const autoplay::ZoneView* zone = Planner::NextZone(view);
        // A missing expectation needs its own branch, because comparing a string with a null
        // character pointer is undefined behaviour. The message may read the zone's name since
        // gtest evaluates it only when the check fails, and then the zone is not null.
        if (c.expected == nullptr)
            EXPECT_EQ(zone, nullptr) << c.farm << ": chose " << zone->name;
        else
            EXPECT_EQ(zone ? zone->name : "none", c.expected) << c.farm;
    }
}

// ---------------------------------------------------------------- one decision

struct DecideCase {
    const char* situation;
    // Builds the view for one decision. Most cases start from the running farm and change just the
    // few facts that should tip the choice, so neighbouring cases can be read as pairs.
    std::function<FarmView()> make;
    Intent::Kind kind;
    Intent::Purpose purpose;
    const char* key;  // the start of the task's key
};

// The common starting point: a milk chain that works, with the table as the one zone still to buy.
// Tests reach into it by index (zones[3] is the table, pens[0] the cow pen, outlets[0] the rack,
// fields[0] the grass), so new entries belong at the end of each list. Left as it is, the cow is
// hungry and the decision is to cut grass.
FarmView RunningFarm() {
    FarmView v = Farm();
    v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), TableZone()};
    v.outlets = {Rack()};
    // The trough starts at 10 of 18, which leaves room for 8 bundles. Cases that want no feeding
    // or cutting set the food to 18.
    v.pens = {Pen("Pens/CowPen1", 10)};
    v.fields = {GrassField()};
    return v;
}

// The milk bar's pad by the barn with two customers waiting at their spots.
autoplay::OutletView WaitingCounter() {
    // Built from a rack and then renamed, because the name ends up in the task's key: stocking it
    // reads "stock Counter/Built/Pad". It lies far from where the truck cases put the farmer: from
    // (14, -4) to (-14, 8.6) is about 30.7 units, so choosing it there cannot be a matter of
    // distance.
    autoplay::OutletView counter = Rack(0, 2);
    counter.name = "Counter/Built/Pad";
    counter.counter = true;
    counter.spot = SpotAt(-14, 8.6f, 0.8f);
    return counter;
}

TEST(PlannerDecide, TakesTheMostPressingThingFirst) {
    using K = Intent::Kind;
    using P = Intent::Purpose;
    const DecideCase cases[] = {
        {"a panel is open: its free choice that gives most",
         [] {
             FarmView v = RunningFarm();
             // Card1 beats Card0 by its larger number, 1 against 0. Card2 has the largest, 2, but
             // is marked as an ad, and a planner made with default settings leaves it alone here.
             v.buttons = {{"Rack/Card0", {200, 900}, "SelectRack", 0, false, false},
                          {"Rack/Card1", {540, 900}, "SelectRack", 1, false, false},
                          {"Rack/Card2", {880, 900}, "SelectRackAd", 2, true, false}};
             return v;
         },
         K::Tap, P::Answer, "tap Rack/Card1"},
        {"a panel with only a way out",
         [] {
             FarmView v = RunningFarm();
             v.buttons = {{"Hud/InAppPanel/Close", {540, 660}, "SetActive", 0, false, true}};
             return v;
         },
         K::Tap, P::Answer, "tap Hud/InAppPanel/Close"},
        {"the gate walks the farmer out: the stick is gone, hands off",
         [] {
             FarmView v = RunningFarm();
             // The cash would pay for the table four times over and there is milk to deliver, yet
             // neither counts. Without the stick no walk can be carried out, so this check has to
             // come before every task that needs one.
             v.steerable = false;
             v.cash = 500;
             v.farmer.products = {ItemType::milkBottle};
             return v;
         },
         K::Wait, P::None, "wait for the stick"},
        {"enough cash for the next zone",
         [] {
             FarmView v = RunningFarm();
             // Exactly the table's price. Having 120 for a zone of 120 is enough; the planner does
             // not ask for a reserve on top.
             v.cash = 120;
             v.farmer.products = {ItemType::milkBottle};
             return v;
         },
         K::Stand, P::Buy, "buy Selling/Table"},
        {"milk in hand and nothing more to fetch",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::milkBottle, ItemType::milkBottle};
             return v;
         },
         K::Stand, P::Stock, "stock Selling/Rack"},
        {"milk in hand, more waiting on the spot, room for it",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::milkBottle};
             // One bottle in hand and four on the spot make five, a full stack, so a single trip
             // takes everything. Delivering the one bottle first would cost a second walk.
             v.pens[0].products = 4;
             return v;
         },
         K::Stand, P::Fetch, "fetch Pens/CowPen1"},
        {"a hired worker carries the milk: the spot is his while it holds no more than a load",
         [] {
             FarmView v = RunningFarm();
             // Three bottles are left to the carrier, and the farmer takes the cash instead. The
             // next case has five and he steps in. The limit lies between the two, and it keeps
             // him from racing his own worker for a few bottles.
             v.pens[0].products = 3;
             v.workers = {{"Sites/ProduceCarrier", ItemType::milkBottle, {}, {}}};
             v.piles = {Pile(6)};
             return v;
         },
         K::Stand, P::Collect, "collect Selling/Rack/CashPile"},
        {"a hired worker carries the milk but it piles up: the farmer helps",
         [] {
             FarmView v = RunningFarm();
             v.pens[0].products = 5;
             v.workers = {{"Sites/ProduceCarrier", ItemType::milkBottle, {}, {}}};
             v.piles = {Pile(6)};
             return v;
         },
         K::Stand, P::Fetch, "fetch Pens/CowPen1"},
        {"milk in hand and a pile of 30 notes: the tall pile before the load",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::milkBottle, ItemType::milkBottle};
             // Thirty notes is the first height that goes before a load; the next case has 29 and
             // the load wins. The pair fixes the limit exactly, so a change to it has to change
             // both.
             v.piles = {Pile(30)};
             return v;
         },
         K::Stand, P::Collect, "collect Selling/Rack/CashPile"},
        {"milk in hand and a pile of 29 notes: the load first",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::milkBottle, ItemType::milkBottle};
             v.piles = {Pile(29)};
             return v;
         },
         K::Stand, P::Stock, "stock Selling/Rack"},
        {"hands full of milk: deliver even with more waiting",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products.assign(5, ItemType::milkBottle);
             v.pens[0].products = 4;
             return v;
         },
         K::Stand, P::Stock, "stock Selling/Rack"},
        {"milk in hand, customers waiting at a counter further off than the rack: they come first",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::milkBottle, ItemType::milkBottle};
             v.outlets.push_back(WaitingCounter());
             return v;
         },
         K::Stand, P::Stock, "stock Counter/Built/Pad"},
        {"a full load for an open truck nearer than the counter's waiting customers: the truck",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(WaitingCounter());
             v.outlets.push_back(Truck());
             v.farmer.position = {14, 0, -4};
             // A full stack of five makes the nearer truck worth more than the waiting customers.
             // The next case keeps the same spot and drops to two bottles, and the customers come
             // first again.
             v.farmer.products.assign(5, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Truck(Clone)"},
        {"two bottles, customers waiting at the counter, the truck nearer: the customers",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(WaitingCounter());
             v.outlets.push_back(Truck());
             v.farmer.position = {14, 0, -4};
             v.farmer.products.assign(2, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Counter/Built/Pad"},
        {"the rack is full: the cash its customers left",
         [] {
             FarmView v = RunningFarm();
             // Six items fill the rack, so the four bottles at the pen have nowhere to go and
             // fetching them would only fill his hands. Collecting the cash also goes ahead of
             // cutting grass for the hungry cow.
             v.outlets[0].items = 6;
             v.pens[0].products = 4;
             v.piles = {Pile(6)};
             return v;
         },
         K::Stand, P::Collect, "collect Selling/Rack/CashPile"},
        {"a full stack of milk and an open truck nearer than the rack: the truck",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(Truck());
             v.farmer.position = {14, 0, -4};
             v.farmer.products.assign(5, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Truck(Clone)"},
        {"two bottles and room on the rack: the rack keeps its customers, though the truck is nearer",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(Truck());
             v.farmer.position = {14, 0, -4};
             v.farmer.products.assign(2, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Selling/Rack"},
        {"loading the truck: the stack goes into it, all of it",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(Truck(3));
             v.farmer.position = {18.0f, 0, -6};  // his body in its volume, his centre just outside it
             // Two bottles went to the rack when he stood at (14, -4). Here he is already at the
             // truck, and finishing the load there must win, or he would walk off halfway through
             // it.
             v.farmer.products.assign(2, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Truck(Clone)"},
        {"a truck driving in or out takes nothing",
         [] {
             FarmView v = RunningFarm();
             v.outlets.push_back(Truck(6));
             // Position and load are the same as in the case where the full stack goes to the open
             // truck. Only the truck's state differs, so it alone sends him back to the rack.
             v.farmer.position = {14, 0, -4};
             v.farmer.products.assign(5, ItemType::milkBottle);
             return v;
         },
         K::Stand, P::Stock, "stock Selling/Rack"},
        {"the rack is full and a full load waits: fetch it for the truck",
         [] {
             FarmView v = RunningFarm();
             v.outlets[0].items = 6;
             v.outlets.push_back(Truck());
             v.pens[0].products = 5;
             return v;
         },
         K::Stand, P::Fetch, "fetch Pens/CowPen1"},
        {"the rack is full and one bottle waits: no trip to the truck for it",
         [] {
             FarmView v = RunningFarm();
             v.outlets[0].items = 6;
             v.outlets.push_back(Truck());
             v.pens[0].products = 1;
             return v;
         },
         K::Walk, P::Gather, "cut Carry/GrassField"},
        {"the rack is full and the maker holds no more than the two waiting: fetch them for the truck",
         [] {
             FarmView v = RunningFarm();
             v.outlets[0].items = 6;
             v.outlets.push_back(Truck());
             v.pens[0].products = 2;
             // The pen can hold two bottles and both are there, so waiting would not bring a
             // bigger load. The smallest load worth a trip therefore has to shrink with the
             // maker's capacity; a fixed minimum above two would leave this pen full for good.
             v.pens[0].productCapacity = 2;
             return v;
         },
         K::Stand, P::Fetch, "fetch Pens/CowPen1"},
        {"a hungry cow and a standing field",
         [] {
             FarmView v = RunningFarm();
             return v;
         },
         K::Walk, P::Gather, "cut Carry/GrassField"},
        {"a bundle lies cut: pick it up before cutting more",
         [] {
             FarmView v = RunningFarm();
             // The first number is the item's id and becomes the key "item 7". Loose bundles are
             // tracked one by one, unlike a field, which is one task under its name.
             v.looseBundles = {autoplay_test::Item(7, 3, -12, ItemType::grass)};
             return v;
         },
         K::Walk, P::Gather, "item 7"},
        {"a full bundle stack for a trough with room",
         [] {
             FarmView v = RunningFarm();
             v.farmer.bundles.assign(5, ItemType::grass);
             return v;
         },
         K::Stand, P::Feed, "feed Pens/CowPen1"},
        {"bundles in hand, the field bare",
         [] {
             FarmView v = RunningFarm();
             // With no patches left there is nothing to fill up the stack with, so a single bundle
             // is worth carrying to the trough. While the field stood, he would gather more first.
             v.fields[0].patches.clear();
             v.farmer.bundles = {ItemType::grass};
             return v;
         },
         K::Stand, P::Feed, "feed Pens/CowPen1"},
        {"a hungry pond and bags on its feeder's pile: onto the feeder's pad",
         [] {
             FarmView v = RunningFarm();
             v.pens = {Pond()};
             v.feeders = {Feeder(4)};
             return v;
         },
         K::Stand, P::Gather, "gather Pens/FishPond/Feeder"},
        {"the cow's trough and the pond's equally empty: the pond's food lies ready, the cow's is to cut",
         [] {
             FarmView v = RunningFarm();
             // Both troughs are equally empty, so hunger cannot decide. The tie goes to the food
             // that can be picked up at once, which keeps him from cutting grass while bags lie
             // ready.
             v.pens = {Pen(), Pond()};
             v.feeders = {Feeder(4)};
             return v;
         },
         K::Stand, P::Gather, "gather Pens/FishPond/Feeder"},
        {"fish food on his back and the pile empty: to the pond's trough",
         [] {
             FarmView v = RunningFarm();
             v.pens = {Pond()};
             v.feeders = {Feeder(0)};
             v.farmer.bundles.assign(2, ItemType::fishFood);
             return v;
         },
         K::Stand, P::Feed, "feed Pens/FishPond"},
        {"a hired worker carries the fish food: the feeder's pile is his while it holds no more than a load",
         [] {
             FarmView v = RunningFarm();
             v.pens = {Pond()};
             v.feeders = {Feeder(3)};
             v.workers = {{"Sites/FishFoodFeeder", ItemType::fishFood, {}, {}}};
             return v;
         },
         K::Wait, P::None, "wait"},
        {"a hired worker carries the fish food but it piles up: the farmer helps",
         [] {
             FarmView v = RunningFarm();
             v.pens = {Pond()};
             v.feeders = {Feeder(5)};
             v.workers = {{"Sites/FishFoodFeeder", ItemType::fishFood, {}, {}}};
             return v;
         },
         K::Stand, P::Gather, "gather Pens/FishPond/Feeder"},
        {"the cow is hungry, not the pond: the feeder's bags are not hers",
         [] {
             FarmView v = RunningFarm();
             // The pond's trough is at 18 and full, so the four bags on the feeder's pile have no
             // taker. The food has to match what the hungry pen eats; ready bags must not draw him
             // away from the grass.
             v.pens.push_back(Pond(18));
             v.feeders = {Feeder(4)};
             return v;
         },
         K::Walk, P::Gather, "cut Carry/GrassField"},
        {"eggs on a milk farm: nothing takes them, nothing will",
         [] {
             FarmView v = RunningFarm();
             v.farmer.products = {ItemType::egg};
             // The egg is thrown away at once because no outlet on this farm takes eggs and no
             // zone on sale would. Milk facing a full rack is another matter: it can still be
             // sold, so it is kept for a time first.
             v.bin = SpotAt(16, -2, 1.5f);
             return v;
         },
         K::Stand, P::Bin, "bin"},
        {"the trough is full and nothing else waits",
         [] {
             FarmView v = RunningFarm();
             v.pens[0].food = 18;
             return v;
         },
         K::Wait, P::None, "wait"},
        {"waiting inside a zone would pay into it",
         [] {
             FarmView v = RunningFarm();
             v.pens[0].food = 18;
             // He stands at the centre of the table's zone with nothing else to do. Waiting there
             // would trickle cash into the zone, so an idle farmer must first walk clear of it;
             // the purpose stays None because the step serves no task.
             v.farmer.position = v.zones[3].spot.centre;
             return v;
         },
         K::Walk, P::None, "step out Selling/Table"},
    };
    for (const DecideCase& c : cases) {
        // A new planner for each case: it remembers tasks between decisions, and one shared by all
        // cases would let an earlier situation colour a later one.
        Planner planner;
        FarmView view = c.make();
        Intent intent = planner.Decide(view);
        EXPECT_EQ(intent.kind, c.kind) << c.situation << " (" << intent.doing << ")";
        EXPECT_EQ(intent.purpose, c.purpose) << c.situation << " (" << intent.doing << ")";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: 0 on a match, npos otherwise. A case that expects "wait" therefore also
        // accepts longer keys such as "wait for the stick".
        EXPECT_EQ(intent.key.rfind(c.key, 0), 0u) << c.situation << ": " << intent.key;
    }
}

TEST(PlannerDecide, WaitsForTheFarmAndSaysWhatItSavesFor) {
    Planner planner;
    // An empty view, not even the basic farm: the planner must cope with having no zones, pens or
    // outlets and simply wait.
    FarmView loading;
    EXPECT_EQ(planner.Decide(loading).kind, Intent::Kind::Wait);

    FarmView view = RunningFarm();
    view.pens[0].food = 18;
    // Twenty short of the table, with the trough full so that no other task hides the saving. The
    // text then names the full price, 120, and not the 20 still missing.
    view.cash = 100;
    Intent intent = planner.Decide(view);
    EXPECT_EQ(intent.kind, Intent::Kind::Wait);
    EXPECT_EQ(intent.doing, "save for Selling/Table (120)");
}

// ---------------------------------------------------------------- over time

TEST(PlannerOverTime, KeepsPayingWhileTheTransferRuns) {
    Planner planner;
    FarmView view = RunningFarm();
    view.cash = 130;
    ASSERT_EQ(planner.Decide(view).purpose, Intent::Purpose::Buy);
    // Inside and paying: the balance falls below the price, the zone is not bought yet.
    view.farmer.position = view.zones[3].spot.centre;
    // Cash and the remaining price fall together at 60 a second: at 0.5 s they stand at 100 and
    // 90, and near 1.9 s at about 16 and 6. Every step must still answer Buy, because leaving the
    // zone in between would break off the payment.
    for (double t = 0.1; t < 2.0; t += 0.1) {
        view.time = t;
        view.cash = 130 - static_cast<int>(60 * t);
        view.zones[3].price = 120 - static_cast<int>(60 * t);
        EXPECT_EQ(planner.Decide(view).purpose, Intent::Purpose::Buy) << "at " << t;
    }
    // The unlocked mark ends the purchase. If the planner held on to the task by its own memory
    // alone, he would go on standing in a zone that is already his.
    view.zones[3].unlocked = true;
    view.time = 2.1;
    EXPECT_NE(planner.Decide(view).purpose, Intent::Purpose::Buy);
}

TEST(PlannerOverTime, StepsOutOfASpotWhereNothingMovesAndComesBack) {
    Planner planner;
    FarmView view = RunningFarm();
    view.pens[0].products = 3;
    view.farmer.position = view.pens[0].spot.centre;  // standing in the spot, pulling nothing
    Intent intent;
    // Eleven decisions from 0 to about 1.0 s while neither the pile nor his hands change. The loop
    // leaves the time near 1.1, so the decision after it falls at about 1.2 s: the patience for a
    // dead spot runs out between 1.0 and 1.2 s.
    for (view.time = 0; view.time < 1.05; view.time += 0.1) intent = planner.Decide(view);
    EXPECT_EQ(intent.purpose, Intent::Purpose::Fetch);
    view.time += 0.1;
    intent = planner.Decide(view);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk) << intent.doing;
    EXPECT_FALSE(view.pens[0].spot.Contains(intent.target, -0.5f)) << "steps well out of the spot";
    // Still inside: it keeps walking out; once out, it goes back in for a fresh start.
    view.time += 0.1;
    EXPECT_EQ(planner.Decide(view).kind, Intent::Kind::Walk);
    // Placing him on the target completes the step out. The same fetch must come back right away,
    // so stepping out restarts a task and does not put it aside.
    view.farmer.position = intent.target;
    view.time += 0.1;
    intent = planner.Decide(view);
    EXPECT_EQ(intent.kind, Intent::Kind::Stand);
    EXPECT_EQ(intent.purpose, Intent::Purpose::Fetch);
}

TEST(PlannerOverTime, LeavesAnItemThatDoesNotComeUpForAWhile) {
    Planner planner;
    FarmView view = RunningFarm();
    view.looseBundles = {autoplay_test::Item(1, 0, 0, ItemType::grass), autoplay_test::Item(2, 4, 0, ItemType::grass)};
    // He stands on the first bundle: it came to lie under him and needs a fresh touch.
    for (view.time = 0; view.time < 0.55; view.time += 0.1) EXPECT_EQ(planner.Decide(view).key, "item 1") << view.time;
    // The first bundle was still wanted at 0.5 s and is dropped by 0.7 s. Without such a limit he
    // would stand on a bundle that does not come up while another lies 4 units away.
    view.time = 0.7;
    EXPECT_EQ(planner.Decide(view).key, "item 2");
    view.time = 5;
    // The point (2, 3) is off the first bundle and about 3.6 units from either one, so nearness
    // favours neither. Item 1 can be chosen only if its time of being left alone has passed.
    view.farmer.position = {2, 0, 3};
    EXPECT_EQ(planner.Decide(view).key, "item 1") << "tried again later";
}

TEST(PlannerOverTime, ThrowsAwayProductsThatKeepTheCutterAwayTooLong) {
    Planner planner;
    FarmView view = RunningFarm();
    view.outlets[0].items = 6;  // full: the milk in hand cannot go anywhere for now
    view.farmer.products = {ItemType::milkBottle};
    view.bin = SpotAt(16, -2, 1.5f);
    // This first decision starts the clock on the milk in his hands. At 15 s he still keeps it and
    // at 21 s it goes to the bin, so the limit lies between those times; the hungry cow is what
    // makes holding it longer too costly.
    view.time = 0;
    EXPECT_NE(planner.Decide(view).purpose, Intent::Purpose::Bin);
    view.time = 15;
    EXPECT_NE(planner.Decide(view).purpose, Intent::Purpose::Bin);
    view.time = 21;
    EXPECT_EQ(planner.Decide(view).purpose, Intent::Purpose::Bin);
}

// Farm 2's loom: wool goes onto its input, its cloth onto a truck; the sheep's wool waits far
// west, the loom's table beside its input.
FarmView WoolAndClothInHand() {
    // Two products in hand with two different outlets, and a maker for each. There are no zones,
    // fields or piles in the view, so nothing but the choice between wool and cloth can move the
    // decision.
    FarmView v = Farm();
    autoplay::OutletView input = Rack(4, 6);
    input.name = "Sites/ClothFactory/Machine/Input";
    input.accepts = ItemType::whoolBall;
    input.spot = SpotAt(0, 5);
    autoplay::OutletView truck = Truck();
    truck.name = "ClothTruck(Clone)";
    truck.accepts = ItemType::cloth;
    truck.spot = SpotAt(10, 0);
    v.outlets = {input, truck};
    autoplay::PenView sheep = Pen("Pens/SheepPen1", 0, 5);
    sheep.yields = ItemType::whoolBall;
    sheep.spot = SpotAt(-10, 5);
    autoplay::PenView loom = Pen("Sites/ClothFactory", 0, 3);
    // The loom is a pen that is not fed through a trough: its wool goes in by way of the input
    // outlet. Clearing what it eats and its food capacity keeps the planner from looking for a
    // feeding task there.
    loom.eats = {};
    loom.foodCapacity = 0;
    loom.yields = ItemType::cloth;
    loom.spot = SpotAt(0, 8);
    loom.productCapacity = 3;
    v.pens = {sheep, loom};
    v.farmer.products = {ItemType::whoolBall, ItemType::cloth};
    return v;
}

TEST(PlannerOverTime, KeepsToTheOutletItFetchesForAsItWalks) {
    Planner planner;
    FarmView view = WoolAndClothInHand();
    // He is 1 unit from the truck and about 10.3 from the loom's input, so cloth is served first.
    // More cloth fits in his hands, which is why the task is to fetch at the loom and not yet to
    // stock.
    view.farmer.position = {9, 0, 0};  // by the truck: its cloth first
    EXPECT_EQ(planner.Decide(view).key, "fetch Sites/ClothFactory");
    // On the way to the loom's table he passes its input, now the nearer outlet: he goes on.
    view.farmer.position = {0, 0, 6};
    for (view.time = 0.1; view.time < 1; view.time += 0.1)
        EXPECT_EQ(planner.Decide(view).key, "fetch Sites/ClothFactory") << "at " << view.time;
    // The cloth is in the truck: the wool's outlet is the one now.
    view.farmer.products = {ItemType::whoolBall};
    EXPECT_EQ(planner.Decide(view).key, "fetch Pens/SheepPen1");
}

TEST(PlannerOverTime, FeedsATroughAllItTakesBeforeGatheringMore) {
    Planner planner;
    FarmView view = RunningFarm();  // the cow pen's trough: 10 of 18
    view.farmer.bundles.assign(5, ItemType::grass);
    ASSERT_EQ(planner.Decide(view).key, "feed Pens/CowPen1") << "a full stack goes to the trough";
    view.farmer.position = view.pens[0].trough.centre;
    // One bundle down made room on his back, and the grass field is ready: he feeds on.
    for (int left = 4; left > 0; --left) {
        // Each round moves one bundle from his back into the trough, so the food goes from 10 to
        // 14 while his load goes from five to one. The trough has room throughout, and a switch to
        // cutting would leave him going to and fro with part loads.
        view.time += 0.1;
        view.farmer.bundles.pop_back();
        view.pens[0].food += 1;
        EXPECT_EQ(planner.Decide(view).key, "feed Pens/CowPen1") << left << " bundles left";
    }
    view.time += 0.1;
    // The food stays at 14 of 18, so the cow is still hungry. It is the empty back, not a full
    // trough, that ends the feeding and sends him to the field.
    view.farmer.bundles.clear();
    EXPECT_EQ(planner.Decide(view).key, "cut Carry/GrassField") << "nothing left for the trough";
}

TEST(PlannerOverTime, LeavesATaskThePilotCannotReach) {
    Planner planner;
    FarmView view = RunningFarm();
    Intent cut = planner.Decide(view);
    ASSERT_EQ(cut.key, "cut Carry/GrassField");
    // The key is handed back exactly as Decide returned it, along with the time of giving up. The
    // task is shut out at 1 s and open again at 25 s, so a blocked way costs a pause and not the
    // task for the rest of the game.
    planner.GiveUp(cut.key, 0);
    view.time = 1;
    EXPECT_NE(planner.Decide(view).key, cut.key);
    view.time = 25;
    EXPECT_EQ(planner.Decide(view).key, cut.key);
}

}  // namespace

namespace {

FarmView RackPanel() {
    FarmView v = RunningFarm();
    v.buttons = {{"Rack/Card0", {200, 900}, "SelectRack", 0, false, false},
                 {"Rack/Card1", {540, 900}, "SelectRack", 1, false, false},
                 {"Rack/Card2", {880, 900}, "SelectRackAd", 2, true, false}};
    return v;
}

}  // namespace

// Rewarded offers: the share decides per panel (the same panel keeps its draw while it is open),
// and while a full-screen ad is up the bot only watches.
TEST(PlannerDecide, TakesTheSeededShareOfRewardedOffersAndWatchesTheAd) {
    struct Case {
        uint32_t percent;
        // Bounds on how often the ad card is taken. At 0 and 100 percent they are exact. At 50
        // percent about 100 of 200 are expected with a spread of about 7, so 70 to 130 leaves wide
        // room for another seed.
        int takenMin, takenMax;  // of 200 panels
    };
    for (const Case& c : {Case{0, 0, 0}, Case{100, 200, 200}, Case{50, 70, 130}}) {
        // One planner serves all 200 panels so that its random sequence moves on from panel to
        // panel. Made anew inside the loop with the same seed, it would repeat the first draw 200
        // times.
        Planner planner(7, c.percent);
        int taken = 0;
        for (int panel = 0; panel < 200; ++panel) {
            FarmView open = RackPanel();
            Intent first = planner.Decide(open);
            // Decide runs every frame while a panel is open. A new draw each time would make a
            // refusal temporary: at 50 percent, two frames would already take the offer in three
            // cases out of four.
            EXPECT_EQ(planner.Decide(open).key, first.key) << "one draw per panel";
            taken += first.key == "tap Rack/Card2";
            EXPECT_TRUE(first.key == "tap Rack/Card2" || first.key == "tap Rack/Card1") << first.key;
            // A view without buttons is how the planner learns that the panel has closed. Without
            // it the 200 rounds would look like one long panel with a single draw, and the count
            // would be 0 or 200.
            planner.Decide(RunningFarm());  // the panel closes
        }
        EXPECT_GE(taken, c.takenMin) << c.percent << "%";
        EXPECT_LE(taken, c.takenMax) << c.percent << "%";
    }
    Planner planner(7, 100);
    FarmView watching = RackPanel();
    // The rack's buttons are still in the view and the share is 100 percent, so a tap would be
    // certain otherwise. A named ad has to hold back the panel's answer as well.
    watching.ad = "Rewarded test ad";
    Intent intent = planner.Decide(watching);
    EXPECT_EQ(intent.kind, Intent::Kind::Wait) << intent.doing;
    EXPECT_EQ(intent.doing, "watch the Rewarded test ad");
}

// ---------------------------------------------------------------- rewards

namespace rewards {

// The key of a tap is built from the full path, so the short name given here shows up as "tap
// Hud/Rewards/PlayerBoost". A running offer is not to be taken even when it is marked free.
autoplay::OfferView Offer(const char* name, bool free, bool running = false) {
    return {std::string("Hud/Rewards/") + name, {130, 1410}, free, running};
}

}  // namespace rewards

// The free first use of an offer and the free cash once ready are tapped at once; an ad-marked or
// running offer and a counting free-cash button are left alone; a gift is walked to, then claimed
// by a finger lifted on it.
TEST(PlannerRewards, TakesWhatIsFreeAndWalksToAGift) {
    struct Case {
        const char* what;
        std::function<void(FarmView&)> set;
        Intent::Kind kind;
        // Null means the case is about what must not happen: the test then asks only that the
        // purpose is not Reward, and the kind is not compared. What he does instead is left open.
        const char* key;
    };
    const Case cases[] = {
        {"a free offer", [](FarmView& v) { v.offers = {rewards::Offer("PlayerBoost", true)}; }, Intent::Kind::Tap,
         "tap Hud/Rewards/PlayerBoost"},
        {"an ad-marked and a running offer",
         [](FarmView& v) { v.offers = {rewards::Offer("PlayerBoost", false), rewards::Offer("PlayerStack2X", true, true)}; },
         Intent::Kind::Walk, nullptr},
        {"the free cash, ready", [](FarmView& v) { v.dailyCash = autoplay::DailyCashView{{900, 1460}, true}; },
         Intent::Kind::Tap, "tap free cash"},
        {"the free cash, counting down", [](FarmView& v) { v.dailyCash = autoplay::DailyCashView{{900, 1460}, false}; },
         Intent::Kind::Walk, nullptr},
        {"a gift away from the farmer", [](FarmView& v) { v.gift = autoplay::GiftView{SpotAt(-3, -4), 200}; },
         Intent::Kind::Stand, "gift"},
        {"a gift under the farmer",
         [](FarmView& v) {
             v.gift = autoplay::GiftView{SpotAt(-3, -4), 200};
             // He stands on the gift's centre, and the same gift that was a place to walk to turns
             // into a tap. Reaching the spot does not claim it; the finger does.
             v.farmer.position = {-3, 0, -4};
         },
         Intent::Kind::Tap, "claim gift"},
    };
    for (const Case& c : cases) {
        FarmView view = Farm();
        // The zone and the small pile give him ordinary work, so a reward has to win against
        // something, and the cases without one have something else to turn to.
        view.zones = {GrassZone()};
        view.piles = {Pile(4)};
        c.set(view);
        Planner planner;
        Intent intent = planner.Decide(view);
        if (c.key) {
            EXPECT_EQ(intent.kind, c.kind) << c.what;
            EXPECT_EQ(intent.key, c.key) << c.what;
        } else {
            EXPECT_NE(intent.purpose, Intent::Purpose::Reward) << c.what << ": " << intent.doing;
        }
    }
}

// The end-of-day panel over the upgrade panel is answered first: its buttons cover the rows.
TEST(PlannerRewards, APanelOverTheUpgradePanelComesFirst) {
    FarmView view = Farm();
    view.upgradePanel = autoplay::UpgradePanelView{{{"Hud/UpgradeCanvas/Panel/FarmerPage/Speed", 1, 150, false, {820, 1180}}}, {540, 540}};
    // Continue is free and Triple costs an ad, so a planner with default settings takes Continue.
    // The upgrade row stays in the view to show that a panel's buttons are looked at before the
    // rows beneath.
    view.buttons = {{"Hud/DayComplete/Continue", {540, 800}, "OnContinue", 0, false, false, false, ""},
                    {"Hud/DayComplete/Triple", {540, 1040}, "ShowAd", 0, true, false, false, ""}};
    Intent intent = Planner().Decide(view);
    EXPECT_EQ(intent.key, "tap Hud/DayComplete/Continue");
}

// The shop stays open after paying for its ad: once the ad was watched the bot closes it instead of
// watching ad after ad.
TEST(PlannerRewards, APanelStillOpenAfterItsAdIsClosed) {
    FarmView view = Farm();
    view.buttons = {{"Hud/InAppPanel/CashOffer", {540, 1020}, "BuyCashAd", 1000, true, false, false, ""},
                    {"Hud/InAppPanel/Close", {540, 660}, "SetActive", 0, false, true, false, ""}};
    // A share of 100 percent makes the first tap on the ad certain. It would also make every later
    // draw say yes, so the closing tap at the end can come only from remembering the ad.
    Planner planner(1, 100);
    EXPECT_EQ(planner.Decide(view).key, "tap Hud/InAppPanel/CashOffer");
    FarmView watching = view;
    watching.ad = "Rewarded test ad";
    // This decision is not just a check: seeing the ad up is how the planner learns that the offer
    // was used. The same view as before then gets a different answer, Close in place of CashOffer.
    EXPECT_EQ(planner.Decide(watching).kind, Intent::Kind::Wait);
    EXPECT_EQ(planner.Decide(view).key, "tap Hud/InAppPanel/Close");
}
