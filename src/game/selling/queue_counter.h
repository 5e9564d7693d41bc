#pragma once
// A counter served over its pad: while the farmer stands on the pad with a product of the
// counter's kind, one item every `serveInterval` seconds flies to the head of the queue (the
// anchor IdleCustomerManager::GetFirstCustomerInQueue hands back) and pays its notes into the
// counter's cash pile.
#include "game/carry/product_script.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/object.h"

class CashGenrator;
class IdleCustomerManager;

class QueueCounter : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.35f;
    static constexpr float kFlightJumpPower = 1.2f;

    engine::Ref<IdleCustomerManager> queue;
    ProductScript::Type productType = ProductScript::Type::milkBottle;
    engine::Ref<CashGenrator> cashPile;
    float serveInterval = 0.5f;
    bool farmerOnPad = false;
    float sinceServe = 0;  // seconds since the last item handed over while on the pad

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // One item to the head of the queue, if one waits and the farmer carries one; true when served.
    bool ServeHead();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("queue", &QueueCounter::queue, engine::NotNull());
        v.Field("productType", &QueueCounter::productType);
        v.Field("cashPile", &QueueCounter::cashPile, engine::NotNull());
        v.Field("serveInterval", &QueueCounter::serveInterval, engine::AtLeast(0));
        v.State("farmerOnPad", &QueueCounter::farmerOnPad);
        v.State("sinceServe", &QueueCounter::sinceServe);
    }
};
