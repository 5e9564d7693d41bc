/*
 * Gives the settings, analytics and ad code one shared vocabulary of enums, and specialises
 * engine::EnumNames for five of them so that values can be matched with text. RemoteDataStatus,
 * Options and ALAdType have no name table here. Each table covers every member of its enum, so a
 * new member needs a row as well as a number.
 */
#pragma once
// The SDK's shared enums (32-bit, values fixed), with their member names: analytics reports some
// of them by name and the settings asset authors them by name.
#include <cstdint>

#include "platform/core/field_rules.h"

namespace Tern {

// Success is 0, so a zero-initialised status already reads as LoadedAndReady; set it explicitly
// before it is tested.
enum class RemoteDataStatus : int32_t { LoadedAndReady = 0, RetrievalNotFinished = 1, Unsuccessful = 2 };
enum class Mediation : int32_t { NoAds = 0, GoogleAds = 1, Max = 2 };
// FirebaseGameAnalytics is a member of its own, so a test for Firebase alone does not match it.
enum class AnalyticsSDK : int32_t { WithoutData = 0, Firebase = 1, GameAnalytics = 2, FirebaseGameAnalytics = 3 };
enum class MMPSDK : int32_t { NoMMP = 0, Airbridge = 1, SolarEngine = 2 };
// Yes is 0 and No is 1, so a cast to bool gives the opposite of the name; compare with the members
// instead.
enum class Options : int32_t { Yes = 0, No = 1 };
enum class ALAdType : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7,
};
enum class ALAdAction : int32_t {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};
// These numbers are not the ad network's position codes: TopLeft is 3 here but 2 there. Go through
// TernSettings::ConvertGoogleAdPositions, never a cast.
enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    CenterLeft = 7,
    CenterRight = 8,
};

}  // namespace Tern

namespace engine {
// A specialisation has to be declared in the namespace of its template, hence the move to engine.
// The strings are what the settings asset spells, so changing one leaves existing assets with a
// name that no longer matches.
template <> struct EnumNames<Tern::Mediation> {
    static constexpr EnumName<Tern::Mediation> values[] = {
        {"NoAds", Tern::Mediation::NoAds}, {"GoogleAds", Tern::Mediation::GoogleAds}, {"Max", Tern::Mediation::Max}};
};
template <> struct EnumNames<Tern::AnalyticsSDK> {
    static constexpr EnumName<Tern::AnalyticsSDK> values[] = {{"WithoutData", Tern::AnalyticsSDK::WithoutData},
                                                              {"Firebase", Tern::AnalyticsSDK::Firebase},
                                                              {"GameAnalytics", Tern::AnalyticsSDK::GameAnalytics},
                                                              {"FirebaseGameAnalytics", Tern::AnalyticsSDK::FirebaseGameAnalytics}};
};
template <> struct EnumNames<Tern::MMPSDK> {
    static constexpr EnumName<Tern::MMPSDK> values[] = {
        {"NoMMP", Tern::MMPSDK::NoMMP}, {"Airbridge", Tern::MMPSDK::Airbridge}, {"SolarEngine", Tern::MMPSDK::SolarEngine}};
};
template <> struct EnumNames<Tern::ALAdAction> {
    static constexpr EnumName<Tern::ALAdAction> values[] = {
        {"Undefined", Tern::ALAdAction::Undefined},   {"Clicked", Tern::ALAdAction::Clicked},
        {"Show", Tern::ALAdAction::Show},             {"FailedShow", Tern::ALAdAction::FailedShow},
        {"RewardReceived", Tern::ALAdAction::RewardReceived}, {"Request", Tern::ALAdAction::Request},
        {"Loaded", Tern::ALAdAction::Loaded}};
};
template <> struct EnumNames<Tern::BannerPosition> {
    static constexpr EnumName<Tern::BannerPosition> values[] = {
        {"Top", Tern::BannerPosition::Top},
        {"Bottom", Tern::BannerPosition::Bottom},
        {"Center", Tern::BannerPosition::Center},
        {"TopLeft", Tern::BannerPosition::TopLeft},
        {"TopRight", Tern::BannerPosition::TopRight},
        {"BottomLeft", Tern::BannerPosition::BottomLeft},
        {"BottomRight", Tern::BannerPosition::BottomRight},
        {"CenterLeft", Tern::BannerPosition::CenterLeft},
        {"CenterRight", Tern::BannerPosition::CenterRight}};
};
}  // namespace engine
