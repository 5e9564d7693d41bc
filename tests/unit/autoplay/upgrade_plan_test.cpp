// How the bot spends on upgrades, on farms written by hand: the cheapest upgrade the cash reaches
// once no zone is in reach and the next one is far (dearer than ten of it; a nearer one is saved
// for), the panel read row by row, off a station once its level rose, and the
// record of each upgrade bought with its price.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/autoplay/planner.h"
#include "app/autoplay/play_record.h"
#include "unit/autoplay/farm_builder.h"

namespace {

using namespace autoplay_test;
using autoplay::FarmView;
using autoplay::Intent;
using autoplay::Planner;

// The name is the same on each call, so putting Station(150, 2) in place of Station(100) reads as
// one station a level higher, not as a second station.
autoplay::StationView Station(int price, int level = 1, float x = 8) {
    autoplay::StationView station;
    station.name = "Pens/CowPen1/Inside/PenUpgrade";
    station.spot = SpotAt(x, 3.6f, 0.8f);
    station.price = price;
    station.level = level;
    return station;
}

// The screen point is fixed; the test of where the bot taps expects exactly 920, 1650.
autoplay::IncomeView Income(int price, bool filling = false) { return {price, filling, {920, 1650}}; }

// The name is the last part of the path. Speed sits at y 1180 and any other row at 960, so the y
// of a tap tells which of the two was chosen.
autoplay::UpgradeRowView Row(std::string name, int price, int level = 1, bool full = false) {
    return {
        "Hud/UpgradeCanvas/Panel/FarmerPage/" + name, level, price, full, {820, name == "Speed" ? 1180.0f : 960.0f}};
}

// A farm that runs, with the table still to buy (2,000 unless said) and nothing else to do.
FarmView Saving(int cash, int tablePrice = 2000) {
    FarmView v = Farm();
    autoplay::ZoneView table = TableZone();
    table.price = tablePrice;
    // Rack, pen and grass field are already bought, which leaves the table as the one zone to save
    // for. Its price against the cash and the upgrades decides each case below.
    v.zones = {Bought(RackZone()), Bought(PenZone()), Bought(GrassZone()), table};
    v.outlets = {Rack()};
    v.pens = {Pen("Pens/CowPen1", 18)};
    v.cash = cash;
    return v;
}

// The farm is made by a function, so each case builds its own view when its turn comes and shares
// nothing with the others.
struct Case {
    const char* situation;
    std::function<FarmView()> make;
    Intent::Kind kind;
    const char* key;  // the start of the task's key
};

TEST(PlannerUpgrades, BuysTheCheapestUpgradeInReachWhenNoZoneIs) {
    using K = Intent::Kind;
    const Case cases[] = {
        {"the zone is in reach: the zone",
         [] {
             // The cash equals the table's price, and that already counts as in reach. The zone
             // wins although 2,000 is far more than ten times the income's 50.
             FarmView v = Saving(2000);
             v.income = Income(50);
             return v;
         },
         K::Stand, "buy Selling/Table"},
        {"the zone costs ten of the income button: saved for",
         [] {
             // Ten times 50 is 500, exactly the table's price, so the zone still counts as near.
             // The bot waits even though its 100 would pay for the income button.
             FarmView v = Saving(100, 500);
             v.income = Income(50);
             return v;
         },
         K::Wait, "wait"},
        {"the zone costs a little more than ten of it: the income",
         [] {
             // At 510 the table is just past the limit of 500, so the same 100 in cash now goes
             // into income.
             FarmView v = Saving(100, 510);
             v.income = Income(50);
             return v;
         },
         K::Tap, "income 50"},
        {"the zone is out of reach, the income button is not",
         [] {
             FarmView v = Saving(100);
             v.income = Income(50);
             // The cash reaches both the income at 50 and the station at 100; the cheaper one is
             // taken.
             v.stations = {Station(100)};
             return v;
         },
         K::Tap, "income 50"},
        {"a purchase of income still goes through: not twice",
         [] {
             FarmView v = Saving(100);
             // The income is still the cheapest at 50 but is passed over while it fills. The
             // station is next: 100 in cash meets its price, and the table at 2,000 is dearer than
             // ten times that.
             v.income = Income(50, true);
             v.stations = {Station(100)};
             return v;
         },
         K::Stand, "upgrade Pens/CowPen1/Inside/PenUpgrade"},
        {"every upgrade dearer than the cash",
         [] {
             FarmView v = Saving(90);
             v.income = Income(100);
             v.stations = {Station(150)};
             return v;
         },
         K::Wait, "wait"},
        {"a panel never looked at: a look once nothing cheaper is in reach",
         [] {
             FarmView v = Saving(90);
             v.income = Income(100);
             v.upgradeArea = SpotAt(2.5f, 13, 1.5f);
             return v;
         },
         K::Stand, "upgrades panel"},
        {"in the upgrade area: lift the finger",
         [] {
             // Like the case before, but he already stands in the area, so the step changes from
             // walking there to the tap that opens the panel.
             FarmView v = Saving(90);
             v.upgradeArea = SpotAt(2.5f, 13, 1.5f);
             v.farmer.position = v.upgradeArea->centre;
             return v;
         },
         K::Tap, "open upgrades"},
        {"the panel is open: the cheapest row the cash reaches",
         [] {
             FarmView v = Saving(110);
             v.upgradePanel = autoplay::UpgradePanelView{{Row("Speed", 150), Row("Capacity", 100)}, {540, 500}};
             return v;
         },
         K::Tap, "tap Hud/UpgradeCanvas/Panel/FarmerPage/Capacity 1"},
        {"the panel is open and nothing on it is in reach: close it",
         [] {
             FarmView v = Saving(90);
             // The full row carries a price of 0 and must not pass for a free upgrade. The other
             // row costs 150 against 90 in cash, so nothing is left to buy.
             v.upgradePanel = autoplay::UpgradePanelView{{Row("Speed", 150), Row("Capacity", 0, 6, true)}, {540, 500}};
             return v;
         },
         K::Tap, "close upgrades"},
    };
    for (const Case& c : cases) {
        // A new planner for each case, because a planner remembers what it saw, such as the
        // panel's prices, and would carry that into the next farm.
        Planner planner;
        FarmView view = c.make();
        Intent intent = planner.Decide(view);
        EXPECT_EQ(intent.kind, c.kind) << c.situation << " (" << intent.doing << ")";
        // Searching backwards from position 0 can match nowhere but at the start, so this checks
        // that the intent's key begins with the case's key.
        EXPECT_EQ(intent.key.rfind(c.key, 0), 0u) << c.situation << ": " << intent.key;
    }
}

TEST(PlannerUpgrades, TapsWhereTheScreenShowsWhatItBuys) {
    Planner planner;
    FarmView view = Saving(100);
    view.income = Income(50);
    Intent tap = planner.Decide(view);
    EXPECT_EQ(tap.screen.x, 920);
    EXPECT_EQ(tap.screen.y, 1650);

    // With the income gone, the open panel's row is what the cash can buy, and the tap must move
    // to the row's own point.
    view.income.reset();
    view.upgradePanel = autoplay::UpgradePanelView{{Row("Speed", 100)}, {540, 500}};
    tap = planner.Decide(view);
    EXPECT_EQ(tap.screen.y, 1180);
}

// The panel's prices are remembered: with the cash for a row, the bot goes back for it.
TEST(PlannerUpgrades, RemembersThePanelsPricesAndComesBackWhenOneIsInReach) {
    Planner planner;
    FarmView view = Saving(90);
    view.upgradeArea = SpotAt(2.5f, 13, 1.5f);
    view.farmer.position = view.upgradeArea->centre;
    view.upgradePanel = autoplay::UpgradePanelView{{Row("Speed", 150), Row("Capacity", 100)}, {540, 500}};
    // He stands in the area as well, but an open panel comes first: with 90 in cash neither 100
    // nor 150 is in reach, so it is closed.
    EXPECT_EQ(planner.Decide(view).key, "close upgrades");

    view.upgradePanel.reset();
    view.time = 1;
    EXPECT_EQ(planner.Decide(view).key.rfind("step out", 0), 0u) << "off the area, so the next visit opens it again";
    view.farmer.position = {0, 0, 0};
    view.time = 2;
    // The cheapest remembered price is 100 against 90 in cash. Without that memory the area would
    // count as never looked at and draw him back.
    EXPECT_EQ(planner.Decide(view).key, "wait") << "nothing on the panel is in reach";
    view.cash = 100;
    view.time = 3;
    EXPECT_EQ(planner.Decide(view).key, "upgrades panel");
}

TEST(PlannerUpgrades, StandsOnAStationUntilItsLevelRisesThenStepsOff) {
    Planner planner;
    FarmView view = Saving(100);
    view.stations = {Station(100)};
    view.farmer.position = view.stations[0].spot.centre;
    Intent intent = planner.Decide(view);
    EXPECT_EQ(intent.kind, Intent::Kind::Stand);
    EXPECT_EQ(intent.key, "upgrade Pens/CowPen1/Inside/PenUpgrade");

    view.time = 1;  // the level rose: the next one is paid only on a fresh step on
    view.stations[0] = Station(150, 2);
    // With no cash left there is nothing to pay for, so the walk that follows comes from the risen
    // level and not from another purchase.
    view.cash = 0;
    intent = planner.Decide(view);
    EXPECT_EQ(intent.kind, Intent::Kind::Walk);
    EXPECT_FALSE(view.stations[0].spot.Contains(intent.target, -0.8f)) << "the way out leaves the station";
}

TEST(PlannerUpgrades, GivesUpOnTheAreaWhenAFingerLiftDoesNotOpenThePanel) {
    Planner planner;
    FarmView view = Saving(90);
    view.upgradeArea = SpotAt(2.5f, 13, 1.5f);
    // Off the centre but still within the area, so the bot must try the tap first.
    view.farmer.position = view.upgradeArea->centre + engine::Vector3{1, 0, 1};
    // The planner measures its patience by the view's time. It keeps to the tap for about two
    // seconds of looks and must have given up by 2.2.
    for (double t = 0; t <= 2; t += 0.1) {
        view.time = t;
        EXPECT_EQ(planner.Decide(view).key, "open upgrades") << t;
    }
    view.time = 2.2;
    Intent out = planner.Decide(view);
    EXPECT_EQ(out.kind, Intent::Kind::Walk);
    EXPECT_FALSE(view.upgradeArea->Contains(out.target, -0.8f)) << "out of the area, to step in afresh";
}

TEST(PlayRecordUpgrades, NotesEachLevelBoughtWithThePriceShownBefore) {
    autoplay::PlayRecord record;
    FarmView view = Saving(1000);
    view.stations = {Station(100)};
    view.income = Income(50);
    autoplay::Intent doing;
    // The first look sets the levels and prices to compare with; what it shows is not a purchase.
    record.Observe(view, doing, 1000);
    view.time = 1;  // cash flows into the station: its label counts down
    view.stations[0].price = 40;
    record.Observe(view, doing, 1000);

    view.time = 2;
    view.stations[0] = Station(150, 2);
    // The income view carries no level, so the purchase shows in its price going from 50 to 100.
    // The record counts the level itself, from 1 to 2.
    view.income = Income(100);
    record.Observe(view, doing, 1000);
    view.time = 3;  // the panel opens: its rows are seen for the first time, then one rises
    view.upgradePanel = autoplay::UpgradePanelView{{Row("Speed", 150)}, {540, 500}};
    record.Observe(view, doing, 1000);
    view.time = 3.5;
    view.upgradePanel->rows[0] = Row("Speed", 400, 2);
    record.Observe(view, doing, 1000);

    // A reference, so the purchase on the next farm shows up in it further down without asking the
    // record again.
    const auto& bought = record.upgrades();
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(bought[0].kind, "station");
    EXPECT_EQ(bought[0].name, "Pens/CowPen1/Inside/PenUpgrade");
    // The full price of the level, not the 40 left on the label at the look just before the level
    // rose.
    EXPECT_EQ(bought[0].price, 100);
    EXPECT_EQ(bought[0].level, 2);
    EXPECT_DOUBLE_EQ(bought[0].boughtAt, 2);
    EXPECT_EQ(bought[1].kind, "income");
    EXPECT_EQ(bought[1].price, 50);
    EXPECT_EQ(bought[1].level, 2);
    EXPECT_EQ(bought[2].kind, "panel");
    EXPECT_EQ(bought[2].price, 150);
    // The time is that of the look which first showed the higher level.
    EXPECT_DOUBLE_EQ(bought[2].boughtAt, 3.5);

    view.time = 10;  // through a gate: the next farm's rows start over from their own levels
    view.farm = 1;
    view.upgradePanel->rows[0] = Row("Speed", 220);
    // This look is needed before the rise: it gives farm 1 its own starting level and price. The
    // row bears the same name as on farm 0, and its drop from level 2 to 1 must not count as a
    // purchase.
    record.Observe(view, doing, 1000);
    view.time = 12;
    view.upgradePanel->rows[0] = Row("Speed", 600, 2);
    record.Observe(view, doing, 1000);
    // One more than before. The station and the income are still in the view at their raised
    // levels, but on farm 1 they were first seen that way.
    ASSERT_EQ(bought.size(), 4u);
    EXPECT_EQ(bought[3].farm, 1);
    EXPECT_EQ(bought[3].price, 220);

    engine::Json report = record.Report({});
    // The total runs over both farms, three on farm 0 and one on farm 1.
    EXPECT_EQ(report["end"]["upgradesBought"], 4);
    EXPECT_EQ(report["upgrades"][2]["name"], "Hud/UpgradeCanvas/Panel/FarmerPage/Speed");
    EXPECT_EQ(report["upgrades"][0]["price"], 100);
}

}  // namespace
