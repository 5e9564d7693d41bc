#pragma once
// What a table (and anything that orders directly) asks of a customer.
#include "platform/core/transform.h"

class IDropArea;

class ICustomer {
public:
    virtual ~ICustomer() = default;

    // Walking (false while seated).
    virtual bool Moving() const = 0;
    virtual void SetMoving(bool value) = 0;
    // Eating one item at a table.
    virtual bool Eating() const = 0;
    virtual void SetEating(bool value) = 0;
    // Direct ordering: walk to `destination` and book itself at `dropArea`.
    virtual void SetDestination(engine::Transform* destination, IDropArea* dropArea) = 0;
    virtual void AddMyItem() = 0;
    virtual void DestinationReached() = 0;
    virtual bool NeedMoreItems() = 0;
    virtual void TaskCompleted() = 0;
    virtual void SitToTable() = 0;
    virtual void LeaveTheTable() = 0;
    virtual void EnableEating(bool start) = 0;
};
