#pragma once
// The SDK's string constants: the build-switch names (each constant's name is its text) and the
// keys of the ad manager's remote variables.
namespace Tern::Constants {

inline constexpr const char* USE_FIREBASE = "USE_FIREBASE";
inline constexpr const char* USE_FIREBASEREMOTECONFIG = "USE_FIREBASEREMOTECONFIG";
inline constexpr const char* USE_FIREBASEANALYTICS = "USE_FIREBASEANALYTICS";
inline constexpr const char* USE_FIREBASECRASHLYTICS = "USE_FIREBASECRASHLYTICS";
inline constexpr const char* USE_GOOGLEADS = "USE_GOOGLEADS";
inline constexpr const char* USE_MAXADS = "USE_MAXADS";
inline constexpr const char* USE_GAMEANALYTICS = "USE_GAMEANALYTICS";
inline constexpr const char* USE_MMP = "USE_MMP";
inline constexpr const char* USE_AIRBRIDGE = "USE_AIRBRIDGE";
inline constexpr const char* USE_SOLARENGINE = "USE_SOLARENGINE";

inline constexpr const char* REMOTECOMPLETEADS = "RemoteCompleteAds";
inline constexpr const char* REMOTEAPPOPEN = "RemoteAppOpen";

}  // namespace Tern::Constants
