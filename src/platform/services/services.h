#pragma once
// The outside services in one place: the consent service, the two analytics clients and the ad
// network. Each is the local stand-in unless a build installs the real client. The stand-ins'
// settings come from the asset "ServiceStandIns" (assets/settings/ServiceStandIns.json) when the
// driver calls LoadStandInSettings; tests set their behaviour directly. Main thread only.
#include <memory>

#include "platform/data/data_error.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics_clients.h"
#include "platform/services/consent.h"

namespace engine {

struct ServiceStandIns {
    ConsentStandIn consent;
    AdNetworkStandIn adNetwork;

    template <class V> static void Describe(V& v) {
        v.Field("consent", &ServiceStandIns::consent);
        v.Field("adNetwork", &ServiceStandIns::adNetwork);
    }
};

class Services {
public:
    static ConsentService& Consent();
    static AppAnalyticsClient& AppAnalytics();
    static GameAnalyticsClient& GameAnalytics();
    static AdNetwork& Ads();

    // The stand-ins, whatever is installed (tests reach their behaviour here).
    static LocalConsent& LocalConsentService();
    static LocalAppAnalytics& LocalAppAnalyticsClient();
    static LocalGameAnalytics& LocalGameAnalyticsClient();
    static LocalAdNetwork& LocalAds();

    // Real clients of a phone build; null returns to the stand-in.
    static void Install(std::shared_ptr<ConsentService> consent);
    static void Install(std::shared_ptr<AppAnalyticsClient> appAnalytics);
    static void Install(std::shared_ptr<GameAnalyticsClient> gameAnalytics);
    static void Install(std::shared_ptr<AdNetwork> ads);

    // Reads "ServiceStandIns" into the stand-ins; a missing asset keeps their defaults.
    static LoadResult LoadStandInSettings();
    // Fresh stand-ins and nothing installed (a fresh process, for tests).
    static void Reset();
};

}  // namespace engine
