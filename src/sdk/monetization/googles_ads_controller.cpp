/*
 * Brings the ad network up in a chain: Initialize hands the network a callback, the callback logs
 * the adapters and calls OnInitializationComplete, and that queues AdManager::AdsInitialized on
 * the network's executor.
 */
#include "sdk/monetization/googles_ads_controller.h"

#include "platform/core/object.h"
#include "platform/services/services.h"
#include "sdk/core/custom_debug.h"
#include "sdk/monetization/ad_manager.h"

namespace Tern::Monetization {

using engine::Services;

void GooglesAdsController::Log(const std::string& text) { CustomDebug::Log(std::string(ClassName) + " " + text); }
void GooglesAdsController::LogError(const std::string& text) { CustomDebug::LogError(std::string(ClassName) + " " + text); }

void GooglesAdsController::Initialize(bool mediation) {
    Log("Initializing Request");
    Services::Ads().SetRaiseAdEventsOnMainThread(true);
    engine::Ref<GooglesAdsController> self = this;
    Services::Ads().Initialize([self, mediation](const engine::AdNetworkInitializationStatus& status) {
        // If the component is gone when the network answers, the chain ends here and
        // AdsInitialized is not reached through it.
        if (!self) return;
        if (mediation)
            for (const engine::AdapterStatus& adapter : status.adapters) {
                // Only states 0 and 1 get a line; other values pass without one, and no state
                // holds back the completion.
                if (adapter.state == 0) Log("Adapter: " + adapter.name + " not ready.");
                if (adapter.state == 1) Log("Adapter: " + adapter.name + " is initialized.");
            }
        self->OnInitializationComplete();
    });
}

void GooglesAdsController::OnInitializationComplete() {
    Services::Ads().ExecuteInUpdate([] {
        Log("Initializing Completed");
        AdManager::AdsInitialized();
    });
}

}  // namespace Tern::Monetization
