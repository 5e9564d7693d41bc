#pragma once
// The SDK's boot, on the splash scene's persistent object. In a fixed order: the internet check,
// then (online) the tracking-permission step, the analytics services and, once the app-analytics
// service is ready, the ad manager (consent, ad network start, the ad formats), which ends in
// SDKInitialized: the OnSDKInitialized event the splash waits for. Offline, the SDK reports itself
// initialised at once (TernInitialized false) and boots the rest when the connection returns.
// All state is static: one manager per process; a later copy destroys itself.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/services/analytics_clients.h"

namespace Tern {

struct TernSettings;
class TernStatusScript;
namespace Utility {
class InternetManager;
class AppTrackingTransparencyManager;
}  // namespace Utility
namespace Monetization {
class AdManager;
}
namespace Analytics {
class AnalyticsManager;
}

class TernManager : public engine::Component {
public:
    static inline engine::Event<> OnSDKInitialized;

    // The settings asset, read on first use and cached; null when it cannot be read.
    static const Tern::TernSettings* TernSettings();
    // True when a manager is registered; otherwise logs "TernManager is not initialised yet.".
    static bool IsTernManager();
    static TernManager* Instance() { return _instance.get(); }
    static bool TernInitialized() { return _ternInitialized; }
    static Utility::InternetManager* InternetManager();
    static Utility::AppTrackingTransparencyManager* AppTrackingTransparencyManager();
    static TernStatusScript* TernStatusCanvas();

    // Continues the boot by hand where autoSDKInit would have.
    static void Initialize();
    static void InitializeAnalytics();
    static void InitializeAdManager();
    static void SDKInitialized();
    static void LoadAfterInternetCheck(bool online);
    static void FirebaseInitialized(engine::DependencyStatus status);
    static void EnableInternetAvailability();
    static void EnableATT();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The whole SDK as in a fresh process: no manager, no cached settings, nothing subscribed,
    // nothing pending (tests).
    static void ResetState();

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    bool registered() const { return _instance.get() == this; }

    static inline engine::Ref<TernManager> _instance;
    static inline std::shared_ptr<Tern::TernSettings> _settings;
    static inline engine::Ref<TernStatusScript> _ternStatusCanvas;
    static inline engine::Ref<Utility::InternetManager> _internetManager;
    static inline engine::Ref<Utility::AppTrackingTransparencyManager> _appTrackingTransparencyManager;
    static inline bool _ternInitialized = false;
    static inline engine::Ref<Monetization::AdManager> _adManager;
    static inline engine::Ref<Analytics::AnalyticsManager> _analyticsManager;

    engine::Event<bool>::Token _onlineToken = 0;
    engine::Event<engine::DependencyStatus>::Token _firebaseToken = 0;
};

}  // namespace Tern
