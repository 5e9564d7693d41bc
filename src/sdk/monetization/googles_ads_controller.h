#pragma once
// Starts the ad network once during the boot, after the consent step. With mediation it logs each
// adapter's state; whatever the adapters report, the completion (moved to the network's
// main-thread executor) logs "Initializing Completed" and tells the ad manager the ads are up.
#include <string>

#include "platform/core/component.h"

namespace Tern::Monetization {

class GooglesAdsController : public engine::Component {
public:
    static constexpr const char* ClassName = "<color=#A4FF00>GoogleAds</color>";

    static void Log(const std::string& text);
    static void LogError(const std::string& text);

    void Initialize(bool mediation);
    void OnInitializationComplete();

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

}  // namespace Tern::Monetization
