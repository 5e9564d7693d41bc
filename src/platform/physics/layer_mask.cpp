/*
 * Holds the 32 layer names and translates between names, numbers and bit masks. The lookups,
 * SetLayerName and ResetNames share the one table behind Names(). Both GetMask forms run through
 * MaskOf, which resolves each name with NameToLayer.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
using Table = std::array<std::string, LayerMask::kCount>;

Table BuiltIn() {
    Table table;
    // Slots not set here stay empty, which is how an unnamed layer is stored.
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
    return table;
}

Table& Names() {
    // Built on first use, so the table is ready even for a call made during static initialization.
    static Table table = BuiltIn();
    return table;
}

// Names "Default" and "Water" give 1 | 16 = 17; a repeated name changes nothing. The shift is
// unsigned so that layer 31 can reach the top bit.
template <class Names> int32_t MaskOf(const Names& names) {
    int32_t mask = 0;
    for (const auto& name : names) {
        int32_t layer = LayerMask::NameToLayer(name);
        if (layer < 0)
            Log::Warning("LayerMask::GetMask: no layer is called '", std::string(name), "'");
        else
            mask |= static_cast<int32_t>(1u << layer);
    }
    return mask;
}
}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    const Table& table = Names();
    // If two layers share a name, the lowest number wins.
    for (int32_t i = 0; i < kCount; ++i)
        if (table[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int32_t LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

void LayerMask::SetLayerName(int32_t layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("LayerMask::SetLayerName: layer ", layer, " is outside 0..31");
        return;
    }
    // The names are physics state: the world (which resets them with the engine) must be listening.
    PhysicsWorld::Get();
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

}  // namespace engine
