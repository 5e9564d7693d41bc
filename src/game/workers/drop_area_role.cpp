#include "game/workers/drop_area_role.h"

#include "game/selling/drop_able_area_manager.h"
#include "platform/core/random.h"

bool DropAreaRole::EveryAreaFull() const {
    DropAbleAreaManager* registry = DropAbleAreaManager::instance.get();
    return registry != nullptr && !registry->CheckAvailabilityForHelper(type);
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
        if (DropAbleAreaManager* registry = DropAbleAreaManager::instance.get()) {
            if (!registry->CheckAvailabilityForHelper(type)) return Home();
            dropArea = registry->GetRandomAvailableToDropp(type);
            positions = dropArea ? dropArea->GetStandingPositions() : std::vector<engine::Ref<engine::Transform>>{};
            ran = positions.empty() ? 0 : engine::Random::Range(0, static_cast<int>(positions.size()));
        }
    }
    if (dropArea && !dropArea->isFull())
        if (engine::Transform* stand = chosenStandPoint()) return stand->position();
    isPicked = false;  // a new area is chosen on the next frame
    return Home();
}
