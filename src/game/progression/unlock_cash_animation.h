#pragma once
// Bills flying from the farmer to a pay-in zone while cash flows into it.
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"

class UnlockCashAnimation : public engine::Component {
public:
    engine::Ref<engine::GameObject> cashPrefab;  // one flying bill
    float animationSpeed = 0.3f;                 // seconds per flight
    engine::RoutineHandle cashRot;               // the running spawn routine

    // Restarts the bills towards `destination`.
    void AddCash(engine::Vector3 destination);
    // Stops sending bills; those in the air finish their flight.
    void StopAddingCash();
    void OpenLastRack();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("cashPrefab", &UnlockCashAnimation::cashPrefab);
        v.Field("animationSpeed", &UnlockCashAnimation::animationSpeed, engine::AtLeast(0));
    }

private:
    engine::Routine SendBills(engine::Vector3 destination);
};
