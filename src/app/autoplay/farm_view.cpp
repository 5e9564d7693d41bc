/*
 * Works out the answers the plain view structs give about themselves: whether a point lies in a
 * volume, whether a station takes an item, and what to call a station or item.
 */
#include "app/autoplay/farm_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_rules.h"

namespace autoplay {

bool Spot::Contains(engine::Vector3 point, float margin) const {
    // half.y is the extent along z. With a half of 2, a margin of 0.5 leaves 1.5; a margin of 3 is
    // clamped to 0, so the exact centre still passes, where -1 would reject every point.
    float hx = std::max(0.0f, half.x - margin), hz = std::max(0.0f, half.y - margin);
    // Height is ignored and the edges count as inside.
    return std::fabs(point.x - centre.x) <= hx && std::fabs(point.z - centre.z) <= hz;
}

const char* StationName(Station station) {
    switch (station) {
        case Station::Field: return "field";
        case Station::Pen: return "pen";
        case Station::Rack: return "rack";
        case Station::Table: return "table";
        case Station::Truck: return "truck";
        case Station::Gate: return "gate";
        case Station::Factory: return "factory";
        case Station::Counter: return "counter";
        case Station::Worker: return "worker";
        case Station::Yard: return "yard";
        // With no default case, a compiler can warn when a new Station has no name here.
        case Station::Unknown: break;
    }
    return "other";
}

// A rack or table whose product could not be read lists none as its input, so asking about none
// can return true.
bool ZoneView::Takes(ItemType type) const { return std::find(input.begin(), input.end(), type) != input.end(); }

// False for every type when the list is empty, as for a factory fed with products.
bool PenView::Eats(ItemType type) const { return std::find(eats.begin(), eats.end(), type) != eats.end(); }

std::string ItemName(ItemType type) {
    const char* name = engine::EnumToName(type);
    // Building a std::string from a null pointer is undefined, so a type without a name gets a
    // fallback.
    return name ? name : "item";
}

}  // namespace autoplay
