/*
 * Nested plain-data structs: AdSettings holds GoogleAds, whose lists hold FloorAdUnits, each
 * pairing a floor label with an AdUnits set of platform ids. Each struct's Describe passes its
 * field names and member pointers to a visitor, so whatever the visitor does with the settings
 * depends on those strings. The EnumNames tables at the end give the two enums their text form,
 * which engine::EnumToName uses for the floor in the ad controllers' log lines.
 */
#pragma once
// The ad configuration the SDK settings carry: the ad network's mediation switch and, per ad
// format, the ad units with their price-floor class. The ad manager builds one waterfall per
// full-screen format from these lists.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/field_rules.h"

namespace Tern::Monetization {

// A label, not a sort key: the full-screen waterfalls follow list order and never compare these
// values.
enum class AdFloor : int32_t { High = 0, Medium = 1, All = 2 };

struct AdUnits {
    std::string adUnit;  // not used
    std::string adUnitAndroid;
    std::string adUnitIOS;

    AdUnits() = default;
    AdUnits(std::string android, std::string ios) : adUnitAndroid(std::move(android)), adUnitIOS(std::move(ios)) {}
    // True only when both platform ids are missing: a unit with just an Android id is not empty,
    // even when asked on iOS.
    bool empty() const { return adUnitAndroid.empty() && adUnitIOS.empty(); }

    template <class V> static void Describe(V& v) {
        v.Field("adUnit", &AdUnits::adUnit);
        v.Field("adUnitAndroid", &AdUnits::adUnitAndroid);
        v.Field("adUnitIOS", &AdUnits::adUnitIOS);
    }
};

struct FloorAdUnits {
    AdFloor adFloor = AdFloor::All;
    AdUnits adUnits;

    FloorAdUnits() = default;
    // Leaves the ids empty. Being explicit, it keeps a bare AdFloor from turning into an entry
    // unnoticed.
    explicit FloorAdUnits(AdFloor floor) : adFloor(floor) {}

    template <class V> static void Describe(V& v) {
        v.Field("adFloor", &FloorAdUnits::adFloor);
        v.Field("adUnits", &FloorAdUnits::adUnits);
    }
};

struct GoogleAds {
    enum class MediationType : int32_t { Self = 0, Mediation = 1 };

    MediationType mediationType = MediationType::Self;
    std::string appIdAndroid;  // not read at run time
    std::string appIdIOS;      // not read at run time
    // Each list starts with one All entry whose ids are empty. A size of 1 therefore does not mean
    // that a unit is configured; AdUnits::empty() tells the two apart.
    std::vector<FloorAdUnits> bannerAdUnits{FloorAdUnits(AdFloor::All)};
    std::vector<FloorAdUnits> mRECAdUnits{FloorAdUnits(AdFloor::All)};
    std::vector<FloorAdUnits> interstitialAdUnits{FloorAdUnits(AdFloor::All)};
    std::vector<FloorAdUnits> rewardedInterstitialAdUnits{FloorAdUnits(AdFloor::All)};
    std::vector<FloorAdUnits> rewardedAdUnits{FloorAdUnits(AdFloor::All)};
    std::vector<FloorAdUnits> appOpenAdUnits{FloorAdUnits(AdFloor::All)};

    template <class V> static void Describe(V& v) {
        v.Field("mediationType", &GoogleAds::mediationType);
        v.Field("appIdAndroid", &GoogleAds::appIdAndroid);
        v.Field("appIdIOS", &GoogleAds::appIdIOS);
        // Banners and MRECs rotate through their list, so each needs an entry.
        v.Field("bannerAdUnits", &GoogleAds::bannerAdUnits, engine::MinSize(1));
        v.Field("mRECAdUnits", &GoogleAds::mRECAdUnits, engine::MinSize(1));
        // No minimum for the full-screen formats: a waterfall walking zero entries simply reports
        // no ad.
        v.Field("interstitialAdUnits", &GoogleAds::interstitialAdUnits);
        v.Field("rewardedInterstitialAdUnits", &GoogleAds::rewardedInterstitialAdUnits);
        v.Field("rewardedAdUnits", &GoogleAds::rewardedAdUnits);
        v.Field("appOpenAdUnits", &GoogleAds::appOpenAdUnits);
    }
};

struct AdSettings {
    GoogleAds googleAds;

    template <class V> static void Describe(V& v) { v.Field("googleAds", &AdSettings::googleAds); }
};

}  // namespace Tern::Monetization

namespace engine {
template <> struct EnumNames<Tern::Monetization::AdFloor> {
    static constexpr EnumName<Tern::Monetization::AdFloor> values[] = {{"High", Tern::Monetization::AdFloor::High},
                                                                       {"Medium", Tern::Monetization::AdFloor::Medium},
                                                                       {"All", Tern::Monetization::AdFloor::All}};
};
template <> struct EnumNames<Tern::Monetization::GoogleAds::MediationType> {
    using T = Tern::Monetization::GoogleAds::MediationType;
    static constexpr EnumName<T> values[] = {{"Self", T::Self}, {"Mediation", T::Mediation}};
};
}  // namespace engine
