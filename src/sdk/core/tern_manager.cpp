/*
 * Runs the SDK's boot as a chain of static steps linked by events and callbacks. Start adds the
 * internet and tracking components; the internet result enters LoadAfterInternetCheck, the
 * tracking step's callback goes on to analytics, and the Firebase event leads to the ad manager.
 * SDKInitialized records the outcome and tells the listeners. The steps that add a component put
 * it on the registered manager's object and do nothing without one, so Awake has to register the
 * manager first.
 */
#include "sdk/core/tern_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/firebase_controller.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/utility/app_tracking_transparency_manager.h"
#include "sdk/utility/internet_manager.h"

namespace Tern {

using Utility::InternetManager;

const Tern::TernSettings* TernManager::TernSettings() {
    // A failed load leaves the cache empty, so the next call tries again. The cache owns the
    // asset: callers get a plain pointer and should not keep it across ResetState.
    if (!_settings) _settings = LoadTernSettingsAsset();
    return _settings.get();
}

bool TernManager::IsTernManager() {
    if (_instance) return true;
    engine::Log::Info("TernManager is not initialised yet.");
    return false;
}

Utility::InternetManager* TernManager::InternetManager() { return _internetManager.get(); }
Utility::AppTrackingTransparencyManager* TernManager::AppTrackingTransparencyManager() {
    return _appTrackingTransparencyManager.get();
}
TernStatusScript* TernManager::TernStatusCanvas() { return _ternStatusCanvas.get(); }

void TernManager::Awake() {
    // Only a manager that finds another one registered gives way, and its whole game object goes,
    // not just this component.
    if (_instance && !registered()) {
        engine::Destroy(gameObject());
        return;
    }
    // The splash loads another scene once the SDK is initialised; the object must outlive that,
    // since the SDK's components sit on it.
    engine::DontDestroyOnLoad(gameObject());
    _instance = this;
}

// A copy that is destroying itself subscribes nothing: the handlers are process-wide.
void TernManager::OnEnable() {
    if (!registered()) return;
    _onlineToken = InternetManager::OnOnlineCheckComplete.Subscribe(&TernManager::LoadAfterInternetCheck);
    _firebaseToken = Analytics::FirebaseController::OnFirebaseInitialize.Subscribe(&TernManager::FirebaseInitialized);
}

// A zero token means no subscription, so a copy that skipped subscribing leaves the registered
// manager's handlers alone. Zeroing the tokens makes a second disable harmless.
void TernManager::OnDisable() {
    if (_onlineToken) InternetManager::OnOnlineCheckComplete.Unsubscribe(_onlineToken);
    if (_firebaseToken) Analytics::FirebaseController::OnFirebaseInitialize.Unsubscribe(_firebaseToken);
    _onlineToken = _firebaseToken = 0;
}

void TernManager::Start() {
    const Tern::TernSettings* settings = TernSettings();
    if (settings && settings->screenSDKInfo) {
        // Parented to this transform, so the status line stays with the persistent object when
        // scenes change.
        if (!_ternStatusCanvas) _ternStatusCanvas = settings->TernComponents.SpawnTernStatusCanvas(transform());
        if (_ternStatusCanvas) _ternStatusCanvas->ShowStatusInfo();
    }
    EnableInternetAvailability();
    EnableATT();
}

void TernManager::EnableInternetAvailability() {
    if (_internetManager || !_instance) return;
    _internetManager = _instance->gameObject()->AddComponent<Utility::InternetManager>();
    _internetManager->Init();
}

void TernManager::EnableATT() {
    if (_appTrackingTransparencyManager || !_instance) return;
    _appTrackingTransparencyManager = _instance->gameObject()->AddComponent<Utility::AppTrackingTransparencyManager>();
}

void TernManager::LoadAfterInternetCheck(bool online) {
    // Once initialised online, later checks change nothing. After an offline start the flag is
    // still false, so the next online result carries the boot on.
    if (_ternInitialized) return;
    if (!online) {
        SDKInitialized();  // the splash goes on without ads
        return;
    }
    if (!_appTrackingTransparencyManager) return;
    // The callback reads the settings when it runs and so holds no pointer across the permission
    // step. Without settings, or with autoSDKInit off, the boot pauses here until Initialize is
    // called.
    _appTrackingTransparencyManager->ShowATT([] {
        const Tern::TernSettings* settings = TernSettings();
        if (settings && settings->autoSDKInit) InitializeAnalytics();
    });
}

void TernManager::Initialize() { InitializeAnalytics(); }

void TernManager::InitializeAnalytics() {
    if (!_instance) return;
    // A repeated call reuses the component but still calls Initialize again.
    if (!_analyticsManager) _analyticsManager = _instance->gameObject()->AddComponent<Analytics::AnalyticsManager>();
    Analytics::AnalyticsManager::Initialize();
}

void TernManager::FirebaseInitialized(engine::DependencyStatus status) {
    // The status only picks the log text: ads are started whether or not Firebase became
    // available.
    CustomDebug::Log(status == engine::DependencyStatus::Available ? "InitializeAds after Firebase Loaded successfully"
                                                                   : "InitializeAds after Firebase Failed ToLoad");
    InitializeAdManager();
}

void TernManager::InitializeAdManager() {
    if (!_instance) return;
    if (!_adManager) _adManager = _instance->gameObject()->AddComponent<Monetization::AdManager>();
    Monetization::AdManager::InitializeAd();
}

void TernManager::SDKInitialized() {
    UpdateStatus("SDKInitialized");
    // Set before the event, so that a listener asking TernInitialized() sees this outcome. Each
    // offline result raises the event, and a later online boot raises it again, so listeners must
    // cope with more than one call.
    _ternInitialized = _internetManager && _internetManager->IsInternetAvailable();
    if (!OnSDKInitialized.empty()) OnSDKInitialized.Invoke();
}

// Drops the references without destroying the components. State held by other SDK classes is reset
// here too, so a new static needs its own line to keep the fresh-process promise.
void TernManager::ResetState() {
    _instance = {};
    _settings = nullptr;
    _ternStatusCanvas = {};
    _internetManager = {};
    _appTrackingTransparencyManager = {};
    _ternInitialized = false;
    _adManager = {};
    _analyticsManager = {};
    // Clear removes every subscriber, including those outside this class such as the splash.
    OnSDKInitialized.Clear();
    Utility::InternetManager::OnOnlineCheckComplete.Clear();
    Analytics::FirebaseController::OnFirebaseInitialize.Clear();
    Analytics::FirebaseController::DependencyStatus = engine::DependencyStatus::UnavailableOther;
    Analytics::AnalyticsManager::supported = false;
    Analytics::AnalyticsManager::_instance = {};
    Analytics::AnalyticsManager::_firebaseController = {};
    Monetization::AdManager::ResetState();
    CustomDebug::ResetState();
    Tern::TernSettings::_mrecdIdCounter = Tern::TernSettings::_bannerAdIdCounter = 0;
    Tern::TernSettings::_interstitialAdIdCounter = Tern::TernSettings::_rewardedAdIdCounter = 0;
    Tern::TernSettings::_appOpenAdIdCounter = 0;
}

}  // namespace Tern
