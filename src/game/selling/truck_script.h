#pragma once
// The truck at the loading bay: a truck bed that pays the moment a product is loaded. It is closed
// while it drives in, opens with its demand bubble (the product it asks for) once it stands at the
// bay, and drives off with a smiley when the manager sends it away, destroying itself at the exit.
//
//   truck->MoveToTargetPosition(bay);  // 1 s wait, 1 s drive, then it turns square and opens
//   truck->MoveToExit(exit);           // closed and unlisted at once, gone 2 s later
#include "game/selling/truck_drop.h"
#include "platform/core/game_object.h"

class TruckScript : public TruckDrop {
public:
    engine::Ref<engine::GameObject> demandImage;  // the demand bubble
    engine::Ref<engine::GameObject> bottleImage;  // the product icon in it
    engine::Ref<engine::GameObject> smilyImage;   // shown on departure

    static constexpr float kDriveDelay = 1;
    static constexpr float kDriveSeconds = 1;
    static constexpr float kTurnDelay = 1.7f;
    static constexpr float kTurnSeconds = 1;

    // Closed (nothing can be loaded) and listed with the drop-area registry.
    void OnEnable() override;

    void MoveToTargetPosition(engine::Transform* target);
    // Opens the truck: the bubble shows, it takes products, a loader already standing at it gets a
    // fresh "entered", and the manager may send a truck away again.
    void EnableDemand();
    void MoveToExit(engine::Transform* target);

    template <class V> static void Describe(V& v) {
        TruckDrop::Describe(v);
        v.Field("demandImage", &TruckScript::demandImage);
        v.Field("bottleImage", &TruckScript::bottleImage);
        v.Field("smilyImage", &TruckScript::smilyImage);
    }
};
