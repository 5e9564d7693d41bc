#pragma once
// The SDK's configuration asset, loaded by name ("TernSettings": assets/settings/TernSettings.json;
// docs/tern-settings.md lists the shipped values). Fields marked "carried" are kept in the asset
// and read by no run-time code.
#include <cstdint>
#include <string>

#include "sdk/core/components.h"
#include "sdk/core/tern_enums.h"
#include "sdk/monetization/ad_settings.h"

namespace Tern {

struct TernSettings {
    std::string SDKName = "Tern";
    std::string SDKVersion;             // carried: the name of the Version asset
    std::string SDKLinks;               // carried: the name of the Links asset
    Components TernComponents;          // the UI templates the SDK copies at run time
    Monetization::AdSettings adSettings;
    std::string gameAnalyticsSettings;  // carried
    bool autoSDKInit = false;           // continue the boot after the tracking-permission step
    bool screenSDKInfo = false;         // show the boot status line
    bool verbose = false;               // CustomDebug writes only when set
    bool testIds = false;               // every ad-unit lookup gives the empty pair (test ads)
    MMPSDK mmpsdk = MMPSDK::NoMMP;                        // carried
    AnalyticsSDK analyticsSdk = AnalyticsSDK::WithoutData;  // carried
    bool useMMP = false, useAirbridge = false, useSolarEngine = false;  // carried
    bool useFirebaseAnalytics = false, useFirebaseCrashlytics = false, useFirebaseRemoteConfig = false;  // carried
    Mediation mediation = Mediation::NoAds;  // its name is the ad SDK name in ad analytics
    BannerPosition bannerPosition = BannerPosition::Top;
    bool remoteCompleteAds = false, remoteAppOpen = false;  // carried
    bool useAppOpenAd = false;
    bool useBanner = false;
    bool bannerOnStart = false;
    bool enableTimerAd = false;
    bool autoStartTimerAd = false;
    bool resetIntervalOnRewarded = false;
    bool showNoInternetUi = true;
    bool solarEngineDebugMode = false;  // carried
    float appOpenStartDelay = 10;       // seconds from the SDK-initialised event to the first app-open ad
    float interstitialInterval = 10;
    float timerAdInterval = 30;
    std::string nativePopupText;    // carried
    std::string solarEngineAppKey;  // carried
    // The internet check's blank page: a small page that answers with an empty body. Empty means
    // online without a request (this build's only ad network is local and needs no connection).
    std::string blankPageUrl;

    // Round-robin counters of the ad-unit lookups, process-wide.
    static inline int32_t _mrecdIdCounter = 0;
    static inline int32_t _bannerAdIdCounter = 0;
    static inline int32_t _interstitialAdIdCounter = 0;
    static inline int32_t _rewardedAdIdCounter = 0;
    static inline int32_t _appOpenAdIdCounter = 0;
    mutable int32_t _adPosition = 0;  // the last ConvertGoogleAdPositions result (a cache, so the lookups stay const)

    BannerPosition GetBannerPosition() const { return bannerPosition; }
    // The ad network's position code (Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4,
    // BottomRight 5, any centre 6); an unknown value gives the last code unchanged.
    int32_t ConvertGoogleAdPositions(BannerPosition position) const;
    // The network's name of a position code ("Top", ..., "Center").
    static const char* GoogleAdPositionName(int32_t code);

    // Ad-unit ids (an empty pair with testIds: the controllers keep the published test units).
    Monetization::AdUnits GetBannerIDs() const;
    Monetization::AdUnits GetMRECID(int index) const;
    Monetization::AdUnits GetInterstitialID(int index) const;
    Monetization::AdUnits GetRewardedInterstitialID(int index) const;
    Monetization::AdUnits GetRewardedID(int index) const;
    Monetization::AdUnits GetAppOpenID(int index) const;
    Monetization::AdFloor GetAppOpenAdFloor(int index) const;
    Monetization::AdFloor GetMRECAdFloor(int index) const;
    Monetization::AdFloor GetInterstitialAdFloor(int index) const;
    Monetization::AdFloor GetRewardedAdFloor(int index) const;

    template <class V> static void Describe(V& v) {
        v.Field("SDKName", &TernSettings::SDKName);
        v.Field("SDKVersion", &TernSettings::SDKVersion);
        v.Field("SDKLinks", &TernSettings::SDKLinks);
        v.Field("TernComponents", &TernSettings::TernComponents);
        v.Field("adSettings", &TernSettings::adSettings);
        v.Field("gameAnalyticsSettings", &TernSettings::gameAnalyticsSettings);
        v.Field("autoSDKInit", &TernSettings::autoSDKInit);
        v.Field("screenSDKInfo", &TernSettings::screenSDKInfo);
        v.Field("verbose", &TernSettings::verbose);
        v.Field("testIds", &TernSettings::testIds);
        v.Field("mmpsdk", &TernSettings::mmpsdk);
        v.Field("analyticsSdk", &TernSettings::analyticsSdk);
        v.Field("useMMP", &TernSettings::useMMP);
        v.Field("useAirbridge", &TernSettings::useAirbridge);
        v.Field("useSolarEngine", &TernSettings::useSolarEngine);
        v.Field("useFirebaseAnalytics", &TernSettings::useFirebaseAnalytics);
        v.Field("useFirebaseCrashlytics", &TernSettings::useFirebaseCrashlytics);
        v.Field("useFirebaseRemoteConfig", &TernSettings::useFirebaseRemoteConfig);
        v.Field("mediation", &TernSettings::mediation);
        v.Field("bannerPosition", &TernSettings::bannerPosition);
        v.Field("remoteCompleteAds", &TernSettings::remoteCompleteAds);
        v.Field("remoteAppOpen", &TernSettings::remoteAppOpen);
        v.Field("useAppOpenAd", &TernSettings::useAppOpenAd);
        v.Field("useBanner", &TernSettings::useBanner);
        v.Field("bannerOnStart", &TernSettings::bannerOnStart);
        v.Field("enableTimerAd", &TernSettings::enableTimerAd);
        v.Field("autoStartTimerAd", &TernSettings::autoStartTimerAd);
        v.Field("resetIntervalOnRewarded", &TernSettings::resetIntervalOnRewarded);
        v.Field("showNoInternetUi", &TernSettings::showNoInternetUi);
        v.Field("solarEngineDebugMode", &TernSettings::solarEngineDebugMode);
        v.Field("appOpenStartDelay", &TernSettings::appOpenStartDelay, engine::AtLeast(0.0f));
        v.Field("interstitialInterval", &TernSettings::interstitialInterval, engine::AtLeast(0.0f));
        v.Field("timerAdInterval", &TernSettings::timerAdInterval, engine::AtLeast(0.0f));
        v.Field("nativePopupText", &TernSettings::nativePopupText);
        v.Field("solarEngineAppKey", &TernSettings::solarEngineAppKey);
        v.Field("blankPageUrl", &TernSettings::blankPageUrl);
    }
};

}  // namespace Tern
