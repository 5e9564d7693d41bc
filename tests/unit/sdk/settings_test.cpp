// The SDK settings: the shipped asset, banner positions, ad-unit lookups; and the status line the
// settings switch on.
#include "platform/core/game_object.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/ui/text.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/core/version.h"
#include "unit/sdk/sdk_fixture.h"

using Tern::BannerPosition;
using Tern::TernSettings;
using Tern::Monetization::AdFloor;
using Tern::Monetization::AdUnits;
using Tern::Monetization::FloorAdUnits;

namespace {

TEST(TernSettingsTest, TheShippedAssetBootsOnItsOwnAndPlaysOffline) {
    // Reads the assets folder of the source tree instead of the fixture's memory assets, so
    // editing the shipped settings can fail this test.
    engine::Assets::Use(std::make_shared<engine::DirectoryAssets>(std::string(FARM_SOURCE_DIR) + "/assets"));
    TernSettings settings;
    engine::LoadResult loaded = engine::Assets::LoadSettings("TernSettings", settings);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_TRUE(settings.autoSDKInit) << "the code default is false, which would stop the boot";
    // A default-constructed object shows the opposite value, which proves that the true above was
    // read from the asset.
    EXPECT_FALSE(TernSettings{}.autoSDKInit);
    EXPECT_FALSE(settings.showNoInternetUi) << "this game plays offline";
    EXPECT_EQ(settings.blankPageUrl, "") << "no request leaves the machine";
    EXPECT_FALSE(settings.verbose);
    Tern::Version version;
    // The version and the links are separate assets, and the settings hold their names, so these
    // loads also check that both names lead somewhere.
    EXPECT_TRUE(engine::Assets::LoadSettings(settings.SDKVersion, version));
    EXPECT_EQ(version.VERSION, "v1.4f");
    Tern::Links links;
    EXPECT_TRUE(engine::Assets::LoadSettings(settings.SDKLinks, links));
    // A plain TEST has no TearDown to do this, and the source is static.
    engine::Assets::Use(nullptr);
}

TEST(TernSettingsTest, BannerPositionsMapToTheNetworksCodes) {
    TernSettings settings;
    struct Case {
        BannerPosition position;
        int code;
    };
    // The first six positions have codes of their own, 0 to 5; the three centre positions share 6.
    for (Case c : {Case{BannerPosition::Top, 0}, Case{BannerPosition::Bottom, 1}, Case{BannerPosition::TopLeft, 2},
                   Case{BannerPosition::TopRight, 3}, Case{BannerPosition::BottomLeft, 4}, Case{BannerPosition::BottomRight, 5},
                   Case{BannerPosition::Center, 6}, Case{BannerPosition::CenterLeft, 6}, Case{BannerPosition::CenterRight, 6}})
        EXPECT_EQ(settings.ConvertGoogleAdPositions(c.position), c.code) << static_cast<int>(c.position);
    // Called for its side effect: it leaves 3 in _adPosition. The value 42 matches no position, so
    // the next call returns that 3 unchanged.
    settings.ConvertGoogleAdPositions(BannerPosition::TopRight);
    EXPECT_EQ(settings.ConvertGoogleAdPositions(static_cast<BannerPosition>(42)), 3) << "an unknown value keeps the last code";
    EXPECT_EQ(settings._adPosition, 3);
    EXPECT_STREQ(TernSettings::GoogleAdPositionName(1), "Bottom");
}

TEST(TernSettingsTest, BannerUnitsRotateAndTestIdsGiveTheEmptyPair) {
    TernSettings settings;
    // The counter is static and shared by all TernSettings objects, so it is set to 0 here to
    // start the rotation at "b0" and again at the end for later tests.
    TernSettings::_bannerAdIdCounter = 0;
    settings.adSettings.googleAds.bannerAdUnits.clear();
    for (const char* id : {"b0", "b1", "b2"}) {
        FloorAdUnits entry(AdFloor::High);
        entry.adUnits = AdUnits(id, std::string(id) + "-ios");
        settings.adSettings.googleAds.bannerAdUnits.push_back(entry);
    }
    std::vector<std::string> used;
    for (int i = 0; i < 4; ++i) used.push_back(settings.GetBannerIDs().adUnitAndroid);
    // Four calls over three units: the counter picks 0, 1 and 2, then wraps round to 0.
    EXPECT_EQ(used, (std::vector<std::string>{"b0", "b1", "b2", "b0"}));
    settings.adSettings.googleAds.interstitialAdUnits = settings.adSettings.googleAds.bannerAdUnits;
    // Interstitial units are picked by the index given, not by a counter, so 2 gives the third
    // entry at once.
    EXPECT_EQ(settings.GetInterstitialID(2).adUnitIOS, "b2-ios");
    EXPECT_EQ(settings.GetInterstitialAdFloor(1), AdFloor::High);

    settings.testIds = true;
    // Test ids win over the three units still in the list, for the rotating lookup and the indexed
    // one alike.
    EXPECT_TRUE(settings.GetBannerIDs().empty());
    EXPECT_TRUE(settings.GetInterstitialID(0).empty());
    EXPECT_EQ(settings.GetInterstitialAdFloor(1), AdFloor::High) << "floors are read with test ids too";
    TernSettings::_bannerAdIdCounter = 0;
}

class StatusLineTest : public sdk_test::SdkTest {};

TEST_F(StatusLineTest, TheStatusLineStaysUnderTheSdkAndShowsTheLatestStatus) {
    Launch();
    ASSERT_TRUE(WaitForScene(1));
    Tern::TernStatusScript* status = Tern::TernManager::TernStatusCanvas();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->transform()->parent(), Tern::TernManager::Instance()->transform());
    ASSERT_TRUE(status->_statusText);
    // The template has this text inactive, so the SDK must have switched it on.
    EXPECT_TRUE(status->_statusText->gameObject()->activeInHierarchy());
    // The last status of an online boot, since each update overwrites the text before it.
    EXPECT_EQ(status->_statusText->text, "WaitingForAppOpen");

    Restart();
    // Restart keeps the memory assets, so the new settings only have to be written before Launch.
    WriteSettings("\"screenSDKInfo\": false");
    Launch();
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_EQ(Tern::TernManager::TernStatusCanvas(), nullptr);
    // Reaching scene 1 above shows that the boot itself does not depend on the status line. The
    // tests that compare statuses do, and need screenSDKInfo on.
    EXPECT_TRUE(Statuses().empty()) << "each status update is skipped without a status line";
}

}  // namespace
