#pragma once
// What workers and customers who walk to pick things up or to sit tell the rest of the game: where
// to walk next, and their pick and seat state.
#include "platform/core/math.h"
#include "platform/core/transform.h"

class IDropArea;

class ICollectable {
public:
    virtual ~ICollectable() = default;

    // Where the actor should walk now (the navigation agent's destination).
    virtual engine::Vector3 GetAvailableArea() = 0;
    // A transform to walk to; only the pick-up customer's brain answers it.
    virtual engine::Transform* GetAvailableAreaa() = 0;
    // Whether the actor's current pick is still reserved; false frees it.
    virtual void ChangePickedCondition(bool value) = 0;
    virtual void ChangeSeatedCondition(bool value) = 0;
    virtual bool GetSeatedCondition() = 0;
    virtual int GetMyType() = 0;
    virtual void SetTable(IDropArea* table) = 0;
    virtual void SetReachTarget(engine::Transform* target) = 0;
    virtual void SitToTable() = 0;
    virtual void LeaveTheTable() = 0;
    virtual void SetCanGoBack(bool value) = 0;
};
