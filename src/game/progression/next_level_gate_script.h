#pragma once
// The gate at the end of a farm, bought through its own pay-in zone (`cashSystem`). Once bought it
// opens (the "gateUnlock" tween animations of its parts), the farmer walks through it on his own,
// the screen closes in, the farm counter ("main_levelno") counts the farm as completed and the boot
// object loads the next farm's scene.
//
// The walk-out survives a kill: the counter advances before the scene changes, so a restart after
// that lands on the next farm; a restart before it finds the gate bought and the counter still on
// this farm, and the gate walks the farmer out again.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween_animation.h"

class CashUnlockSystem;

class NextLevelGateScript : public engine::Component {
public:
    static constexpr const char* kOpenAnimation = "gateUnlock";

    std::vector<engine::Ref<engine::TweenAnimation>> gateParts;  // the moving parts
    engine::Ref<engine::Transform> playerRoadTargetPos;          // on the road behind the gate
    engine::Ref<engine::GameObject> cashSystem;                  // the gate's pay-in zone

    void Start() override;

    // The zone's unlock action: opens the gate and walks the farmer out.
    void OnGateUnlock();
    void LetMovePlayerToNextLevel();

    // Bought, and the farm counter has not yet counted this farm as completed: a walk-out that a
    // kill cut short.
    bool WalkOutPending() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("gateParts", &NextLevelGateScript::gateParts, engine::NotNull());
        v.Field("playerRoadTargetPos", &NextLevelGateScript::playerRoadTargetPos, engine::NotNull());
        v.Field("cashSystem", &NextLevelGateScript::cashSystem, engine::NotNull());
    }

private:
    engine::Routine WalkOut();
    // Waits for the start loading bar to go, so the resumed walk-out is seen, then runs it.
    engine::Routine ResumeWalkOut();
    CashUnlockSystem* Zone() const;
};
