#pragma once
// Keeps an MREC on screen at `position` while its scene object is active: enabling it asks the ad
// manager for a fresh MREC (and again after every reconnect), disabling it hides the MREC.
#include <cstdint>

#include "platform/core/component.h"
#include "sdk/core/tern_enums.h"

namespace Tern::Monetization {

class MRECPlacement final : public engine::Component {
public:
    BannerPosition position = BannerPosition::Top;

    void OnEnable() override;
    void OnDisable() override;
    void CheckAdLoad(bool online);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("position", &MRECPlacement::position);
    }

private:
    uint64_t onlineSubscription_ = 0;
};

}  // namespace Tern::Monetization
