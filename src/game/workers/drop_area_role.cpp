#include "game/workers/drop_area_role.h"

#include <algorithm>

#include "game/selling/drop_able_area_manager.h"
#include "platform/core/random.h"

// A produce carrier chose tables too and then stood at one for good: its stack controller sells
// into a table only for the farmer and the factory-goods carrier.
bool DropAreaRole::MayDeliverTo(IDropArea& area) const {
    return !area.isFull() && area.GetAreaType() == type && (ServesTables() || area.GetDropAreaTypeAreaType() != DropAreaType::table);
}

bool DropAreaRole::EveryAreaFull() const {
    DropAbleAreaManager* registry = DropAbleAreaManager::instance.get();
    if (registry == nullptr) return false;
    return std::none_of(registry->dropableAreas.begin(), registry->dropableAreas.end(),
                        [this](const engine::Ref<IDropArea>& a) { return a && MayDeliverTo(*a); });
}

IDropArea* DropAreaRole::RandomArea() const {
    const auto& areas = DropAbleAreaManager::instance->dropableAreas;
    const int count = static_cast<int>(std::count_if(areas.begin(), areas.end(), [this](const engine::Ref<IDropArea>& a) { return a && MayDeliverTo(*a); }));
    if (count == 0) return nullptr;
    int pick = engine::Random::Range(0, count);
    for (const auto& area : areas)
        if (area && MayDeliverTo(*area) && pick-- == 0) return area.get();
    return nullptr;
}

void DropAreaRole::RemoveEmpty() {
    std::erase_if(positions, [](const engine::Ref<engine::Transform>& p) { return !p; });
}

engine::Transform* DropAreaRole::chosenStandPoint() const {
    if (ran >= 0 && static_cast<size_t>(ran) < positions.size()) return positions[static_cast<size_t>(ran)].get();
    // An area authored without stand points is walked to itself.
    return dropArea ? dropArea->GetParent() : nullptr;
}

engine::Vector3 DropAreaRole::SetDroppingTrigger() {
    RemoveEmpty();
    if (!goingToDrop) return Home();
    if (!isPicked || positions.empty()) {
        isPicked = true;
        if (DropAbleAreaManager::instance) {
            if (EveryAreaFull()) return Home();
            dropArea = RandomArea();
            positions = dropArea ? dropArea->GetStandingPositions() : std::vector<engine::Ref<engine::Transform>>{};
            ran = positions.empty() ? 0 : engine::Random::Range(0, static_cast<int>(positions.size()));
        }
    }
    if (dropArea && !dropArea->isFull())
        if (engine::Transform* stand = chosenStandPoint()) return stand->position();
    isPicked = false;  // a new area is chosen on the next frame
    return Home();
}
