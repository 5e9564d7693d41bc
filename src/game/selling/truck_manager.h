#pragma once
// The cycle of trucks at a farm's loading bay: one truck at or on its way to the bay at a time.
// The farm's first truck comes once, with a short camera cut-scene, when the first animal product
// is ready ("FirstTruckUnlock" + farm); from then on every level start brings one at once (a
// designer's reload puts it at the bay, open, without the drive). When a
// loader has emptied his stack into the truck (or filled it) the truck drives off and the next one
// follows; every bundle of cash paid on the farm bounces the waiting truck.
//
// Timing, from NextTruck(0.25): the truck starts to leave at 1.25 s and is gone at 2.25 s, the next
// is made at 1.5 s, stands at the bay at 3.5 s and opens at 4.2 s. A NextTruck in between is ignored.
#include <cstdint>

#include "game/selling/truck_script.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

class TruckManager : public engine::Component {
public:
    static inline engine::Ref<TruckManager> instance;

    int32_t levelno = 0;        // not used
    bool pauseProcess = false;  // set when a truck departs, cleared by a carton's start animation
    engine::Ref<engine::GameObject> truckPrefab;
    engine::Ref<TruckScript> currentTruck;          // the truck at or on its way to the bay
    engine::Ref<engine::Transform> instantiatePos;  // where trucks appear
    engine::Ref<engine::Transform> reachedPos;      // where they stand to be loaded
    engine::Ref<engine::Transform> exitPos;         // where they drive off to
    engine::Vector3 truckPunchValue;
    float truckPunchDuration = 0;
    engine::Ref<engine::Transform> targetPos;     // not used
    engine::Ref<engine::Transform> targetParent;  // what GetCurrentCartonBottlesParent answers
    engine::RoutineHandle truckCol;               // a departure is in progress; cleared when the next truck opens
    engine::Tween truckAnim;                      // the running bounce

    static constexpr float kCutSceneDelay = 2;       // after the first truck appears
    static constexpr float kCutSceneSeconds = 3;     // joystick off, truck camera on
    static constexpr float kFirstTruckTilt = -1.5f;  // degrees about x, levelled on arrival
    static constexpr float kNextTruckAfterExit = 1;  // added to the delay of NextTruck
    static constexpr int kPunchVibrato = 10;
    static constexpr float kPunchElasticity = 1;

    void Awake() override { instance = this; }

    // At level start: a truck at once once the farm's first truck was called.
    void Init();
    // Each time a produce spot adds a product: the farm's first truck, once.
    void AddFirstTruck();
    void AddNewTruck();
    // Sends the current truck away and calls the next one, unless a change-over is running.
    void NextTruck(float delay);
    // Bounces the current truck, unless a bounce runs or there is no truck.
    void On_TruckPlacingAnimation();
    engine::Transform* GetCurrentCartonBottlesParent() const { return targetParent.get(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("levelno", &TruckManager::levelno);
        v.State("pauseProcess", &TruckManager::pauseProcess);
        v.Field("truckPrefab", &TruckManager::truckPrefab, engine::NotNull());
        v.State("currentTruck", &TruckManager::currentTruck);
        v.Field("instantiatePos", &TruckManager::instantiatePos, engine::NotNull());
        v.Field("reachedPos", &TruckManager::reachedPos, engine::NotNull());
        v.Field("exitPos", &TruckManager::exitPos, engine::NotNull());
        v.Field("truckPunchValue", &TruckManager::truckPunchValue);
        v.Field("truckPunchDuration", &TruckManager::truckPunchDuration, engine::AtLeast(0));
        v.Field("targetPos", &TruckManager::targetPos);
        v.Field("targetParent", &TruckManager::targetParent);
    }

private:
    TruckScript* MakeTruck(engine::Quaternion rotation);
    void StandAtTheBay();
    engine::Routine FirstTruck();
    engine::Routine Departure(float delay);
};
