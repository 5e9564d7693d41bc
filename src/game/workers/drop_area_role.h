#pragma once
// The delivering half the produce carrier and the factory-goods carrier share: a random drop area
// that accepts the worker's product, is not full and is one its stack controller sells into (only
// the factory-goods carrier serves tables), one of its stand points, kept while the area has room
// (a full area is given up and another chosen on the next frame).
#include <vector>

#include "game/selling/i_drop_area.h"
#include "game/workers/worker_role.h"

class DropAreaRole : public WorkerRole {
public:
    std::vector<engine::Ref<engine::Transform>> positions;  // stand points of the chosen area
    engine::Ref<IDropArea> dropArea;                        // the chosen area

    // The stand point to deliver at, or home.
    engine::Vector3 SetDroppingTrigger();
    // Drops stand points whose objects are gone.
    void RemoveEmpty();

    template <class V> static void Describe(V& v) {
        WorkerRole::Describe(v);
        v.State("positions", &DropAreaRole::positions);
        v.State("dropArea", &DropAreaRole::dropArea);
    }

protected:
    // Every area of the worker's type it may deliver to is full (with no registry, nothing says so).
    bool EveryAreaFull() const;
    // Whether the worker's stack controller sells into tables.
    virtual bool ServesTables() const = 0;
    // The stand point chosen, after the area is known to have room; null when it has none.
    engine::Transform* chosenStandPoint() const;

private:
    bool MayDeliverTo(IDropArea& area) const;
    // A random area it may deliver to, without a list (the choice is made often).
    IDropArea* RandomArea() const;
};
