/*
 * Holds the list of drop areas and picks among them by product type. Small tests at the top decide
 * whether an area is good for dropping into, waiting at or taking from. The yes/no checks ask
 * whether some area passes; the random picks share RandomIndex, which yields a list index or -1,
 * and At turns that into a pointer or null. An answer reserves nothing, so an area can fill up or
 * run empty between a check and a later pick.
 */
#include "game/selling/drop_able_area_manager.h"

#include <algorithm>

#include "platform/core/random.h"

namespace {

bool Accepts(IDropArea& area, ProductScript::Type itemType) { return area.GetAreaType() == itemType; }
bool CanDropInto(IDropArea& area, ProductScript::Type itemType) { return !area.isFull() && Accepts(area, itemType); }
// A factory's input, or a rack that feeds one, is no shop: what lies there waits for the machine.
bool CustomersMayWaitAt(IDropArea& area, ProductScript::Type itemType) {
    return Accepts(area, itemType) && !area.CanGenerateCash() && area.ServesCustomers();
}
// The type first: every waiting customer asks this of every area, every frame.
bool CanPickFrom(IDropArea& area, ProductScript::Type itemType) {
    return CustomersMayWaitAt(area, itemType) && area.HasItem();
}

}  // namespace

void DropAbleAreaManager::AddArea(IDropArea* dropArea) {
    if (dropArea == nullptr) return;
    // A second entry for the same area would double its chance in the random picks, so a repeated
    // call changes nothing.
    auto listed = std::find_if(dropableAreas.begin(), dropableAreas.end(),
                               [&](const engine::Ref<IDropArea>& a) { return a.get() == dropArea; });
    if (listed == dropableAreas.end()) dropableAreas.emplace_back(dropArea);
}

void DropAbleAreaManager::RemoveTheArea(IDropArea* gb) {
    // Later entries move down to close the gap, so an index handed out by GetRandomAreaToDrop or
    // GetRandomNoAreaToPick must not be used after a removal.
    std::erase_if(dropableAreas, [&](const engine::Ref<IDropArea>& a) { return a.get() == gb; });
}

bool DropAbleAreaManager::CheckAvailabilityForHelper(ProductScript::Type itemType) const {
    return std::any_of(dropableAreas.begin(), dropableAreas.end(),
                       [&](const engine::Ref<IDropArea>& a) { return a && CanDropInto(*a, itemType); });
}

bool DropAbleAreaManager::CheckAvailabilityForCustomer(ProductScript::Type itemType) const {
    return std::any_of(dropableAreas.begin(), dropableAreas.end(),
                       [&](const engine::Ref<IDropArea>& a) { return a && CanPickFrom(*a, itemType); });
}

bool DropAbleAreaManager::HasOutletFor(ProductScript::Type itemType) const {
    return std::any_of(dropableAreas.begin(), dropableAreas.end(),
                       [&](const engine::Ref<IDropArea>& a) { return a && CustomersMayWaitAt(*a, itemType); });
}

template <class Qualifies> int32_t DropAbleAreaManager::RandomIndex(Qualifies qualifies) const {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < dropableAreas.size(); ++i)
        if (IDropArea* area = dropableAreas[i].get(); area != nullptr && qualifies(*area))
            candidates.push_back(static_cast<int32_t>(i));
    if (candidates.empty()) return -1;
    // The draw is a position in candidates, not in dropableAreas: if areas 1 and 4 qualify,
    // candidates is {1, 4} and a draw of 1 returns 4.
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

IDropArea* DropAbleAreaManager::At(int32_t index) const {
    // Only a negative index is caught; any other must come from the list as it stands now.
    return index < 0 ? nullptr : dropableAreas[static_cast<size_t>(index)].get();
}

int32_t DropAbleAreaManager::GetRandomAreaToDrop(ProductScript::Type itemType) const {
    return RandomIndex([&](IDropArea& a) { return CanDropInto(a, itemType); });
}

IDropArea* DropAbleAreaManager::GetRandomAvailableToDropp(ProductScript::Type itemType) const {
    return At(GetRandomAreaToDrop(itemType));
}

int32_t DropAbleAreaManager::GetRandomNoAreaToPick(ProductScript::Type itemType) const {
    return RandomIndex([&](IDropArea& a) { return CanPickFrom(a, itemType); });
}

std::vector<engine::Ref<engine::Transform>> DropAbleAreaManager::GetRandomAvailableAreaToPick(
    ProductScript::Type itemType) const {
    // The caller gets positions without the area they belong to, and a second call may pick
    // another area.
    IDropArea* area = At(GetRandomNoAreaToPick(itemType));
    return area ? area->GetStandingPositions() : std::vector<engine::Ref<engine::Transform>>{};
}

std::vector<engine::Ref<engine::Transform>> DropAbleAreaManager::GetRandomAreaToPickForCustomers(
    ProductScript::Type itemType) const {
    IDropArea* area = At(RandomIndex([&](IDropArea& a) { return CustomersMayWaitAt(a, itemType); }));
    return area ? area->GetStandingPositions() : std::vector<engine::Ref<engine::Transform>>{};
}
