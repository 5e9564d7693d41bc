#pragma once
// The rate-us prompt: some minutes into the scene it asks the player to rate the game. "Yes" opens
// the game's store page and never asks again ("rateusDemo" = 1); "no" asks again as many minutes
// later. The store page is the store's app-details address followed by the app's identifier.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

class UIRateUs : public engine::Component {
public:
    engine::Ref<engine::GameObject> rateUsPanel;
    int32_t timeInMinutes = 5;
    engine::WallClock::TimePoint _startTime{};
    std::string storeAppDetailsUrl;  // e.g. "https://play.google.com/store/apps/details?id="
    std::string appIdentifier;

    void Start() override { StartOver(); }

    void CheckRateUs();
    void EnableRateUs();
    void OnYesRateus();
    void OnRejectRateus();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("rateUsPanel", &UIRateUs::rateUsPanel);
        v.Field("timeInMinutes", &UIRateUs::timeInMinutes, engine::AtLeast(0));
        v.Field("storeAppDetailsUrl", &UIRateUs::storeAppDetailsUrl);
        v.Field("appIdentifier", &UIRateUs::appIdentifier);
    }

private:
    void StartOver();
    static bool Agreed();
};
