#pragma once
// The feeders' shared half: the grass feeder and the fish-food feeder collect onto their bundle
// stack until it is full or the source is dry, then carry it to a random trough that still needs
// food, dropping that trough as soon as it is full (the player may have fed it meanwhile).
#include <vector>

#include "game/workers/worker_role.h"

class AnimalFoodTrigger;

class FeedingRole : public WorkerRole {
public:
    std::vector<engine::Ref<engine::Transform>> availablePositions;  // kept for the scenes; not used
    engine::Ref<engine::Transform> target;  // the chosen trough's stand point

    engine::Vector3 GetAvailableArea() override;
    // Some trough holds less than its capacity.
    bool CheckAvailability() const;
    // The stand point of a trough that needs food, or home.
    engine::Vector3 GetPosition();
    engine::Vector3 GetRandomCowPosition() { return GetPosition(); }

    template <class V> static void Describe(V& v) {
        WorkerRole::Describe(v);
        v.State("availablePositions", &FeedingRole::availablePositions);
        v.State("target", &FeedingRole::target);
    }

protected:
    // Something lies at the source.
    virtual bool HasSource() = 0;
    // Where to collect this frame.
    virtual engine::Vector3 CollectingTarget() = 0;
    // A trough was just chosen.
    virtual void OnTargetPicked() {}

private:
    bool NeedsFood(const AnimalFoodTrigger* trough) const;
    const AnimalFoodTrigger* TroughAt(int32_t index) const;
};
