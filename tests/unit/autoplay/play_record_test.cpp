// What the record makes of the looks it is shown: purchases with their time and price, the ledger
// of the balance by where money came from and went, what left the farmer's hands and where to, the stretches
// without income with what the bot was doing, and a report that depends on nothing but the game.
#include "app/autoplay/play_record.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/autoplay/farm_builder.h"

namespace {

using namespace autoplay_test;
using autoplay::FarmView;
using autoplay::Intent;
using autoplay::PlayRecord;

Intent Doing(const std::string& what) {
    Intent intent;
    intent.doing = what;
    return intent;
}

// Looks every tenth of a second from `from` to `to`, as `change` sets the farm at each time.
template <class Change> void Play(PlayRecord& record, FarmView& view, double from, double to, const Intent& doing, Change change) {
    for (double t = from; t < to - 1e-9; t += 0.1) {
        view.time = t;
        change(view, t);
        record.Observe(view, doing, 1000);
    }
}
void Play(PlayRecord& record, FarmView& view, double from, double to, const Intent& doing) {
    Play(record, view, from, to, doing, [](FarmView&, double) {});
}

TEST(PlayRecordZones, NotesEachPurchaseOnceWithItsTimeAndPriceAndWhatWasOwnedBefore) {
    PlayRecord record;
    FarmView view = Farm();
    autoplay::ZoneView adPen = PenZone("Pens/CowPen2", 0);
    adPen.ad = true;
    adPen.fullPrice = 150;
    view.zones = {Bought(RackZone()), GrassZone(), adPen};
    Play(record, view, 0, 10, Doing("save"), [](FarmView& v, double t) {
        if (t >= 4.95) v.zones[1].unlocked = true;
        if (t >= 7.95) v.zones[2].unlocked = true;
    });
    ASSERT_EQ(record.bought().size(), 2u);
    EXPECT_EQ(record.bought()[0].name, "Carry/GrassField");
    EXPECT_EQ(record.bought()[0].station, "field");
    EXPECT_EQ(record.bought()[0].price, 200);
    EXPECT_DOUBLE_EQ(record.bought()[0].boughtAt, 5);
    EXPECT_EQ(record.bought()[1].price, 0) << "an ad's zone costs no cash";
    EXPECT_TRUE(record.bought()[1].ad);
    engine::Json report = record.Report({});
    EXPECT_EQ(report["ownedAtStart"], engine::Json::array({"Selling/Rack"}));
    EXPECT_EQ(report["end"]["zonesBought"], 2);
}

// Through the gate: the crossing with the gate's time, farm 1's zones apart from farm 0's though
// they bear the same names, and a bought zone that shows itself unbought for the first frames of
// a farm is what the farm came with, not a purchase.
TEST(PlayRecordZones, NotesTheGateCrossingAndKeepsEachFarmsZonesApart) {
    PlayRecord record;
    FarmView view = Farm();
    view.zones = {Bought(RackZone()), GateZone()};
    view.farmer.products = {ItemType::milkBottle};
    Play(record, view, 0, 5, Doing("buy Gate"), [](FarmView& v, double t) {
        if (t >= 2.95) v.zones[1].unlocked = true;
    });
    Play(record, view, 5, 10, Doing("wait for the stick"), [](FarmView& v, double t) {
        if (t < 6.95) return;
        v.farm = 1;
        v.farmer.products.clear();
        v.zones = {RackZone(), GateZone(2500)};
        if (t >= 8.95) v.zones[0].unlocked = true;
    });
    Play(record, view, 10, 15, Doing("play"), [](FarmView& v, double t) {
        if (t < 12.95) return;
        v.farm = 0;
        v.zones = {RackZone(), GateZone()};  // unbought for a look, as the zones settle
        if (t >= 13.05) v.zones = {Bought(RackZone()), Bought(GateZone())};
    });
    ASSERT_EQ(record.bought().size(), 2u);
    EXPECT_EQ(record.bought()[0].station, "gate");
    EXPECT_EQ(record.bought()[0].price, 2000);
    EXPECT_DOUBLE_EQ(record.bought()[0].boughtAt, 3);
    EXPECT_EQ(record.bought()[1].farm, 1);
    EXPECT_EQ(record.bought()[1].name, "Selling/Rack");
    ASSERT_EQ(record.crossings().size(), 2u);
    EXPECT_EQ(record.crossings()[0].from, 0);
    EXPECT_EQ(record.crossings()[0].to, 1);
    EXPECT_DOUBLE_EQ(record.crossings()[0].gateBoughtAt, 3);
    EXPECT_DOUBLE_EQ(record.crossings()[0].arrivedAt, 7);
    EXPECT_EQ(record.crossings()[1].gateBoughtAt, -1) << "no gate was bought on farm 1";
    EXPECT_EQ(record.delivered(), 0) << "what he carried stayed behind";
    engine::Json report = record.Report({});
    EXPECT_EQ(report["crossings"][0], engine::Json({{"from", 0}, {"to", 1}, {"gateBoughtAt", 3.0}, {"arrivedAt", 7.0}}));
    EXPECT_FALSE(report["crossings"][1].contains("gateBoughtAt"));
    EXPECT_EQ(report["zones"][1]["farm"], 1);
    EXPECT_EQ(report["ownedAtStart"], engine::Json::array({"Selling/Rack"}));
}

TEST(PlayRecordFlows, CountsWhatLeavesTheHandsByWhereItWent) {
    PlayRecord record;
    FarmView view = Farm();
    view.bin = SpotAt(16, -2, 1.5f);
    view.farmer.products = {ItemType::milkBottle, ItemType::milkBottle, ItemType::egg};
    view.farmer.bundles = {ItemType::grass, ItemType::grass};
    record.Observe(view, Doing("start"), 1000);

    view.time = 1;  // at the rack: two bottles delivered; at the trough: a bundle fed
    view.farmer.products = {ItemType::egg};
    view.farmer.bundles = {ItemType::grass};
    record.Observe(view, Doing("stock"), 1000);
    view.time = 2;  // in the bin: the egg thrown away
    view.farmer.position = view.bin->centre;
    view.farmer.products.clear();
    record.Observe(view, Doing("bin"), 1000);

    engine::Json report = record.Report({});
    EXPECT_EQ(report["delivered"], (engine::Json{{"milkBottle", 2}}));
    EXPECT_EQ(report["binned"], (engine::Json{{"egg", 1}}));
    EXPECT_EQ(report["fed"], (engine::Json{{"grass", 1}}));
}

TEST(PlayRecordFlows, CountsEachWorkersDeliveriesApartFromTheFarmers) {
    PlayRecord record;
    FarmView view = Farm();
    view.farmer.products = {ItemType::milkBottle};
    record.Observe(view, Doing("start"), 1000);

    view.time = 5;  // a carrier is hired and comes with milk; a feeder with grass
    view.workers = {{"Sites/ProduceCarrier", ItemType::milkBottle, {}, {ItemType::milkBottle, ItemType::milkBottle}},
                    {"Sites/GrassFeeder", ItemType::grass, {ItemType::grass, ItemType::grass, ItemType::grass}, {}}};
    record.Observe(view, Doing("wait"), 1000);
    view.time = 6;  // the carrier stocks the rack, the feeder feeds a trough, the farmer stocks too
    view.workers[0].products.clear();
    view.workers[1].bundles = {ItemType::grass};
    view.farmer.products.clear();
    record.Observe(view, Doing("stock"), 1000);

    engine::Json report = record.Report({});
    EXPECT_EQ(report["delivered"], (engine::Json{{"milkBottle", 1}})) << "the farmer's own";
    EXPECT_EQ(report["end"]["deliveredByWorkers"], 2);
    ASSERT_EQ(report["workers"].size(), 2u);
    EXPECT_EQ(report["workers"][0]["name"], "Sites/ProduceCarrier");
    EXPECT_EQ(report["workers"][0]["hiredAt"], 5);
    EXPECT_EQ(report["workers"][0]["delivered"], (engine::Json{{"milkBottle", 2}}));
    EXPECT_EQ(report["workers"][1]["fed"], (engine::Json{{"grass", 2}}));
    EXPECT_EQ(report["workers"][1]["delivered"], engine::Json::object());
}

// Notes paid into a pile and collected between two looks were lost when income was read from the
// piles shrinking; the economy's notices see every note, and the ledger adds up to the cash.
TEST(PlayRecordLedger, SumsEveryChangeOfTheBalanceByFlowFromTheFirstLookOn) {
    PlayRecord record;
    FarmView view = Farm();
    view.cash = 40;
    record.NoteCashMove(CashFlow::customers, 5);  // before the first look: in the opening cash
    record.Observe(view, Doing("start"), 1000);
    for (int note = 0; note < 100; ++note) record.NoteCashMove(CashFlow::startCash, 5);
    for (int note = 0; note < 7; ++note) record.NoteCashMove(CashFlow::customers, 5);
    for (int note = 0; note < 3; ++note) record.NoteCashMove(CashFlow::trucks, 5);
    record.NoteCashMove(CashFlow::zones, -200);
    record.NoteCashMove(CashFlow::zones, -60);
    record.NoteCashMove(CashFlow::other, 12);
    record.NoteCashMove(CashFlow::other, -2);
    view.time = 1;
    view.cash = 40 + 500 + 35 + 15 - 260 + 10;
    record.Observe(view, Doing("collect"), 1000);

    engine::Json end = record.Report({})["end"];
    EXPECT_EQ(end["openingCash"], 40);
    EXPECT_EQ(end["earned"], (engine::Json{{"other", 12}, {"startCash", 500}, {"customers", 35}, {"trucks", 15}}));
    EXPECT_EQ(end["spent"], (engine::Json{{"other", 2}, {"zones", 260}}));
    EXPECT_EQ(record.earnedFromCustomers(), 35);
    EXPECT_EQ(record.earnedFromTrucks(), 15);
    EXPECT_EQ(record.openingCash() + record.earned() - record.spent(), record.cash());
}

TEST(PlayRecordStalls, NotesEveryMinuteWithoutIncomeWithWhatTheBotWasDoing) {
    PlayRecord record;
    FarmView view = Farm();
    view.cash = 100;
    Play(record, view, 0, 30, Doing("cut Carry/GrassField"));
    Play(record, view, 30, 90, Doing("save for Selling/Table (120)"));
    view.cash = 115;  // income: the stretch from 0 to 90 was a stall
    Play(record, view, 90, 120, Doing("collect cash"), [](FarmView& v, double t) { v.cash = 115 + static_cast<int>(t - 90); });
    Play(record, view, 120, 150, Doing("feed Pens/CowPen1"));  // 30 s without income: no stall
    view.cash = 200;
    Play(record, view, 150, 160, Doing("stock"));
    Play(record, view, 160, 240, Doing("nothing to do"));  // still running at the end
    record.Finish(240);

    ASSERT_EQ(record.stalls().size(), 2u);
    const PlayRecord::Stall& first = record.stalls()[0];
    EXPECT_DOUBLE_EQ(first.from, 0);
    EXPECT_DOUBLE_EQ(first.to, 90);
    ASSERT_GE(first.doing.size(), 2u);
    EXPECT_EQ(first.doing[0].first, "save for Selling/Table (120)") << "the longest first";
    EXPECT_NEAR(first.doing[0].second, 60, 0.2);
    EXPECT_EQ(first.doing[1].first, "cut Carry/GrassField");
    EXPECT_NEAR(first.doing[1].second, 30, 0.2);
    EXPECT_NEAR(record.stalls()[1].from, 150, 0.2);
    EXPECT_DOUBLE_EQ(record.stalls()[1].to, 240);
    EXPECT_EQ(record.stalls()[1].doing.front().first, "nothing to do");
}

TEST(PlayRecordReport, DependsOnlyOnWhatWasSeenInGameTime) {
    auto record = [](double start) {
        PlayRecord r;
        FarmView view = Farm();
        view.zones = {GrassZone()};
        Play(r, view, start, start + 125, Doing("wait"), [](FarmView& v, double t) {
            v.cash = static_cast<int>(t) / 7 * 5;
            v.zones[0].unlocked = t > 50;
        });
        return r.Report({{"farm", 0}, {"seed", 3}}).dump(1);
    };
    std::string first = record(0);
    EXPECT_EQ(first, record(0));
    engine::Json report = engine::Json::parse(first);
    EXPECT_EQ(report["farm"], 0);
    EXPECT_EQ(report["seed"], 3);
    EXPECT_EQ(report["cash"].size(), 13u) << "a sample every 10 game seconds";
    EXPECT_EQ(report["objects"].size(), 3u) << "a sample every game minute";
    EXPECT_EQ(first.find("wall"), std::string::npos);
}

TEST(PlayRecordText, ShowsCashAsTheHudDoesAndTimeAsAClock) {
    const std::pair<long long, const char*> grouped[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [value, text] : grouped) EXPECT_EQ(autoplay::Grouped(value), text);
    const std::pair<double, const char*> clocks[] = {{0, "0:00"}, {59.99, "0:59"}, {60, "1:00"}, {305, "5:05"}, {7200, "120:00"}};
    for (const auto& [seconds, text] : clocks) EXPECT_EQ(autoplay::Clock(seconds), text);

    PlayRecord record;
    FarmView view = Farm();
    view.cash = 1230;
    view.zones = {Bought(RackZone())};
    record.Observe(view, Doing("wait"), 1);
    EXPECT_EQ(record.ProgressLine(300), "5:00  cash 1,230  zones bought 0  upgrades 0  delivered 0");
}

}  // namespace

// An offer counts as used once the screen shows the bot's tap took it, the free cash once its
// countdown shows again; a gift's panel closing after an ad's reward is a gift collected, without
// one a gift declined; each day-complete panel is a working day ended.
TEST(PlayRecordRewards, CountsWhatTheScreenShowsTaken) {
    PlayRecord record;
    FarmView view = Farm();
    autoplay::OfferView boost{"Hud/Rewards/PlayerBoost", {130, 1410}, true, false};
    view.offers = {boost};
    view.dailyCash = autoplay::DailyCashView{{900, 1460}, true};
    Play(record, view, 0, 1, Doing("walk"));
    Intent tapBoost = Doing("take the free boost");
    tapBoost.key = "tap Hud/Rewards/PlayerBoost";
    Play(record, view, 1, 2, tapBoost, [](FarmView& v, double t) {
        if (t > 1.5) v.offers[0].running = true;
    });
    Play(record, view, 2, 3, Doing("walk"), [](FarmView& v, double) { v.offers.clear(); });
    Intent tapCash = Doing("take the free cash");
    tapCash.key = "tap free cash";
    Play(record, view, 3, 4, tapCash, [](FarmView& v, double t) { v.dailyCash->ready = t < 3.5; });

    for (bool rewarded : {true, false, true}) {
        double start = view.time + 0.1;
        Play(record, view, start, start + 2, Doing("answer the gift"), [rewarded, start](FarmView& v, double t) {
            v.giftPanel = t < start + 1.5;
            v.adRewarded = rewarded && t > start + 1 && t < start + 1.3;
        });
    }
    double start = view.time + 0.1;
    Play(record, view, start, start + 3, Doing("answer the day"), [start](FarmView& v, double t) {
        v.dayComplete = (t > start + 0.5 && t < start + 1) || t > start + 2;
    });

    EXPECT_EQ(record.boostsUsed(), (std::map<std::string, int>{{"PlayerBoost", 1}})) << "counted once";
    EXPECT_EQ(record.dailyCashTaken(), 1);
    EXPECT_EQ(record.giftsCollected(), 2);
    EXPECT_EQ(record.giftsDeclined(), 1);
    EXPECT_EQ(record.daysCompleted(), 2);
    engine::Json rewards = record.Report(engine::Json::object())["rewards"];
    EXPECT_EQ(rewards["giftsCollected"], 2);
    EXPECT_EQ(rewards["boostsUsed"]["PlayerBoost"], 1);
}
