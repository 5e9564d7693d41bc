#pragma once
// A delivery carton: its slots, handed out one by one, and the animations a truck scene binds to
// its events (it pops up, and closes once filled).
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class CartonScript : public engine::Component {
public:
    engine::Ref<engine::Transform> bottlesParent;
    std::vector<engine::Ref<engine::Transform>> bottleLocations;  // the carton's slots
    int32_t counter = 0;                                          // the next slot
    engine::Ref<engine::Transform> t;                             // the last slot handed out

    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kCloseDelay = 0.5f;

    // The next slot; a full carton keeps answering its last one.
    engine::Transform* GetCurrentBottleLocation();
    bool IsCartonCompleted() const { return counter == static_cast<int32_t>(bottleLocations.size()); }
    // Pops the carton up from nothing; once it stands, the truck cycle may go on (pauseProcess).
    void AnimateForStart();
    // Plays the authored closing animation half a second later.
    void CartonCloseAnimation();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("bottlesParent", &CartonScript::bottlesParent);
        v.Field("bottleLocations", &CartonScript::bottleLocations);
        v.State("counter", &CartonScript::counter);
        v.State("t", &CartonScript::t);
    }

private:
    void EnableAnimator();
};
