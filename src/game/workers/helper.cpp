/*
 * Drives a worker's body from its role's answers. Each frame the role names a point, the agent is
 * sent there, and the distance left decides between the standing and walking states. That state
 * then switches the trigger volume, while the agent's velocity feeds the animation. Speeds are
 * read at the start and again whenever an upgrade completes.
 */
#include "game/workers/helper.h"

#include <algorithm>

#include "game/progression/upgrades_manager.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace {
// The agent halts within a hair of its stopping distance; that hair counts as arrived.
constexpr float kArrivalSlack = 0.01f;
}  // namespace

void Helper::OnEnable() {
    if (hireMe) hireMe->SetActive(false);
    // The callback captures this, so OnDisable has to cancel it; a zero token means nothing is
    // subscribed.
    upgradeToken_ = UpgradesManager::SubscribeUpgradeComplete([this] { CheckUpgrade(); });
}

void Helper::OnDisable() {
    if (upgradeToken_ != 0) UpgradesManager::UnSubscribeUpgradeComplete(upgradeToken_);
    upgradeToken_ = 0;
}

void Helper::Start() {
    // The role sits beside the stack controller, on the worker or its "Stacks" child.
    collectable = GetComponentInChildren<ICollectable>();
    stackingController = GetComponentInChildren<StackingController>();
    // Looks only at colliders on the stack controller's own object; with several triggers there,
    // the last one is used.
    if (stackingController)
        for (engine::Collider* collider : stackingController->GetComponents<engine::Collider>())
            if (collider->isTrigger()) volume_ = collider;
    if (!collectable) engine::Log::Error("Helper '", name(), "': no role (ICollectable) on the worker");
    // Upgrades completed before this worker subscribed sent it no notice, so the present levels
    // are read here.
    CheckUpgrade();
}

void Helper::CheckUpgrade() {
    UpgradesManager* upgrades = UpgradesManager::instance.get();
    if (upgrades == nullptr) return;
    curretSpeed = upgrades->GetUpgradeValue(UpgradeName::HelperSpeed);
    const int32_t level = upgrades->GetUpgradeIndex(UpgradeName::PlayerSpeed);
    // The empty test must come first, since the clamp needs a last index of at least 0. With 3
    // speeds, level 5 uses index 2.
    if (animatorController && animatorController->animator && !animatorSpeed.empty())
        animatorController->animator->speed =
            animatorSpeed[static_cast<size_t>(std::clamp<int32_t>(level, 0, static_cast<int32_t>(animatorSpeed.size()) - 1))];
    if (player) player->SetSpeed(curretSpeed);
}

void Helper::Update() {
    if (!player || !collectable || !player->isActiveAndEnabled()) return;
    player->SetDestination(collectable->GetAvailableArea());
    // With a stopping distance of 0.5, a worker 0.505 away counts as arrived; without the slack it
    // could stay in the walking state for good.
    if (player->remainingDistance() <= player->stoppingDistance() + kArrivalSlack)
        Arrive();
    else
        Leave();
    // A worker touches stations only where it has stopped.
    if (volume_) volume_->SetEnabled(!isWalking);
    // The squared speed is capped at 1: a speed of 0.5 gives 0.25, and 1 or more gives 1.
    if (animatorController)
        animatorController->ControlPlayerAnimation(std::min(player->velocity().sqrMagnitude(), 1.0f));
}

void Helper::Arrive() {
    isWalking = false;
    // A worker with the carrying states returns here, so it does not turn to lookAtPosition.
    if (hasStack) {
        helperState = HelperState::idleStacking;
        if (animatorController) animatorController->PlayCarryStill(true);
        return;
    }
    helperState = HelperState::idle;
    FaceLookAt();
}

void Helper::Leave() {
    isWalking = true;
    if (hasStack) {
        if (animatorController) animatorController->PlayCarryStill(false);
        helperState = HelperState::walkingStacking;
        return;
    }
    helperState = HelperState::walking;
}

void Helper::FaceLookAt() {
    if (!lookAtPosition) return;
    engine::Vector3 at = lookAtPosition->position();
    engine::Vector3 here = transform()->position();
    // Height is left out so the worker turns without tilting; a nearly zero offset gives no
    // direction to look along and is skipped below.
    engine::Vector3 towards{at.x - here.x, 0, at.z - here.z};
    if (towards.sqrMagnitude() > 1e-6f) transform()->SetRotation(engine::Quaternion::LookRotation(towards));
}

void Helper::PlayBoxRun(bool value) {
    if (animatorController) animatorController->PlayBoxRun(value);
}

void Helper::PlayIdleTrigger() {
    if (animatorController) animatorController->PlayIdleTrigger();
}
