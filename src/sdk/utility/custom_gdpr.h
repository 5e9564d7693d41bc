#pragma once
// The consent step before the ad network starts: half a second after ShowGDPR it asks the consent
// service for the user's consent state, loads the consent form when one is available and shows it
// while consent is required. Whatever happens (errors included) the step completes once, and the
// ads start. It runs once per process.
#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "platform/services/consent.h"

namespace Tern::Utility {

class CustomGDPR : public engine::Component {
public:
    // The developers' test device, as the consent service knows it (hashed).
    static constexpr const char* kTestDeviceHashedId = "6A1F2C9E4B7D03E58C1A9F2D6B4E7C30";

    engine::DebugGeography _debugGeography = engine::DebugGeography::EEA;

    void ShowGDPR(std::function<void()> onGDPRComplete);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_debugGeography", &CustomGDPR::_debugGeography);
    }

private:
    engine::Routine DelayedConsent();
    void OnConsentInfoUpdated(const engine::ConsentError& error);
    void LoadForm();
    void OnFormLoaded(std::shared_ptr<engine::ConsentForm> form, const engine::ConsentError& error);
    void OnFormDismissed(const engine::ConsentError& error);
    void Complete();

    std::shared_ptr<engine::ConsentForm> _consentForm;
    std::function<void()> _onGDPRComplete;
    engine::RoutineHandle _routine;  // set once, never cleared: the step runs once
};

}  // namespace Tern::Utility
