#pragma once
// The farmer's hub: his movement, animation and stack; the grass cutter; the speed and capacity
// boosts; the floating pickup text; the walk through the level gate.
#include <optional>
#include <string>
#include <vector>

#include "game/carry/stacking_controller.h"
#include "game/player/animator_controller.h"
#include "game/player/ianimator.h"
#include "game/player/joystick_controls.h"
#include "platform/anim/animation_event.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/text.h"
#include "platform/visual/particle_system.h"

class PlayerController : public engine::Component, public IAnimator, public engine::AnimationEventReceiver {
public:
    static inline engine::Ref<PlayerController> instance;

    engine::Ref<AnimatorController> animatorController;
    engine::Ref<JoyStickControls> joyStickControls;
    engine::Ref<engine::GameObject> grassCutter;          // the cutter model, shown by an animation event
    engine::Ref<engine::TweenAnimation> rotationTween;    // played when the cutter comes out or goes away
    engine::Ref<engine::GameObject> rotationParticle;     // shown at the same moment
    bool isMoving = false;                                // animation control runs only while set
    bool cutterInHand = false;
    engine::Ref<StackingController> stackingController;   // his stacks (on him or a child)
    engine::Ref<engine::ParticleSystem> upgradeParticles;  // played when a boost starts
    engine::Ref<engine::ParticleSystem> grassParticles;    // cut grass
    std::vector<engine::Ref<engine::GameObject>> PowerGloves;  // shown while the capacity boost runs
    std::vector<engine::Ref<engine::GameObject>> PowerShoes;   // shown while the speed boost runs
    engine::Ref<engine::RichTextLabel> cashText;              // floating text over the farmer
    engine::Ref<engine::Joystick> variableJoystick;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowGrassCutter(bool show);
    // Serves as the cutting animation's event: the cutter appears only while cutting.
    void CheckCutter();
    void SetGrassParticleColor(engine::Color color);
    // The cutting clip's "CheckCutter" event.
    bool OnAnimationEvent(const std::string& name, const engine::EventArgument& argument) override;
    void PlayBoxRun(bool value) override;
    void PlayIdleTrigger() override;
    StackingController* GetStackController() const { return stackingController.get(); }
    void AddSpeed();
    void ResetSpeed();
    void AddCapacity();
    void ResetCapacity();
    void EnablePowerShoes(bool value) { SetAllActive(PowerShoes, value); }
    void EnablePowerGloves(bool value) { SetAllActive(PowerGloves, value); }
    // `cash` is the running pickup sum, already formatted.
    void SetCash(const std::string& cash);
    // Steps off a pen that unlocked under him.
    void MoveAwayAfterUnlock(engine::Vector3 position);
    // Walks him through the level gate; animation control stops for good.
    void MoveToNextLevel(engine::Transform* target, float duration);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("animatorController", &PlayerController::animatorController);
        v.Field("joyStickControls", &PlayerController::joyStickControls);
        v.Field("grassCutter", &PlayerController::grassCutter);
        v.Field("rotationTween", &PlayerController::rotationTween);
        v.Field("rotationParticle", &PlayerController::rotationParticle);
        v.Field("isMoving", &PlayerController::isMoving);
        v.State("cutterInHand", &PlayerController::cutterInHand);
        v.Field("stackingController", &PlayerController::stackingController);
        v.Field("upgradeParticles", &PlayerController::upgradeParticles);
        v.Field("grassParticles", &PlayerController::grassParticles);
        v.Field("PowerGloves", &PlayerController::PowerGloves);
        v.Field("PowerShoes", &PlayerController::PowerShoes);
        v.Field("cashText", &PlayerController::cashText);
        v.State("variableJoystick", &PlayerController::variableJoystick);
    }

private:
    // Lifts the pickup text above the taller of his stacks: over a tall stack it would cover the
    // stack and its "MAX" label.
    void RaiseCashTextAboveStacks();
    std::optional<float> cashTextHeight_;  // the pickup text's authored height over him
    static void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool value);
    void PlayBoostEffects();
    void PlayCutterSwap();
};

// Switches between the rig that follows the farmer and the one that shows the truck arrival.
class CameraManager : public engine::Component {
public:
    static inline engine::Ref<CameraManager> instance;

    engine::Ref<engine::GameObject> followPlayerCam;
    engine::Ref<engine::GameObject> truckLocation;

    void Awake() override { instance = this; }

    void EnablePlayerFollowCam(bool value) {
        if (followPlayerCam) followPlayerCam->SetActive(value);
    }
    void EnableTruckLocationCam(bool value) {
        if (truckLocation) truckLocation->SetActive(value);
    }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("followPlayerCam", &CameraManager::followPlayerCam);
        v.Field("truckLocation", &CameraManager::truckLocation);
    }
};
