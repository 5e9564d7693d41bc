#pragma once
// What the bot sees of the farm at one moment, from the state behind the screen: where the pay-in
// zones, fields, pens, racks, tables, cash piles and loose items are, what is bought and set up,
// what the farmer carries, what the HUD and the open panel show. Plain values only, so the planner
// can be tried on farms written by hand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/carry/product_script.h"
#include "platform/core/math.h"

namespace autoplay {

using ItemType = ProductScript::Type;

// A trigger volume on the ground: its box in x and z, and the walkable point inside it nearest its
// centre, where the farmer goes to be inside.
struct Spot {
    engine::Vector3 centre;
    engine::Vector2 half;  // half extents in x and z
    engine::Vector3 stand;

    // Whether a point lies inside the box shrunk by `margin` on every side (never below its centre).
    bool Contains(engine::Vector3 point, float margin = 0) const;
};

// What buying a zone leads to.
enum class Station { Unknown, Field, Pen, Rack, Table, Truck, Gate, Factory, Counter, Worker, Yard };
const char* StationName(Station station);
// The item type's name as the game's data writes it ("milkBottle").
std::string ItemName(ItemType type);

struct ZoneView {
    std::string name;  // the owner's path: "Carry/GrassField"
    Spot spot;
    bool unlocked = false;
    bool ad = false;     // opened by watching an ad, not by paying
    int price = 0;       // still to pay, as its label shows
    int fullPrice = 0;
    Station leadsTo = Station::Unknown;
    std::vector<ItemType> input;       // what the station takes: a pen's foods, an outlet's product,
                                       // what a worker carries
    ItemType output = ItemType::none;  // what it gives: a field's bundles, a pen's product
    bool ownFood = false;              // it comes with what feeds it (a fish pond's feeder)

    bool Takes(ItemType type) const;
};

// A bought field whose kind is chosen: the standing patches the cutter cuts into bundles.
struct FieldView {
    std::string name;
    ItemType yields = ItemType::none;
    std::vector<engine::Vector3> patches;
};

// A bought pen with its animal: the trough fed with bundles, the spot its products wait on. A
// working factory shows as one that eats no bundles (its inputs are products, set down on its input
// outlet) and whose spot is its output table.
struct PenView {
    std::string name;
    std::vector<ItemType> eats;
    ItemType yields = ItemType::none;
    Spot trough;
    int food = 0, foodCapacity = 0;
    Spot spot;
    int products = 0;
    int productCapacity = 0;  // the most its spot (a machine: its table) holds; 0: not known

    bool Eats(ItemType type) const;
};

// A food generator (a fish pond's feeder): standing on its pad takes food off its pile onto the
// bundle stack.
struct FeederView {
    std::string name;
    ItemType yields = ItemType::none;
    Spot spot;
    int food = 0;  // on the pile
};

// A rack or table on which the farmer sets products down for customers, a truck at the bay that
// pays for each product loaded (only while it stands open: driving in or out it has no room), or a
// counter's pad, where he hands one product to each customer waiting in its queue (slots: the
// customers waiting).
struct OutletView {
    std::string name;
    ItemType accepts = ItemType::none;
    Spot spot;
    int items = 0, slots = 0;
    bool truck = false;
    bool counter = false;  // its slots are customers waiting in person: served before stock is laid out
    bool HasRoom() const { return items < slots; }
};

struct PileView {
    std::string name;
    Spot spot;
    int notes = 0;
    bool startCash = false;  // the farm's one-off starting pile
};

// An item lying on the ground that the farmer picks up by walking over it.
struct ItemView {
    uint64_t key = 0;  // the same item keeps its key from view to view
    engine::Vector3 position;
    ItemType type = ItemType::none;
};

// A button of the open panel, where it shows on the screen and what it is bound to.
struct ButtonView {
    std::string path;
    engine::Vector2 screen;
    std::string operation;  // "SelectRack", "SelectCowAd", "SetActive" ...
    int argument = 0;
    bool ad = false;      // the choice plays an ad
    bool closes = false;  // it only hides its panel (or declines, as the rate-us prompt's "not now")
    bool leaves = false;  // it sends the player out of the game (the store page): never chosen
    std::string label;    // the text written on it, as shown
};

// An upgrade station on the ground, with what its price and level labels show.
struct StationView {
    std::string name;
    Spot spot;
    int price = 0;  // still to pay for the next level
    int level = 0;  // as shown: "LV. 2" reads 2
};

// A row of the upgrade panel, as it shows while the panel is open.
struct UpgradeRowView {
    std::string name;        // the row's path
    int level = 0;           // as shown
    int price = 0;           // of the next level
    bool full = false;       // at the highest level: only the full marker shows
    engine::Vector2 button;  // the cash button's centre on the screen
};

struct UpgradePanelView {
    std::vector<UpgradeRowView> rows;  // of the page that shows
    engine::Vector2 close;
};

// The income button on the HUD.
struct IncomeView {
    int price = 0;         // of the next level
    bool filling = false;  // a purchase is still going through: its bar is filling
    engine::Vector2 screen;
};

// A reward offer on the HUD (the cash gift, the speed and the double-carry boost), as it shows.
struct OfferView {
    std::string name;        // the offer's path
    engine::Vector2 screen;  // its button's centre
    bool free = false;       // the free look: its first use costs no ad
    bool running = false;    // a boost's countdown shows; its button takes no press
};

// A roaming cash gift lying at its spot, with the amount its label shows.
struct GiftView {
    Spot spot;
    int amount = 0;
};

// The free-cash button: `ready` when its countdown is gone and it takes a press.
struct DailyCashView {
    engine::Vector2 screen;
    bool ready = false;
};

// A hired worker at work, by the stacks on its back (a player sees them ride there).
struct WorkerView {
    std::string name;  // its path: "Sites/ProduceCarrier"
    ItemType carries = ItemType::none;  // its role's product (a feeder's bundles)
    std::vector<ItemType> bundles;
    std::vector<ItemType> products;
};

struct FarmerView {
    engine::Vector3 position;
    std::vector<ItemType> bundles;   // on his back, bottom first
    std::vector<ItemType> products;  // in his hands, bottom first
    int capacity = 0;                // of each stack

    bool BundleRoom() const { return static_cast<int>(bundles.size()) < capacity; }
    bool ProductRoom() const { return static_cast<int>(products.size()) < capacity; }
};

struct FarmView {
    double time = 0;       // game seconds
    bool playing = false;  // a farm with its farmer and joystick is on the screen
    bool steerable = false;  // the joystick shows: the farmer follows the stick (not while a panel is
                             // open or the gate walks him out)
    int farm = -1;         // the farm's index
    int cash = 0;          // the HUD's balance
    int noteValue = 0;     // one cash note
    float cameraYaw = 0;   // the view's heading in degrees: the stick's "up" points this way
    FarmerView farmer;
    std::vector<ZoneView> zones;  // every zone of the farm, bought ones included
    std::vector<FieldView> fields;
    std::vector<PenView> pens;
    std::vector<FeederView> feeders;
    std::vector<OutletView> outlets;
    std::vector<PileView> piles;
    std::vector<ItemView> looseBundles;
    std::vector<ItemView> looseProducts;
    std::vector<WorkerView> workers;  // the hired ones
    std::vector<ButtonView> buttons;  // of the panel that is open; empty when none is
    std::optional<Spot> bin;
    // Upgrades: the stations, the area that opens the panel, the panel when it is open, the income
    // button.
    std::vector<StationView> stations;
    std::optional<Spot> upgradeArea;
    std::optional<UpgradePanelView> upgradePanel;
    std::optional<IncomeView> income;
    // Rewards: the HUD's offers that show, the gift lying on the farm, the free-cash button, and
    // whether the gift's panel and the day-complete panel are open.
    std::vector<OfferView> offers;
    std::optional<GiftView> gift;
    std::optional<DailyCashView> dailyCash;
    bool giftPanel = false;
    bool dayComplete = false;
    // A full-screen ad on the screen: the test ad's title ("Rewarded test ad"), or "ad coming" during
    // the countdown before it; empty when none is. `adRewarded`: the ad says its reward was earned.
    std::string ad;
    bool adRewarded = false;
};

}  // namespace autoplay
