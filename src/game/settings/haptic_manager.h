#pragma once
// The haptics switch and the count of haptic requests. Requests make no vibration on their own;
// the count lets a device backend (and tests) see how often the game asked.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

class HapticManager : public engine::Component {
public:
    static inline engine::Ref<HapticManager> instance;

    bool canHaptic = true;
    int32_t haptic = 0;  // haptic requests so far

    void Start() override;

    void TriggerHaptic() {}
    void HapticDiscrete(int32_t ratio);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("canHaptic", &HapticManager::canHaptic);
        v.State("haptic", &HapticManager::haptic);
    }
};
