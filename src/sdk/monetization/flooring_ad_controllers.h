#pragma once
// The price-floor waterfalls of the four full-screen formats, one per scene object under the
// SDK's object. The boot creates them; each keeps its format controllers in configuration order
// once the ad formats fill them (until then a waterfall is empty and never has an ad).
#include "platform/core/component.h"

namespace Tern::Monetization {

class FlooringAppOpenAdController : public engine::Component {
public:
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

class FlooringInterstitialAdController : public engine::Component {
public:
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

class FlooringRewardedInterstitialAdController : public engine::Component {
public:
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

class FlooringRewardedAdController : public engine::Component {
public:
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

}  // namespace Tern::Monetization
