#pragma once
// One cash bundle on a pile. Collecting it flies it to the farmer, where it credits one note's
// worth to the balance and marks the farm's start cash as taken.
#include <vector>

#include "game/core/cash_flow.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"

class Cash : public engine::Component {
public:
    float speed = 0;           // kept for the templates; the flight has fixed timings
    float speedVariation = 0;  // likewise
    engine::Ref<engine::TweenAnimation> childObject;  // the visible note's authored tween
    engine::Vector3 cashCollectingPosition{};
    bool collecting = false;
    std::vector<engine::Ref<engine::TweenAnimation>> allDotweens;  // killed when cashed
    // What the note is, for the balance's ledger: set by the pile it lands on.
    CashFlow flow = CashFlow::customers;

    // Starts the flight to the farmer once; later calls are ignored.
    void Collect();
    void DestroyMe(engine::GameObject* go);
    // Tweens started on this bundle (the note's hops), killed with it when it is cashed.
    void RememberTween(engine::Tween tween) { allInsideDotweens.push_back(tween); }
    // The move that lands the bundle on its pile, stopped if the bundle is collected mid-flight.
    void SetLandingTween(engine::Tween tween) { landing_ = tween; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("speed", &Cash::speed);
        v.Field("speedVariation", &Cash::speedVariation);
        v.Field("childObject", &Cash::childObject);
        v.State("cashCollectingPosition", &Cash::cashCollectingPosition);
        v.State("collecting", &Cash::collecting);
        v.Field("allDotweens", &Cash::allDotweens);
        v.State("flow", &Cash::flow);
    }

    static constexpr float kMaxStartDelay = 0.5f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kDestroyDelay = 0.2f;

private:
    engine::Routine FlyToPlayer();
    void Cashed();
    engine::Transform* Note() const;

    std::vector<engine::Tween> allInsideDotweens;  // handles, not authored data
    engine::Tween landing_;
};
