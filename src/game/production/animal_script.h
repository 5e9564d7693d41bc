#pragma once
// The animals: the model in a pen that eats (a cow fills out as it eats, a sheep grows its fleece
// while a portion is eaten), and the loose hens and pigs that wander until the farmer picks them up.
#include <string>
#include <vector>

#include "platform/anim/animation_event.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/visual/renderer.h"

class AnimalScript : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::RoutineHandle eating_;  // the running eating or idle motion
    bool oneTime = false;           // the idle motion was asked for last

    // Bound to animation events and authored actions.
    void PlayEat();
    // Ignored when asked for the same `idle` as last time.
    void PlayIdle(bool idle);
    // The animal's clip calls the two by name ("PlayEat", "PlayIdle" with a bool).
    bool OnAnimationEvent(const std::string& name, const engine::EventArgument& argument) override;

    virtual engine::Routine Eating();
    virtual engine::Routine StopEating();
    // A portion takes `timeToPrepare` seconds to turn into a product.
    virtual void StartProduction(float timeToPrepare) { (void)timeToPrepare; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("oneTime", &AnimalScript::oneTime);
    }

protected:
    static constexpr float kMotionStepSeconds = 0.1f;
    static constexpr float kBlendStep = 2;
    static constexpr float kBlendFull = 100;
};

class CowScript final : public AnimalScript {
public:
    engine::Ref<engine::SkinnedMeshRenderer> skinBlend;
    float val = 0;  // blend weight of the full belly, 0..100

    engine::Routine Eating() override;
    engine::Routine StopEating() override;

    template <class V> static void Describe(V& v) {
        AnimalScript::Describe(v);
        v.Field("skinBlend", &CowScript::skinBlend);
        v.State("val", &CowScript::val);
    }

private:
    void SetBelly(float value);
};

class SheepScript final : public AnimalScript {
public:
    engine::Ref<engine::GameObject> trimmer;
    engine::Ref<engine::SkinnedMeshRenderer> whool;

    void StartProduction(float timeToPrepare) override;

    template <class V> static void Describe(V& v) {
        AnimalScript::Describe(v);
        v.Field("trimmer", &SheepScript::trimmer);
        v.Field("whool", &SheepScript::whool);
    }

private:
    void SetFleece(float value);
};

class FishScript final : public AnimalScript {
public:
    template <class V> static void Describe(V& v) { AnimalScript::Describe(v); }
};

// A loose animal walking from one of its kind to another, every 2 s a new one, facing where it
// goes. Self is the concrete class, so hens only visit hens and pigs only pigs.
template <class Self> class WanderingAnimal : public engine::Component {
public:
    std::vector<engine::Ref<Self>> _chickenScripts;  // every one of its kind, found at each cycle
    engine::RoutineHandle col;

    void Start() override { col = StartCoroutine(Wander()); }
    void Update() override;
    void OnDisable() override { StopAllCoroutines(); }

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    static constexpr float kCycleSeconds = 2;
    engine::Routine Wander();
};

class ChickenScript final : public WanderingAnimal<ChickenScript> {};

class PigScript final : public WanderingAnimal<PigScript> {
public:
    // A pig picked up as goods keeps no walking animation.
    void OnDisable() override;
};
