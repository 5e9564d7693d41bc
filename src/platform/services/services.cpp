#include "platform/services/services.h"

#include "platform/data/assets.h"

namespace engine {

namespace {

struct Registry {
    LocalConsent consent;
    LocalAppAnalytics appAnalytics;
    LocalGameAnalytics gameAnalytics;
    LocalAdNetwork ads;
    std::shared_ptr<ConsentService> installedConsent;
    std::shared_ptr<AppAnalyticsClient> installedAppAnalytics;
    std::shared_ptr<GameAnalyticsClient> installedGameAnalytics;
    std::shared_ptr<AdNetwork> installedAds;
};

std::unique_ptr<Registry>& Current() {
    static std::unique_ptr<Registry> registry = std::make_unique<Registry>();
    return registry;
}

template <class I, class L> I& Pick(const std::shared_ptr<I>& installed, L& local) {
    return installed ? *installed : static_cast<I&>(local);
}

}  // namespace

ConsentService& Services::Consent() { return Pick(Current()->installedConsent, Current()->consent); }
AppAnalyticsClient& Services::AppAnalytics() { return Pick(Current()->installedAppAnalytics, Current()->appAnalytics); }
GameAnalyticsClient& Services::GameAnalytics() { return Pick(Current()->installedGameAnalytics, Current()->gameAnalytics); }
AdNetwork& Services::Ads() { return Pick(Current()->installedAds, Current()->ads); }

LocalConsent& Services::LocalConsentService() { return Current()->consent; }
LocalAppAnalytics& Services::LocalAppAnalyticsClient() { return Current()->appAnalytics; }
LocalGameAnalytics& Services::LocalGameAnalyticsClient() { return Current()->gameAnalytics; }
LocalAdNetwork& Services::LocalAds() { return Current()->ads; }

void Services::Install(std::shared_ptr<ConsentService> consent) { Current()->installedConsent = std::move(consent); }
void Services::Install(std::shared_ptr<AppAnalyticsClient> appAnalytics) {
    Current()->installedAppAnalytics = std::move(appAnalytics);
}
void Services::Install(std::shared_ptr<GameAnalyticsClient> gameAnalytics) {
    Current()->installedGameAnalytics = std::move(gameAnalytics);
}
void Services::Install(std::shared_ptr<AdNetwork> ads) { Current()->installedAds = std::move(ads); }

LoadResult Services::LoadStandInSettings() {
    ServiceStandIns settings{Current()->consent.behaviour, Current()->ads.behaviour};
    // Checked first so that a build without the asset gets the default result instead of a load
    // error.
    if (!Assets::Source() || !Assets::Source()->Read("settings/ServiceStandIns.json")) return {};
    if (LoadResult loaded = Assets::LoadSettings("ServiceStandIns", settings); !loaded) return loaded;
    Current()->consent.behaviour = settings.consent;
    Current()->ads.behaviour = settings.adNetwork;
    return {};
}

void Services::Reset() { Current() = std::make_unique<Registry>(); }

}  // namespace engine
