/*
 * Moves the animals: blend shapes for those in pens, walking for the loose ones. In AnimalScript
 * an animation event or a direct call starts one of two coroutines, and the concrete animal
 * decides what they do. SheepScript instead follows production through a tween, which stopping the
 * coroutines does not end. A wandering animal runs one endless loop that picks destinations, while
 * Update turns its body along its velocity.
 */
#include "game/production/animal_script.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

using engine::Routine;
using engine::WaitForSeconds;

// ---------------------------------------------------------------- AnimalScript

void AnimalScript::PlayEat() {
    // Eating and StopEating both change the same blend weight in a cow, so the old motion must end
    // first or the two would pull against each other.
    StopAllCoroutines();
    eating_ = StartCoroutine(Eating());
}

void AnimalScript::PlayIdle(bool idle) {
    // Any change of the flag, to true or to false, starts StopEating. The flag begins as false, so
    // a first call with false does nothing.
    if (oneTime == idle) return;
    oneTime = idle;
    StopAllCoroutines();
    eating_ = StartCoroutine(StopEating());
}

bool AnimalScript::OnAnimationEvent(const std::string& name, const engine::EventArgument& argument) {
    if (name == "PlayEat") {
        PlayEat();
        return true;
    }
    if (name == "PlayIdle") {
        PlayIdle(argument.boolValue);
        return true;
    }
    return false;
}

Routine AnimalScript::Eating() { co_await WaitForSeconds{kMotionStepSeconds}; }

Routine AnimalScript::StopEating() { co_await WaitForSeconds{kMotionStepSeconds}; }

// ---------------------------------------------------------------- CowScript

void CowScript::SetBelly(float value) {
    val = value;
    if (skinBlend) skinBlend->SetBlendShapeWeight(0, val);
}

Routine CowScript::Eating() {
    // Goes on from the current weight, so an interrupted meal resumes where the belly stands. From
    // 0 it takes 50 steps of 2, about 5 s at 0.1 s each.
    while (val < kBlendFull) {
        SetBelly(std::min(kBlendFull, val + kBlendStep));
        co_await WaitForSeconds{kMotionStepSeconds};
    }
}

Routine CowScript::StopEating() {
    while (val > 0) {
        SetBelly(std::max(0.0f, val - kBlendStep));
        co_await WaitForSeconds{kMotionStepSeconds};
    }
}

// ---------------------------------------------------------------- SheepScript

void SheepScript::SetFleece(float value) {
    if (whool) whool->SetBlendShapeWeight(0, value);
}

void SheepScript::StartProduction(float timeToPrepare) {
    engine::Ref<SheepScript> self = this;
    // The fleece grows evenly with the portion: with 4 s to prepare, the weight is 50 after 2 s.
    // The callbacks test self because the sheep may be gone before the tween ends.
    engine::Tween::Float(0, kBlendFull, timeToPrepare, [self](float value) {
        if (self) self->SetFleece(value);
    })
        .SetEase(engine::Ease::Linear)
        .OnStart([self] {
            if (!self) return;
            if (self->trimmer) self->trimmer->SetActive(true);
            self->SetFleece(0);
        })
        .OnComplete([self] {
            if (!self) return;
            self->SetFleece(kBlendFull);
            if (self->trimmer) self->trimmer->SetActive(false);
        });
}

// ---------------------------------------------------------------- wandering animals

template <class Self> Routine WanderingAnimal<Self>::Wander() {
    for (;;) {
        // Rebuilt each cycle because animals come and go. The list may include this animal itself.
        _chickenScripts.clear();
        for (Self* other : engine::FindObjectsOfType<Self>()) _chickenScripts.emplace_back(other);
        auto* agent = GetComponent<engine::NavMeshAgent>();
        if (agent != nullptr && !_chickenScripts.empty()) {
            // The size as upper bound relies on Range leaving it out: three animals give 0 to 2.
            int pick = engine::Random::Range(0, static_cast<int>(_chickenScripts.size()));
            if (Self* target = _chickenScripts[static_cast<size_t>(pick)].get())
                agent->SetDestination(target->transform()->position());
        }
        co_await WaitForSeconds{kCycleSeconds};
    }
}

template <class Self> void WanderingAnimal<Self>::Update() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    engine::Vector3 velocity = body->velocity();
    // Standing still it keeps the way it faces.
    if (velocity.sqrMagnitude() > 1e-8f) body->SetRotation(engine::Quaternion::LookRotation(velocity, engine::Vector3::up()));
}

// The template's bodies live in this source file, so each concrete animal needs its own
// instantiation here or it won't link.
template class WanderingAnimal<ChickenScript>;
template class WanderingAnimal<PigScript>;

void PigScript::OnDisable() {
    WanderingAnimal<PigScript>::OnDisable();
    // The search includes inactive objects, since the pig may already be inactive when this runs.
    if (auto* animator = GetComponentInChildren<engine::Animator>(true)) engine::Destroy(animator);
}
