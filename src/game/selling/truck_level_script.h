#pragma once
// What a truck level's scene keeps together: how many cartons it fills, the cartons and the demand
// bubble's parts. Authored data only; no code reads it.
#include <cstdint>
#include <vector>

#include "game/production/carton_script.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class TruckLevelScript : public engine::Component {
public:
    int32_t targetCartons = 1;
    std::vector<engine::Ref<CartonScript>> cartonScripts;
    engine::Ref<engine::GameObject> demandImage;
    engine::Ref<engine::GameObject> bottleImage;
    engine::Ref<engine::GameObject> smilyImage;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("targetCartons", &TruckLevelScript::targetCartons, engine::AtLeast(0));
        v.Field("cartonScripts", &TruckLevelScript::cartonScripts);
        v.Field("demandImage", &TruckLevelScript::demandImage);
        v.Field("bottleImage", &TruckLevelScript::bottleImage);
        v.Field("smilyImage", &TruckLevelScript::smilyImage);
    }
};
