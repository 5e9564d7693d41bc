#pragma once
// Marks a point where visitors stand to use a drop area; it knows the area on its own object.
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class StandingPosition : public engine::Component {
public:
    engine::Ref<IDropArea> myArea;

    void Start() override { myArea = GetComponent<IDropArea>(); }
    // Items are never handed to a standing point.
    void AddItems(engine::GameObject*) {}

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("myArea", &StandingPosition::myArea);
    }
};
