/*
 * Turns enabling, disabling and online checks into the ad manager's MREC calls, keeping only a
 * subscription token in between.
 */
#include "sdk/monetization/mrec_placement.h"

#include "platform/core/object.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/utility/internet_manager.h"

namespace Tern::Monetization {

void MRECPlacement::OnEnable() {
    engine::Ref<MRECPlacement> self = this;
    onlineSubscription_ = Utility::InternetManager::OnOnlineCheckComplete.Subscribe([self](bool online) {
        if (self) self->CheckAdLoad(online);
    });
    AdManager::ShowMREC(position);
}

void MRECPlacement::OnDisable() {
    AdManager::HideMREC();
    if (onlineSubscription_) Utility::InternetManager::OnOnlineCheckComplete.Unsubscribe(onlineSubscription_);
    // Zero means not subscribed, so a repeated disable skips the unsubscribe.
    onlineSubscription_ = 0;
}

void MRECPlacement::CheckAdLoad(bool online) {
    // An offline result changes nothing: it does not hide the MREC.
    if (online) AdManager::ShowMREC(position);
}

}  // namespace Tern::Monetization
