/*
 * Two plain data records, each with a Describe that hands a visitor its keys and members.
 */
#pragma once
// The SDK's version asset ("Version") and its documentation-link asset ("Links"). The settings
// name them; no run-time code reads them.
#include <string>

namespace Tern {

// The version is text with letters around the number, so it cannot be compared as a number.
struct Version {
    std::string VERSION = "v1.4f";

    // The quoted key is separate from the member's name: renaming the member alone leaves the key
    // as it was.
    template <class V> static void Describe(V& v) { v.Field("VERSION", &Version::VERSION); }
};

// Every link starts as an empty string, so a reader has to allow for one that was not filled in.
struct Links {
    std::string FirebasePackageDownloadableLink;
    std::string AirbridgePackageDownloadableLink;
    std::string SolarEnginePackageDownloadableLink;
    std::string GoogleAdsPackageDownloadableLink;
    std::string GoogleAdsMediationAdaptersDownloadableLink;
    std::string MaxPackageDownloadableLink;
    std::string GameAnalyticsPackageDownloadableLink;

    // A link added to the struct needs its own line here, or the visitor does not see it.
    template <class V> static void Describe(V& v) {
        v.Field("FirebasePackageDownloadableLink", &Links::FirebasePackageDownloadableLink);
        v.Field("AirbridgePackageDownloadableLink", &Links::AirbridgePackageDownloadableLink);
        v.Field("SolarEnginePackageDownloadableLink", &Links::SolarEnginePackageDownloadableLink);
        v.Field("GoogleAdsPackageDownloadableLink", &Links::GoogleAdsPackageDownloadableLink);
        v.Field("GoogleAdsMediationAdaptersDownloadableLink", &Links::GoogleAdsMediationAdaptersDownloadableLink);
        v.Field("MaxPackageDownloadableLink", &Links::MaxPackageDownloadableLink);
        v.Field("GameAnalyticsPackageDownloadableLink", &Links::GameAnalyticsPackageDownloadableLink);
    }
};

}  // namespace Tern
