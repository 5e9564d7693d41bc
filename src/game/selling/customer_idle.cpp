#include "game/selling/customer_idle.h"

#include <limits>

#include "game/carry/selling_point_script.h"
#include "game/selling/idle_customer_manager.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

constexpr float kTurnRate = 10;  // spherical blend toward the walking direction, per second

// The queue's selling point: the one nearest its head spot (a farm may have more than one pad).
SellingPointScript* NearestSellingPoint(engine::Vector3 to) {
    SellingPointScript* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (SellingPointScript* point : engine::FindObjectsOfType<SellingPointScript>()) {
        float d = engine::Vector3::Distance(point->transform()->position(), to);
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

}  // namespace

void CustomerIdle::Start() {
    ChooseModel();
    IdleCustomerManager* manager = IdleCustomerManager::instance.get();
    engine::Vector3 head = transform()->position();
    if (manager != nullptr && !manager->targetPositions.empty() && manager->targetPositions.front())
        head = manager->targetPositions.front()->position();
    _sellingPointScript = NearestSellingPoint(head);
}

void CustomerIdle::ChooseModel() {
    if (!allmodels || allmodels->childCount() == 0) {
        animator = GetComponentInChildren<engine::Animator>();
        return;
    }
    IdleCustomerManager* manager = IdleCustomerManager::instance.get();
    int32_t pick = manager != nullptr ? manager->customerId++ : 0;
    int32_t count = allmodels->childCount();
    for (int32_t i = 0; i < count; ++i) allmodels->GetChild(i)->gameObject()->SetActive(false);
    myModel = allmodels->GetChild(pick % count)->gameObject();
    myModel->SetActive(true);
    animator = myModel->GetComponentInChildren<engine::Animator>();
    if (!animator) animator = GetComponent<engine::Animator>();
}

void CustomerIdle::Update() {
    if (stop) {
        FaceSellingPoint();
        return;
    }
    Animate();
    if (!myTargetPos) return;
    distance = engine::Vector3::Distance(transform()->position(), myTargetPos->position());
    if (distance >= kReachDistance || goBack) return;
    if (IdleCustomerManager::instance) IdleCustomerManager::instance->CustomerReached(this);
    if (navMeshAgent && navMeshAgent->velocity().magnitude() > 0) return;
    stop = true;
    EnableDemand();
    FaceSellingPoint();
}

void CustomerIdle::Animate() {
    engine::Vector3 velocity = navMeshAgent ? navMeshAgent->velocity() : engine::Vector3::zero();
    if (velocity.magnitude() > 0) {
        if (animator) {
            if (animator->GetBool("CarryStill"))
                animator->SetBool("CarryStill", false);
            else
                animator->SetBool("Run", true);
        }
        engine::Quaternion toward = engine::Quaternion::LookRotation(velocity.normalized(), engine::Vector3::up());
        transform()->SetRotation(
            engine::Quaternion::Slerp(transform()->rotation(), toward, engine::Time::deltaTime() * kTurnRate));
    } else if (animator) {
        if (animator->GetBool("BoxRun"))
            animator->SetBool("CarryStill", true);
        else
            animator->SetBool("Run", false);
    }
}

void CustomerIdle::FaceSellingPoint() {
    if (!_sellingPointScript) return;
    engine::Vector3 to = _sellingPointScript->transform()->position() - transform()->position();
    to.y = 0;
    if (to.magnitude() <= 0) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(to, engine::Vector3::up()));
}

void CustomerIdle::SetCounterTarget(engine::Transform* target) {
    myTargetPos = target;
    if (!navMeshAgent || target == nullptr) return;
    navMeshAgent->SetSpeed(kWalkSpeed);
    navMeshAgent->SetDestination(target->position());
}

void CustomerIdle::SetActive(const engine::Ref<engine::GameObject>& part, bool on) {
    if (part) part->SetActive(on);
}

void CustomerIdle::EnableDemand() {
    SetActive(smilyImage, false);
    SetActive(upgradedIceCreamImage, false);
    SetActive(coffeeImage, false);
    SetActive(iceCreamImage, true);
    SetActive(demandImage, true);
    PlayFaceAnimation(false);
    ShowEmotion(EmojiType::sad);
}

void CustomerIdle::ShowEmotion(EmojiType type) {
    if (auto* emitter = GetComponent<_EmojiController>()) emitter->PlayEmojis(type);
}

void CustomerIdle::PlayFaceAnimation(bool ishappy) {
    for (auto& face : faceAnimator)
        if (face) face->Play(ishappy ? "happy" : "sad");
}

void CustomerIdle::CollectPopcorn() {
    goBack = true;
    if (animator) {
        animator->SetBool("CarryStill", true);
        animator->Play("CarryStill");
    }
    StartCoroutine(Served());
}

engine::Routine CustomerIdle::Served() {
    SetActive(smilyImage, true);
    PlayFaceAnimation(true);
    ShowEmotion(EmojiType::happy);
    co_await engine::WaitForSeconds{kHappySeconds};
    stop = false;
    if (animator) {
        animator->SetBool("CarryStill", false);
        animator->SetBool("BoxRun", true);
    }
    IdleCustomerManager* manager = IdleCustomerManager::instance.get();
    if (manager != nullptr) {
        if (navMeshAgent && manager->instantiatePos) navMeshAgent->SetDestination(manager->instantiatePos->position());
        manager->SetDestinationOfCustomers();
    }
    co_await engine::WaitForSeconds{kLeaveSeconds};
    engine::Destroy(gameObject());
}
