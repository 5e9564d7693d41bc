/*
 * Answers which ad units, price floor and position code apply, from the loaded settings. Banner
 * and MREC units rotate on counters shared by all settings objects, while the other formats are
 * picked by the caller's index. Indexed lookups go through one bounds check and fall back to a
 * default instead of failing. testIds empties the units but leaves the floors as configured.
 */
#include "sdk/core/tern_settings.h"

#include <vector>

namespace Tern {

using Monetization::AdFloor;
using Monetization::AdUnits;
using Monetization::FloorAdUnits;

namespace {

// With two entries, 0 and 1 give an entry while -1 and 2 give null. The pointer leads into the
// list itself and holds only while the list is unchanged.
const FloorAdUnits* Entry(const std::vector<FloorAdUnits>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

AdUnits UnitsAt(const std::vector<FloorAdUnits>& list, int index, bool testIds) {
    if (testIds) return {};
    const FloorAdUnits* entry = Entry(list, index);
    // A bad index gives the same empty pair as testIds, so the result alone does not tell the two
    // apart.
    return entry ? entry->adUnits : AdUnits{};
}

AdFloor FloorAt(const std::vector<FloorAdUnits>& list, int index) {
    const FloorAdUnits* entry = Entry(list, index);
    return entry ? entry->adFloor : AdFloor::All;
}

// The entry at the counter, then the counter moves on: successive loads rotate through the list.
AdUnits Rotate(const std::vector<FloorAdUnits>& list, int32_t& counter, bool testIds) {
    // The empty test also keeps the modulo below from dividing by zero. The counter stays put in
    // both cases.
    if (testIds || list.empty()) return {};
    // The counter is never wrapped, only its remainder is used: with 3 entries, counter 4 gives 4
    // % 3 = 1, the second entry, and becomes 5.
    AdUnits units = list[static_cast<size_t>(counter) % list.size()].adUnits;
    ++counter;
    return units;
}

}  // namespace

int32_t TernSettings::ConvertGoogleAdPositions(BannerPosition position) const {
    switch (position) {
        case BannerPosition::Top: _adPosition = 0; break;
        case BannerPosition::Bottom: _adPosition = 1; break;
        case BannerPosition::TopLeft: _adPosition = 2; break;
        case BannerPosition::TopRight: _adPosition = 3; break;
        case BannerPosition::BottomLeft: _adPosition = 4; break;
        case BannerPosition::BottomRight: _adPosition = 5; break;
        // The network has a single centre code, so the side is lost: CenterLeft and CenterRight
        // both give 6.
        case BannerPosition::Center:
        case BannerPosition::CenterLeft:
        case BannerPosition::CenterRight: _adPosition = 6; break;
    }
    return _adPosition;
}

const char* TernSettings::GoogleAdPositionName(int32_t code) {
    static const char* names[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    // The bound 7 is the length of the array above and must change with it. Codes outside it, such
    // as -1 or 7, read as "Center".
    return code >= 0 && code < 7 ? names[code] : "Center";
}

AdUnits TernSettings::GetBannerIDs() const { return Rotate(adSettings.googleAds.bannerAdUnits, _bannerAdIdCounter, testIds); }
AdUnits TernSettings::GetMRECID(int) const { return Rotate(adSettings.googleAds.mRECAdUnits, _mrecdIdCounter, testIds); }
AdUnits TernSettings::GetInterstitialID(int index) const {
    return UnitsAt(adSettings.googleAds.interstitialAdUnits, index, testIds);
}
AdUnits TernSettings::GetRewardedInterstitialID(int index) const {
    return UnitsAt(adSettings.googleAds.rewardedInterstitialAdUnits, index, testIds);
}
AdUnits TernSettings::GetRewardedID(int index) const { return UnitsAt(adSettings.googleAds.rewardedAdUnits, index, testIds); }
AdUnits TernSettings::GetAppOpenID(int index) const { return UnitsAt(adSettings.googleAds.appOpenAdUnits, index, testIds); }
AdFloor TernSettings::GetAppOpenAdFloor(int index) const { return FloorAt(adSettings.googleAds.appOpenAdUnits, index); }
AdFloor TernSettings::GetMRECAdFloor(int index) const { return FloorAt(adSettings.googleAds.mRECAdUnits, index); }
AdFloor TernSettings::GetInterstitialAdFloor(int index) const {
    return FloorAt(adSettings.googleAds.interstitialAdUnits, index);
}
AdFloor TernSettings::GetRewardedAdFloor(int index) const { return FloorAt(adSettings.googleAds.rewardedAdUnits, index); }

}  // namespace Tern
