/*
 * Tracks a field from cutting to regrowth. Patches enter the lists through AddPatch,
 * GenerateBundle records what it throws in bundle, and the two RemoveBundle overrides take bundles
 * out again through ForgetBundle, which also reports whether few enough patches stand. Each
 * override then applies its own limit on the bundles left before calling Regrow, so regrowth is
 * tested when a bundle is removed, not when a patch is cut.
 */
#include "game/production/resource_controller.h"

#include <algorithm>

#include "game/carry/product_script.h"
#include "game/player/player_controller.h"
#include "game/production/food.h"
#include "game/production/fields_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr int32_t kDoubleYieldLevel = 2;
// The upward part of a throw is r / 5 in whole units for r in [20, 30): 4 or 5.
constexpr int kThrowMin = 20;
constexpr int kThrowMax = 30;
constexpr int kThrowDivisor = 5;
constexpr float kThrowBack = 2;

bool Holds(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
}

void Remove(std::vector<Ref<GameObject>>& list, const GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ResourceController::Start() {
    if (FieldsManager::instance)
        FieldsManager::instance->AddCurrentResource(this);
    else
        engine::Log::Error("ResourceController ", gameObject()->name(), ": the level has no FieldsManager");
    rC = this;
}

void ResourceController::AddPatch(GameObject* patch) {
    if (!Holds(activePatch, patch)) activePatch.emplace_back(patch);
    // Unlike activePatch, this list is not shortened by RemovePatch, so Regrow can still find the
    // patches that were cut.
    if (!Holds(allFieldPatches, patch)) allFieldPatches.emplace_back(patch);
}

void ResourceController::RemovePatch(GameObject* patch) { Remove(activePatch, patch); }

void ResourceController::AddPatchIntoInActive(GameObject* patch) {
    inActivePatch.emplace_back(patch);
    patch->SetActive(false);
}

void ResourceController::GenerateBundle(Vector3 position, int32_t level) {
    FieldsManager* fields = FieldsManager::instance.get();
    if (fields == nullptr) {
        engine::Log::Error("ResourceController ", gameObject()->name(), ": no FieldsManager to spawn bundles");
        return;
    }
    // With no player the backward part is zero and the bundle goes straight up.
    Vector3 playerForward = PlayerController::instance ? PlayerController::instance->transform()->forward() : Vector3::zero();
    int count = level == kDoubleYieldLevel ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        GameObject* thrown = fields->SpawnBundle(level, position, engine::Quaternion::identity());
        if (thrown == nullptr) continue;
        if (auto* product = thrown->GetComponent<ProductScript>()) {
            product->SetLevelNo(level);
            product->SetGrassController(this);
        }
        // A kinematic body ignores forces, so the flag has to go off before the impulse is
        // applied.
        if (auto* body = thrown->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            int up = engine::Random::Range(kThrowMin, kThrowMax) / kThrowDivisor;
            body->AddForce(Vector3::up() * static_cast<float>(up) - playerForward * kThrowBack, engine::ForceMode::Impulse);
        }
        bundle.emplace_back(thrown);
    }
}

// A bundle that is not listed changes nothing in the list. The patch limit is inclusive: 5
// standing patches give true, 6 give false.
bool ResourceController::ForgetBundle(GameObject* bundleObject) {
    Remove(bundle, bundleObject);
    return activePatch.size() <= kBarePatches;
}

std::vector<GameObject*> ResourceController::Regrow() {
    inActivePatch.clear();
    // The patches are copied out before any is activated, because activation registers them in the
    // lists again; empty references are dropped.
    std::vector<GameObject*> patches;
    for (const auto& patch : allFieldPatches)
        if (patch) patches.push_back(patch.get());
    for (GameObject* patch : patches) patch->SetActive(true);  // each registers as standing again
    inActivePatch.clear();
    return patches;
}

void GrassController::RemoveBundle(GameObject* bundleObject) {
    // ForgetBundle has to come first, so that the emptiness test no longer sees the bundle just
    // taken.
    if (ForgetBundle(bundleObject) && bundle.empty()) Regrow();
}

void VegetablesController::RemoveBundle(GameObject* bundleObject) {
    // The count is taken after the removal: 2 bundles left allow regrowth, 3 do not.
    if (!ForgetBundle(bundleObject) || bundle.size() >= kBundlesLeftForRegrowth) return;
    for (GameObject* patch : Regrow())
        if (auto* crop = patch->GetComponent<Food>()) crop->PopUpCrop();
}
