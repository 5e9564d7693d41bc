#pragma once
// The carrier roles. Each carrier's stack controller is told its role, which decides what the
// carrier may pick up and where it may deliver.
#include <cstdint>

#include "platform/core/field_rules.h"

class Farmer {
public:
    // Authored data stores the number: never reorder.
    enum class PlayerType : int32_t {
        Player = 0,            // the farmer steered by the user
        BottleProvider = 1,    // worker that carries produce from collection trays
        IceCreamProvider = 2,  // worker that carries factory output
        GrassPicker = 3,       // worker that collects bundles
        PickupCustomer = 4,    // customer who takes items from racks
        DineInCustomer = 5,    // customer who sits and eats at tables
    };
};

namespace engine {
template <> struct EnumNames<Farmer::PlayerType> {
    using T = Farmer::PlayerType;
    static constexpr EnumName<T> values[] = {{"Player", T::Player},
                                             {"BottleProvider", T::BottleProvider},
                                             {"IceCreamProvider", T::IceCreamProvider},
                                             {"GrassPicker", T::GrassPicker},
                                             {"PickupCustomer", T::PickupCustomer},
                                             {"DineInCustomer", T::DineInCustomer}};
};
}  // namespace engine
