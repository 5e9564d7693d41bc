#pragma once
// The registry of live drop areas, so workers and customers can choose one by product type.
// Every random choice is uniform over the areas that qualify and answers "none" (an index of -1,
// a null area or an empty list) when none does; callers check availability first and wait.
#include <cstdint>
#include <vector>

#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class DropAbleAreaManager : public engine::Component {
public:
    static inline engine::Ref<DropAbleAreaManager> instance;

    std::vector<engine::Ref<IDropArea>> dropableAreas;

    void Awake() override { instance = this; }

    void AddArea(IDropArea* dropArea);
    void RemoveTheArea(IDropArea* gb);

    // Some area is not full and accepts the type.
    bool CheckAvailabilityForHelper(ProductScript::Type itemType) const;
    // Some area holds an item, accepts the type and does not pay on drop.
    bool CheckAvailabilityForCustomer(ProductScript::Type itemType) const;
    // Some listed area sells itemType to customers (empty or not).
    bool HasOutletFor(ProductScript::Type itemType) const;

    // A random area to drop into: not full, accepting the type.
    int32_t GetRandomAreaToDrop(ProductScript::Type itemType) const;
    IDropArea* GetRandomAvailableToDropp(ProductScript::Type itemType) const;
    // A random area to take from: holding an item, accepting the type, not paying on drop.
    int32_t GetRandomNoAreaToPick(ProductScript::Type itemType) const;
    std::vector<engine::Ref<engine::Transform>> GetRandomAvailableAreaToPick(ProductScript::Type itemType) const;
    // A random area a customer of the type may wait at, empty or not (never one that pays on drop).
    std::vector<engine::Ref<engine::Transform>> GetRandomAreaToPickForCustomers(ProductScript::Type itemType) const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("dropableAreas", &DropAbleAreaManager::dropableAreas);
    }

private:
    template <class Qualifies> int32_t RandomIndex(Qualifies qualifies) const;
    IDropArea* At(int32_t index) const;
};
