/*
 * Tracks the farmer's stay with one flag: entering arms it, and the first finger lift opens the
 * panel and disarms it.
 */
#include "game/progression/upgrade_area_trigger.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

void UpgradeAreaTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player") || inTrigger) return;
    inTrigger = true;
    // Resets the size first so that the growth to 1.5 starts from 1.
    transform()->SetLocalScale(engine::Vector3::one());
    engine::Tween::Scale(transform(), kLargeScale, kScaleSeconds);
}

// Once per stay: the panel opens on the first finger lift after stepping in.
void UpgradeAreaTrigger::Update() {
    if (!inTrigger || !engine::Input::GetMouseButtonUp(0)) return;
    if (upgradeCanvas) upgradeCanvas->SetActive(true);
    inTrigger = false;
}

void UpgradeAreaTrigger::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    inTrigger = false;
    engine::Tween::Scale(transform(), 1, kScaleSeconds);
    // Does not depend on inTrigger, which is already false once the panel has opened.
    if (upgradeCanvas) upgradeCanvas->SetActive(false);
}
