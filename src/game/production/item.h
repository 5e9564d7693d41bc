#pragma once
// Moves an object to a spot under a new parent while its visual hops there.
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"

class Item : public engine::Component {
public:
    float animateTime = 0.3f;
    engine::Ref<engine::GameObject> bottle;  // the visual that hops
    float jumpPower = 0.5f;
    engine::Ref<engine::Transform> destination;

    void MoveBottle(engine::Vector3 destinationPosition, engine::Transform* parent);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("animateTime", &Item::animateTime, engine::AtLeast(0));
        v.Field("bottle", &Item::bottle);
        v.Field("jumpPower", &Item::jumpPower);
        v.Field("destination", &Item::destination);
    }
};
