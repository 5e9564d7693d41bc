#pragma once
// One customer of a counter queue: it walks to the spot its manager gives it (again whenever the
// queue moves up), stands there facing the selling point with its demand bubble and a sad face,
// and once served turns happy, carries its item back to the spawn point and is removed.
#include <vector>

#include "game/selling/emoji.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/routine/routine.h"

class SellingPointScript;

class CustomerIdle : public engine::Component {
public:
    static constexpr float kWalkSpeed = 5;
    static constexpr float kReachDistance = 0.5f;
    static constexpr float kHappySeconds = 2;
    static constexpr float kLeaveSeconds = 1 + 5;  // from leaving the spot to removal

    bool hardAngry = false;  // not used
    engine::Ref<engine::Transform> allmodels;  // the alternative bodies, one shown
    engine::Ref<engine::GameObject> iceCreamGB;  // where the served item goes
    engine::Ref<engine::GameObject> coffeeGB;
    engine::Ref<EmojiManager> emojiManager;  // not called
    engine::Ref<engine::Animator> animator;   // the chosen model's
    std::vector<engine::Ref<engine::Animator>> faceAnimator;
    engine::Ref<engine::GameObject> demandImage;
    engine::Ref<engine::GameObject> iceCreamImage;
    engine::Ref<engine::GameObject> upgradedIceCreamImage;
    engine::Ref<engine::GameObject> coffeeImage;
    engine::Ref<engine::GameObject> smilyImage;
    engine::Ref<engine::GameObject> angryImage;
    engine::Ref<engine::GameObject> vfx_coffee;  // not used
    engine::Ref<engine::GameObject> myModel;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::Transform> myTargetPos;
    bool stop = false;    // standing at the spot, facing the selling point
    bool goBack = false;  // served and leaving
    engine::Ref<SellingPointScript> _sellingPointScript;
    float distance = 0;

    void Start() override;
    void Update() override;

    void SetCounterTarget(engine::Transform* target);
    void EnableDemand();
    void PlayFaceAnimation(bool ishappy);
    // Being served.
    void CollectPopcorn();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("hardAngry", &CustomerIdle::hardAngry);
        v.Field("allmodels", &CustomerIdle::allmodels);
        v.Field("iceCreamGB", &CustomerIdle::iceCreamGB);
        v.Field("coffeeGB", &CustomerIdle::coffeeGB);
        v.Field("emojiManager", &CustomerIdle::emojiManager);
        v.State("animator", &CustomerIdle::animator);
        v.Field("faceAnimator", &CustomerIdle::faceAnimator);
        v.Field("demandImage", &CustomerIdle::demandImage);
        v.Field("iceCreamImage", &CustomerIdle::iceCreamImage);
        v.Field("upgradedIceCreamImage", &CustomerIdle::upgradedIceCreamImage);
        v.Field("coffeeImage", &CustomerIdle::coffeeImage);
        v.Field("smilyImage", &CustomerIdle::smilyImage);
        v.Field("angryImage", &CustomerIdle::angryImage);
        v.Field("vfx_coffee", &CustomerIdle::vfx_coffee);
        v.State("myModel", &CustomerIdle::myModel);
        v.Field("navMeshAgent", &CustomerIdle::navMeshAgent);
        v.State("myTargetPos", &CustomerIdle::myTargetPos);
        v.State("stop", &CustomerIdle::stop);
        v.State("goBack", &CustomerIdle::goBack);
        v.State("_sellingPointScript", &CustomerIdle::_sellingPointScript);
        v.State("distance", &CustomerIdle::distance);
    }

private:
    void ChooseModel();
    void FaceSellingPoint();
    void Animate();
    void SetActive(const engine::Ref<engine::GameObject>& part, bool on);
    // An emoji burst from the customer's own emitter, if it carries one: sad while it waits at
    // its spot, happy when served.
    void ShowEmotion(EmojiType type);
    engine::Routine Served();
};
