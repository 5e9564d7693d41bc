#pragma once
// The fish-food feeder: it stands at the first food generator that holds food and takes its pile
// onto its bundle stack until the stack is full or no generator has food, then feeds a trough that
// needs food. With nothing to collect and nothing carried it waits at home.
#include "game/workers/feeding_role.h"

class AiFoodCollectingController : public FeedingRole {
public:
    template <class V> static void Describe(V& v) { FeedingRole::Describe(v); }

protected:
    bool HasSource() override;
    engine::Vector3 CollectingTarget() override;
    // Leaving for a trough ends the pull from the pile.
    void OnTargetPicked() override;
};
