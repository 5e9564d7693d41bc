/*
 * Chains the consent service's callbacks into one path: the delayed request leads to
 * OnConsentInfoUpdated, then LoadForm, OnFormLoaded and, when the user must answer,
 * OnFormDismissed, which goes back to LoadForm. A branch that goes no further ends in Complete,
 * which calls the stored callback. The callbacks hold a Ref to the component and do nothing if it
 * has gone by the time the service answers.
 */
#include "sdk/utility/custom_gdpr.h"

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "sdk/core/custom_debug.h"

namespace Tern::Utility {

using engine::ConsentError;
using engine::Ref;
using engine::Services;

namespace {
constexpr float kStartDelay = 0.5f;
}  // namespace

void CustomGDPR::ShowGDPR(std::function<void()> onGDPRComplete) {
    // A further call while the step is under way replaces the callback and starts no second
    // request, because _routine is already set.
    _onGDPRComplete = std::move(onGDPRComplete);
    if (!_routine) _routine = StartCoroutine(DelayedConsent());
}

engine::Routine CustomGDPR::DelayedConsent() {
    co_await engine::WaitForSeconds{kStartDelay};
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.debugGeography = _debugGeography;
    parameters.debugSettings.testDeviceHashedIds = {kTestDeviceHashedId};
    Ref<CustomGDPR> self = this;
    Services::Consent().RequestConsentInfoUpdate(parameters, [self](const ConsentError& error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void CustomGDPR::OnConsentInfoUpdated(const ConsentError& error) {
    if (error) {
        CustomDebug::LogError(CustomDebug::Format("GDPR: {0}", {*error}));
        return Complete();
    }
    if (!Services::Consent().IsConsentFormAvailable()) {
        CustomDebug::Log("GDPR: IsNotConsentFormAvailable");
        return Complete();
    }
    CustomDebug::Log("GDPR: IsConsentFormAvailable");
    LoadForm();
}

void CustomGDPR::LoadForm() {
    CustomDebug::Log("GDPR: LoadConsentFormStart");
    Ref<CustomGDPR> self = this;
    Services::Consent().LoadConsentForm([self](std::shared_ptr<engine::ConsentForm> form, const ConsentError& error) {
        if (self) self->OnFormLoaded(std::move(form), error);
    });
}

void CustomGDPR::OnFormLoaded(std::shared_ptr<engine::ConsentForm> form, const ConsentError& error) {
    if (error) {
        CustomDebug::LogError(CustomDebug::Format("GDPR: {0}", {*error}));
        return Complete();
    }
    // Kept in a member so that the form outlives this callback while it is on screen.
    _consentForm = std::move(form);
    // A form can be available although no answer is due, so any status but Required completes
    // without showing it.
    if (Services::Consent().consentStatus() != engine::ConsentStatus::Required) return Complete();
    Ref<CustomGDPR> self = this;
    _consentForm->Show([self](const ConsentError& dismissError) {
        if (self) self->OnFormDismissed(dismissError);
    });
}

void CustomGDPR::OnFormDismissed(const ConsentError& error) {
    CustomDebug::Log("GDPR: OnShowForm");
    if (error) {
        engine::Log::Error(*error);
        return Complete();
    }
    // Loaded again: once the user has answered, the status is no longer Required and this completes.
    LoadForm();
}

void CustomGDPR::Complete() {
    if (_onGDPRComplete) _onGDPRComplete();
}

}  // namespace Tern::Utility
