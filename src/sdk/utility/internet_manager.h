#pragma once
// The internet check: once a second (real time) it fetches the settings' blank page with an
// anti-cache query and decides whether the device is online. An empty answer is online; any body
// (a hotspot's login page) or a request error is offline. It reports after its first decision and
// after every change (OnOnlineCheckComplete), and shows the no-internet screen while offline. A
// check that has not answered by the next one is abandoned; the first decision, if it is still
// missing then, is offline, so the boot never waits for ever on a hanging network. With an empty
// address the device counts as online without any request.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/net/web_request.h"
#include "platform/routine/routine.h"

namespace Tern::Utility {

class InternetManager : public engine::Component {
public:
    static inline engine::Event<bool> OnOnlineCheckComplete;

    bool IsInternetAvailable() const { return _isInternetAvailable; }
    void Init();
    // "{url}?p={random 1..2147483646}".
    static std::string URLAntiCacheRandomizer(const std::string& url);
    // Stops the check in flight, if any (also when the application quits).
    void StopCheck();
    void OnApplicationQuit() override { StopCheck(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("IsInternetAvailable", &InternetManager::_isInternetAvailable);
        v.State("_noInternetCanvas", &InternetManager::_noInternetCanvas);
        v.State("_showUI", &InternetManager::_showUI);
        v.State("_firstTime", &InternetManager::_firstTime);
        v.State("_internetStatus", &InternetManager::_internetStatus);
        v.State("_lastInternetStatus", &InternetManager::_lastInternetStatus);
        v.State("_savedTimeScale", &InternetManager::_savedTimeScale);
    }

private:
    void MakeNoInternetScreen();
    engine::Routine Loop();
    engine::Routine Check();
    void Decide(bool online);
    void Report(bool isConnected);

    bool _isInternetAvailable = false;
    engine::Ref<engine::GameObject> _noInternetCanvas;
    bool _showUI = false;
    engine::RoutineHandle _loop;
    engine::RoutineHandle _check;
    std::optional<engine::WebRequest> _request;  // the check's request in flight
    bool _firstTime = false;
    bool _internetStatus = false;
    bool _lastInternetStatus = false;
    float _savedTimeScale = 1;
};

}  // namespace Tern::Utility
