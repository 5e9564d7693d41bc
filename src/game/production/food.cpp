/*
 * Lets the patches of a field register with their controller, grow back and be cut into bundles. A
 * patch looks up its controller among its parents on waking, and each later enable or disable adds
 * it there or removes it. Grass patches also take the field's shared material and set its
 * tessellation from the device's memory. A crop patch touched by a collider tagged "cutter" plays
 * its particle, is handed to the controller as inactive, and then has a bundle generated at its
 * position.
 */
#include "game/production/food.h"

#include "game/production/field.h"
#include "game/production/fields_manager.h"
#include "game/production/resource_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/system_info.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"
#include "platform/visual/renderer.h"
#include "platform/visual/shader_properties.h"

namespace {

constexpr float kPopUpSeconds = 0.01f;
constexpr float kPopUpDelayMin = 0.02f;
constexpr float kPopUpDelayMax = 0.1f;

}  // namespace

// ---------------------------------------------------------------- Food

void Food::Register(bool shown) {
    if (!rC) return;
    if (shown)
        rC->AddPatch(gameObject());
    else
        rC->RemovePatch(gameObject());
}

void Food::PopUpCrop() {
    engine::Transform* t = transform();
    // Flattened first so that the tween has a height to grow from. The random delay, 0.02 to 0.1
    // seconds, spreads out the moments at which neighbouring patches rise.
    t->SetLocalScale({1, 0, 1});
    engine::Tween::ScaleY(t, 1, kPopUpSeconds)
        .SetEase(engine::Ease::InBounce)
        .SetDelay(engine::Random::Range(kPopUpDelayMin, kPopUpDelayMax));
}

void Food::PunchMe() {
    if (auto* animation = GetComponent<engine::TweenAnimation>()) animation->DORestart();
}

// ---------------------------------------------------------------- GrassScript

void GrassScript::Awake() {
    rC = GetComponentInParent<::ResourceController>();
    if (!rC) engine::Log::Error("GrassScript ", gameObject()->name(), ": no ResourceController in its parents");
    GrassFieldSetup* field = GetComponentInParent<GrassFieldSetup>();
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (field != nullptr && renderer != nullptr && !field->grassMaterial.empty()) {
        // The material is shared, so the detail that RamChecker writes to it below applies to the
        // other patches using it as well.
        renderer->SetSharedMaterial(field->grassMaterial);
        myMaterial = renderer->sharedMaterial();
    }
    RamChecker();
}

int GrassScript::returnMem() { return engine::SystemInfo::graphicsMemorySize(); }

void GrassScript::RamChecker() {
    if (!myMaterial || myMaterial->shader().empty()) return;
    const int system = engine::SystemInfo::systemMemorySize();
    const int graphics = returnMem();
    float detail = 2;
    // The order of the tests matters at the shared bound. With 4096 system and 2048 graphics the
    // second test matches before the third, giving 2; 6000 and 2048 reach the third and give 3;
    // 3000 and 256 give 1. Pairs that match no test, such as 6000 and 600, keep the initial 2.
    if (system <= 4096 && graphics < 512) {
        detail = 1;
    } else if (system >= 2048 && system <= 4096 && graphics > 512) {
        detail = 2;
    } else if (system >= 4096 && graphics >= 1024) {
        detail = 3;
    } else {
        engine::Log::Debug("aa");
    }
    myMaterial->SetFloat(engine::Shader::PropertyToID("_TessellationUniform"), detail);
}

// ---------------------------------------------------------------- VegetableScript

void VegetableScript::Awake() {
    rC = GetComponentInParent<::ResourceController>();
    if (!rC) engine::Log::Error("VegetableScript ", gameObject()->name(), ": no ResourceController in its parents");
}

void VegetableScript::EnableCrop(int32_t levelNo) {
    // Hiding comes before the range check, so a kind without a visual leaves the patch showing
    // none instead of the previous crop.
    for (const auto& crop : crops)
        if (crop) crop->SetActive(false);
    if (levelNo < 0 || static_cast<size_t>(levelNo) >= crops.size()) {
        engine::Log::Error("VegetableScript ", gameObject()->name(), ": no crop visual for kind ", levelNo);
        return;
    }
    if (crops[static_cast<size_t>(levelNo)]) crops[static_cast<size_t>(levelNo)]->SetActive(true);
}

// The particle is moved out from under the patch so it keeps playing after the patch hides.
void VegetableScript::PlayCuttingParticle() {
    if (!cuttingParticle) return;
    engine::Transform* particle = cuttingParticle->transform();
    // After an earlier cut the particle may still sit under the manager's particleParent, so it is
    // first brought back to this patch's particlePosition, where local zero is the spot to play
    // at.
    particle->SetParent(particlePosition.get());
    particle->SetLocalPosition(engine::Vector3::zero());
    if (FieldsManager::instance) particle->SetParent(FieldsManager::instance->particleParent.get());
    // Stopped first so that a cut soon after the last one starts the effect again.
    cuttingParticle->Stop();
    cuttingParticle->Play();
}

void VegetableScript::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag("cutter") || !rC) return;
    PlayCuttingParticle();
    rC->AddPatchIntoInActive(gameObject());
    // The field a patch grows on (a crop field, or the cuttable grass of a grass field) names its kind.
    Field* field = GetComponentInParent<Field>();
    // A patch with no field among its parents yields kind 0.
    rC->GenerateBundle(transform()->position(), field ? field->Levelno() : 0);
    PunchMe();
}
