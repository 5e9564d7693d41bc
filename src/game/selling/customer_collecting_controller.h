#pragma once
// The pick-up customer's brain: each frame it says where to walk. First to a stand point of a random
// rack of its product; once close, to a rack that has items; once full (and allowed), home.
#include <cstdint>
#include <vector>

#include "game/carry/product_script.h"
#include "game/carry/stacking_controller.h"
#include "game/production/i_collectable.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class CustomerCollectingController : public engine::Component, public ICollectable {
public:
    static constexpr float kNearStandPoint = 1.5f;

    engine::Ref<engine::GameObject> currentMilkFoodCollectTrigger;  // kept for the templates; not used
    engine::Ref<engine::Transform> defaultPosition;  // the spawn point it returns to
    engine::Ref<StackingController> stackingController;
    bool isPicked = false;     // a pick-up spot has been chosen
    bool goingToPick = false;  // kept for the templates; not read
    ProductScript::Type type = ProductScript::Type::none;  // what the customer buys
    bool canGoBack = false;                                // may leave once full
    engine::Ref<engine::Transform> mySelectedArea;         // the stand point aimed at
    float distance = 0;
    std::vector<engine::Ref<engine::Transform>> positions;  // stand points of the chosen rack
    int32_t ran = 0;

    engine::Vector3 GetAvailableArea() override;
    engine::Transform* GetAvailableAreaa() override;
    void ChangePickedCondition(bool) override { isPicked = false; }
    bool GetSeatedCondition() override;
    int GetMyType() override { return static_cast<int>(type); }
    void SetCanGoBack(bool value) override { canGoBack = value; }
    void SetTable(IDropArea*) override {}
    void SetDefaultPosition(engine::Transform* position) { defaultPosition = position; }
    // Not for a pick-up customer; nothing asks them of one.
    void ChangeSeatedCondition(bool) override;
    void SetReachTarget(engine::Transform*) override;
    void SitToTable() override;
    void LeaveTheTable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("currentMilkFoodCollectTrigger", &CustomerCollectingController::currentMilkFoodCollectTrigger);
        v.Field("defaultPosition", &CustomerCollectingController::defaultPosition);
        v.Field("stackingController", &CustomerCollectingController::stackingController);
        v.State("isPicked", &CustomerCollectingController::isPicked);
        v.Field("goingToPick", &CustomerCollectingController::goingToPick);
        v.Field("type", &CustomerCollectingController::type);
        v.State("canGoBack", &CustomerCollectingController::canGoBack);
        v.State("mySelectedArea", &CustomerCollectingController::mySelectedArea);
        v.State("distance", &CustomerCollectingController::distance);
        v.State("positions", &CustomerCollectingController::positions);
        v.State("ran", &CustomerCollectingController::ran);
    }

private:
    // The point to walk to this frame; the customer's own transform means "stand still".
    engine::Transform* Choose();
    engine::Transform* SelectFrom(std::vector<engine::Ref<engine::Transform>> standPoints);
    bool HasRoom() const;
};
