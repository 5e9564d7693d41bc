/*
 * Runs a polling loop that turns web answers into one online flag and publishes its changes. Init
 * builds the screen and starts Loop, which starts a Check each second; Check's result goes through
 * Decide, which drops repeats, and Report then updates the screen, the flag and the listeners.
 * Loop itself calls Decide only when the first check is late. Loop and Check share _request and
 * _check, which StopCheck clears before the next check begins.
 */
#include "sdk/utility/internet_manager.h"

#include <limits>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "sdk/core/components.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"

namespace Tern::Utility {

using engine::WebError;

namespace {
// The request's timeout uses it too, which ties a request's life to one round of the loop.
constexpr float kCheckInterval = 1;  // real seconds
}  // namespace

void InternetManager::Init() {
    MakeNoInternetScreen();
    _isInternetAvailable = false;
    _lastInternetStatus = false;
    _firstTime = true;
    _internetStatus = false;
    _savedTimeScale = engine::Time::timeScale();
    if (!_loop) _loop = StartCoroutine(Loop());
}

// The screen is always made; with showNoInternetUi false it is neither drawn nor blocks a tap.
void InternetManager::MakeNoInternetScreen() {
    // Init can be called again; the screen already made is then kept.
    if (_noInternetCanvas) return;
    const TernSettings* settings = TernManager::TernSettings();
    _showUI = settings && settings->showNoInternetUi;
    if (!settings) return;
    engine::GameObject* screen = Components::Spawn(settings->TernComponents.NoInternetCanvas, transform());
    if (!screen) return;
    for (auto* canvas : screen->GetComponentsInChildren<engine::Canvas>(true)) canvas->SetEnabled(_showUI);
    for (auto* blocker : screen->GetComponentsInChildren<engine::InputBlocker>(true)) blocker->SetEnabled(_showUI);
    _noInternetCanvas = screen;
}

std::string InternetManager::URLAntiCacheRandomizer(const std::string& url) {
    return url + "?p=" + std::to_string(engine::Random::Range(1, std::numeric_limits<int32_t>::max()));
}

// Loop calls this before each later check, so that two checks do not run side by side.
void InternetManager::StopCheck() {
    if (_request) _request->Abort();
    _request.reset();
    if (_check) StopCoroutine(_check);
    _check = {};
}

engine::Routine InternetManager::Loop() {
    _check = StartCoroutine(Check());
    co_await engine::WaitForSecondsRealtime{kCheckInterval};
    for (;;) {
        // A first check that has not answered within its second counts as offline.
        if (_firstTime) Decide(false);
        StopCheck();
        _check = StartCoroutine(Check());
        co_await engine::WaitForSecondsRealtime{kCheckInterval};
    }
}

engine::Routine InternetManager::Check() {
    _internetStatus = false;
    const TernSettings* settings = TernManager::TernSettings();
    std::string address = settings ? settings->blankPageUrl : std::string();
    if (address.empty()) {
        co_await engine::NextFrame{};  // answers as a request would: never inside the call that started it
        _internetStatus = true;
    } else {
        _request = engine::WebRequest::Get(URLAntiCacheRandomizer(address));
        _request->SetTimeout(kCheckInterval);
        engine::WebResult result = co_await _request->SendAndWait();
        _request.reset();
        if (result.error != WebError::ProtocolError && result.error != WebError::ConnectionError)
            _internetStatus = result.downloadedBytes == 0;
    }
    Decide(_internetStatus);
    _check = {};
}

void InternetManager::Decide(bool online) {
    // The first decision passes even when it equals the initial value: offline at boot compares
    // false with false, yet _firstTime lets it be reported. A later false after false stops here.
    if (online == _lastInternetStatus && !_firstTime) return;
    _firstTime = false;
    _lastInternetStatus = online;
    Report(online);
}

void InternetManager::Report(bool isConnected) {
    UpdateStatus(CustomDebug::Format("OnInternetCheckComplete: {0}", {isConnected ? "True" : "False"}));
    if (_noInternetCanvas) _noInternetCanvas->SetActive(!isConnected);
    // Set before the event, so a listener that asks IsInternetAvailable gets the new value.
    _isInternetAvailable = isConnected;
    if (!OnOnlineCheckComplete.empty()) OnOnlineCheckComplete.Invoke(isConnected);
}

}  // namespace Tern::Utility
