/*
 * Builds small view values, each returned by copy with no shared state, so a test can change any
 * field of a result without affecting the next call. SpotAt gives everything with a footprint its
 * place, Zone is the base of the purchasable zones, and Pond reworks a Pen. Nothing links a zone
 * to the station it stands for except matching names or nearby coordinates: PenZone and Pen both
 * default to Pens/CowPen1, for instance. Keep the two in step when moving or renaming either.
 */
#pragma once
// Farms written by hand for the planner: a farmer at the origin with empty stacks of 5, and helpers
// that place zones, stations, piles and items as the bot's eyes would report them.
#include <string>
#include <vector>

#include "app/autoplay/farm_view.h"

namespace autoplay_test {

using autoplay::ItemType;
using autoplay::Station;

// A square on the ground reaching `half` each way from its centre, so half 1.3 at x = 19.5 covers
// 18.2 to 20.8. The standing point is the centre itself.
inline autoplay::Spot SpotAt(float x, float z, float half = 1) {
    autoplay::Spot spot;
    spot.centre = {x, 0, z};
    spot.half = {half, half};
    spot.stand = spot.centre;
    return spot;
}

// Only these fields are set; everything else keeps the defaults of FarmView.
inline autoplay::FarmView Farm() {
    autoplay::FarmView view;
    view.playing = true;
    view.steerable = true;
    view.farm = 0;
    view.noteValue = 5;
    view.farmer.capacity = 5;
    return view;
}

inline autoplay::ZoneView Zone(std::string name, Station leadsTo, int price, std::vector<ItemType> input, ItemType output,
                               float x = 0, float z = 10) {
    autoplay::ZoneView zone;
    zone.name = std::move(name);
    zone.spot = SpotAt(x, z, 1.3f);
    // Both prices start equal; a test that needs them to differ changes one on the returned zone.
    zone.price = zone.fullPrice = price;
    zone.leadsTo = leadsTo;
    zone.input = std::move(input);
    zone.output = output;
    return zone;
}

// Works on its own copy, so it can wrap a builder, as in Bought(RackZone()), and the prices stay
// as they were.
inline autoplay::ZoneView Bought(autoplay::ZoneView zone) {
    zone.unlocked = true;
    return zone;
}

// Farm 0's choices: a rack and a table for milk, a grass and a corn field, a cow pen, a site the
// bot knows nothing of.
inline autoplay::ZoneView RackZone() { return Zone("Selling/Rack", Station::Rack, 60, {ItemType::milkBottle}, ItemType::none, -8, 2); }
inline autoplay::ZoneView TableZone() { return Zone("Selling/Table", Station::Table, 120, {ItemType::milkBottle}, ItemType::none, -8, -7); }
inline autoplay::ZoneView GrassZone() { return Zone("Carry/GrassField", Station::Field, 200, {}, ItemType::grass, 3, -9.5f); }
inline autoplay::ZoneView CornZone() { return Zone("Carry/CropField", Station::Field, 450, {}, ItemType::crops, 10, -9.5f); }
// The name and price vary but the place does not: two pens with different names lie on the same
// spot unless the test moves one.
inline autoplay::ZoneView PenZone(std::string name = "Pens/CowPen1", int price = 150) {
    return Zone(std::move(name), Station::Pen, price, {ItemType::grass, ItemType::crops}, ItemType::milkBottle, 8, 5.7f);
}
inline autoplay::ZoneView TruckZone() {
    return Zone("TruckBay/Bay", Station::Truck, 500, {ItemType::milkBottle}, ItemType::none, 18.5f, -6);
}
inline autoplay::ZoneView SiteZone() { return Zone("Sites/TruckBay", Station::Unknown, 10, {}, ItemType::none, 9.5f, -3); }
inline autoplay::ZoneView GateZone(int price = 2000) { return Zone("Gate", Station::Gate, price, {}, ItemType::none, 0, 16.5f); }

inline autoplay::PenView Pen(std::string name = "Pens/CowPen1", int food = 0, int products = 0) {
    autoplay::PenView pen;
    pen.name = std::move(name);
    pen.eats = {ItemType::grass, ItemType::crops};
    pen.yields = ItemType::milkBottle;
    pen.trough = SpotAt(6.3f, 5.7f, 0.9f);
    pen.food = food;
    pen.foodCapacity = 18;
    pen.spot = SpotAt(9.7f, 5.7f, 0.9f);
    pen.products = products;
    pen.productCapacity = 20;
    return pen;
}

// Rack() is empty and Rack(6) is full with the default slots.
inline autoplay::OutletView Rack(int items = 0, int slots = 6) {
    autoplay::OutletView rack;
    rack.name = "Selling/Rack/Variants/Medium";
    rack.accepts = ItemType::milkBottle;
    rack.spot = SpotAt(-8, 1.3f, 1.5f);
    rack.items = items;
    rack.slots = slots;
    return rack;
}

// An open truck at the bay beside the east fence (on its way in or out: `items` = `slots`).
inline autoplay::OutletView Truck(int items = 0, int slots = 6) {
    autoplay::OutletView truck;
    truck.name = "Truck(Clone)";
    truck.accepts = ItemType::milkBottle;
    truck.spot = SpotAt(19.5f, -6, 1.3f);
    truck.items = items;
    truck.slots = slots;
    truck.truck = true;
    return truck;
}

inline autoplay::FieldView GrassField(int patches = 10) {
    autoplay::FieldView field;
    field.name = "Carry/GrassField";
    field.yields = ItemType::grass;
    // Two columns, at x = 2.5 and 3.5, filled row by row from z = -16 upwards. Patch 3 lands at
    // (3.5, -15), and the default ten make five rows ending at z = -12.
    for (int i = 0; i < patches; ++i) field.patches.push_back({2.5f + static_cast<float>(i % 2), 0, -16.0f + static_cast<float>(i / 2)});
    return field;
}

// The flag picks the name and the place together, so the two kinds of pile do not share a spot.
inline autoplay::PileView Pile(int notes, bool startCash = false) {
    autoplay::PileView pile;
    pile.name = startCash ? "Selling/StartCash" : "Selling/Rack/CashPile";
    pile.spot = startCash ? SpotAt(3, 4, 1.1f) : SpotAt(-5.4f, 0.8f, 1.1f);
    pile.notes = notes;
    pile.startCash = startCash;
    return pile;
}

// Farm 1's fish pond (its feeder comes with it) and the egg rack its roe sells on.
inline autoplay::ZoneView PondZone(int price = 600) {
    autoplay::ZoneView zone = Zone("Pens/FishPond", Station::Pen, price, {ItemType::fishFood}, ItemType::egg, -13, 4.2f);
    zone.ownFood = true;
    return zone;
}
// Stands exactly where RackZone does, so a view holding both would have two zones on one spot.
inline autoplay::ZoneView EggRackZone() { return Zone("Selling/EggRack", Station::Rack, 30, {ItemType::egg}, ItemType::none, -8, 2); }

// Keeps the capacities and the empty product pile of Pen, and replaces what it eats, what it
// yields and both spots, which lie 1.7 either side of PondZone's centre at x = -13.
inline autoplay::PenView Pond(int food = 0) {
    autoplay::PenView pond = Pen("Pens/FishPond", food);
    pond.eats = {ItemType::fishFood};
    pond.yields = ItemType::egg;
    pond.trough = SpotAt(-14.7f, 4.2f, 0.9f);
    pond.spot = SpotAt(-11.3f, 4.2f, 0.9f);
    return pond;
}

inline autoplay::FeederView Feeder(int food) {
    autoplay::FeederView feeder;
    feeder.name = "Pens/FishPond/Feeder";
    feeder.yields = ItemType::fishFood;
    feeder.spot = SpotAt(-8.9f, 5.6f, 0.8f);
    feeder.food = food;
    return feeder;
}

// The caller chooses the key; nothing here keeps two items from sharing one.
inline autoplay::ItemView Item(uint64_t key, float x, float z, ItemType type) { return {key, {x, 0, z}, type}; }

}  // namespace autoplay_test
