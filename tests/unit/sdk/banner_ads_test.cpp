// Banners and MRECs on the booted SDK with the ad network stand-in: the banner made by the game's
// first ShowBanner and shown once loaded with its backdrop, hidden and shown (one Show event per
// show of a hidden banner), hidden around full-screen ads while the backdrops stay, the banner's
// retry with the next unit of its rotation, and MRECPlacement.
#include "platform/core/game_object.h"
#include "platform/services/event_log.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"
#include "sdk/core/tern_manager.h"
#include "sdk/monetization/ad_controllers.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/google_ads_controllers.h"
#include "sdk/monetization/mrec_placement.h"
#include "unit/sdk/sdk_fixture.h"

using engine::GameObject;
using engine::Services;
using Tern::BannerPosition;
using Tern::Monetization::AdManager;

namespace {

// The token NAME is replaced for each template. The child Box carries the RectTransform whose
// anchors a test reads to see where the ad sits.
const char* kBox = R"({"objects": [{"name": "NAME", "components": [{"type": "RectTransform"}],
                     "children": [{"name": "Box", "components": [{"type": "RectTransform"}]}]}]})";

// Builds a backdrop template with one child per position and a script whose allBanners list refers
// to them by path, such as "@BannerBgLayerCanvasP/Top". A comma goes before every entry but the
// first. The children start inactive, so a visible backdrop must have been switched on by the SDK.
std::string Template(const std::string& name, const std::string& script) {
    std::string children, refs;
    for (const char* position : {"Top", "Bottom", "Center"}) {
        children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + position + R"(", "active": false})";
        refs += std::string(refs.empty() ? "" : ",") + "\"@" + name + "/" + position + "\"";
    }
    return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": ")" + script + R"(", "allBanners": [)" + refs +
           "]}], \"children\": [" + children + "]}]}";
}

class BannerAdsTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        for (const char* name : {"TestBanner", "TestMrec"}) {
            // A fresh copy is needed on each pass because replacing uses up the token.
            std::string box = kBox;
            box.replace(box.find("NAME"), 4, name);
            assets->Put(std::string("templates/") + name + ".json", box);
        }
        for (const char* variant : {"P", "L"}) {
            std::string banner = std::string("BannerBgLayerCanvas") + variant, mrec = std::string("MrecBgLayerCanvas") + variant;
            assets->Put("templates/" + banner + ".json", Template(banner, "BannerBgLayerScript"));
            assets->Put("templates/" + mrec + ".json", Template(mrec, "MRECBgLayerScript"));
        }
    }
    // Writes the settings, launches and waits until the SDK is ready. The extra text is a fragment
    // of JSON members without outer braces, joined after a comma.
    void Boot(const std::string& extra = {}) {
        WriteSettings(std::string(R"("TernComponents": {"TernStatusCanvas": "TernStatusCanvas", "NoInternetCanvas": "NoInternetCanvas",
            "AdComingLayerCanvas": "AdComingLayerCanvas", "TimerAdCanvas": "TimerAdCanvas",
            "BannerBgLayerCanvasP": "BannerBgLayerCanvasP", "BannerBgLayerCanvasL": "BannerBgLayerCanvasL",
            "MrecBgLayerCanvasP": "MrecBgLayerCanvasP", "MrecBgLayerCanvasL": "MrecBgLayerCanvasL"},
            "useBanner": true, "bannerPosition": "Bottom")") + (extra.empty() ? "" : ", " + extra));
        engine::AdNetworkStandIn& network = Services::LocalAds().behaviour;
        // A load takes 0.5 s and a full-screen ad 1 s; the waits in the tests are worked out from
        // these. They are set before the launch so that loads started during boot follow them too.
        network.loadSeconds = 0.5f;
        network.adSeconds = 1;
        Launch();
        ASSERT_TRUE(WaitForScene(1));
        ASSERT_TRUE(WaitForStatus("WaitingForAppOpen"));
    }
    // False covers both a missing object and an inactive one, so a test that must tell destroyed
    // from hidden has to call Find itself.
    static bool Shown(const char* path) {
        GameObject* object = GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // The analytics' banner Show events, by placement, in order.
    static std::vector<std::string> BannerShows() {
        // Each ad event also goes to the second analytics client, so keeping only GameAnalytics
        // avoids counting it twice. MRECs are reported under the Banner type as well and appear
        // here with placements such as MREC_Top.
        std::vector<std::string> placements;
        for (const auto& e : engine::EventLog::Events())
            if (e.value("client", "") == "GameAnalytics" && e.value("kind", "") == "ad" && e.value("adType", "") == "Banner")
                placements.push_back(e.value("event", ""));
        return placements;
    }
    // Lists the requested units of one ad kind in order. Records from other clients may lack these
    // keys, so each lookup falls back to an empty string instead of throwing.
    static std::vector<std::string> NetworkRequests(const std::string& kind) {
        std::vector<std::string> units;
        for (const auto& e : engine::EventLog::Events())
            if (e.value("client", "") == engine::LocalAdNetwork::kClient && e.value("kind", "") == kind &&
                e.value("event", "") == "request")
                units.push_back(e.value("unit", ""));
        return units;
    }
};

TEST_F(BannerAdsTest, TheFirstShowBannerMakesTheBannerWhichShowsItselfOnceLoadedAndShowsOnceAfterAHide) {
    AdManager::ShowBanner();  // before the SDK is up: nothing
    Boot();
    // The early call above must not be remembered and carried out once the SDK is up.
    EXPECT_EQ(AdManager::bannerAdController(), nullptr) << "bannerOnStart is off";
    AdManager::ShowBanner();
    ASSERT_NE(AdManager::bannerAdController(), nullptr);
    EXPECT_TRUE(Shown("TernManager/BannerBgLayerCanvasP/Bottom")) << "the backdrop shows at once";
    // Longer than the 0.5 s load, so the banner has arrived.
    Seconds(1);
    ASSERT_TRUE(Shown("TestBanner")) << "a loaded banner shows itself";
    auto* box = GameObject::Find("TestBanner/Box")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(box->anchorMin(), (engine::Vector2{0.5f, 0})) << "at the bottom edge";
    EXPECT_TRUE(Logged("Banner(All): Loaded LocalAdNetwork Banner ca-app-pub-3940256099942544/6300978111"));

    AdManager::HideBanner();
    Seconds(0.1f);
    EXPECT_FALSE(Shown("TestBanner"));
    EXPECT_FALSE(Shown("TernManager/BannerBgLayerCanvasP/Bottom")) << "the game's hide takes the backdrop too";
    AdManager::ShowBanner();
    // The banner is already visible, so this repeat must add no Show event; nor does the banner's
    // first appearance after loading.
    AdManager::ShowBanner();
    Seconds(0.1f);
    EXPECT_TRUE(Shown("TestBanner"));
    EXPECT_TRUE(Shown("TernManager/BannerBgLayerCanvasP/Bottom"));
    EXPECT_EQ(BannerShows(), (std::vector<std::string>{"Bottom"})) << "one Show for the one show of a hidden banner";
    // Hiding and showing reuse the same banner instead of making another.
    EXPECT_EQ(Count("InitializeBanner"), 1);
}

TEST_F(BannerAdsTest, AFullScreenAdHidesTheBannerAndTheMrecButNotTheirBackdropsUntilItCloses) {
    Boot();
    AdManager::ShowBanner();
    AdManager::ShowMREC(BannerPosition::Top);
    Seconds(1);
    ASSERT_TRUE(Shown("TestBanner"));
    ASSERT_TRUE(Shown("TestMrec"));
    // Without a loaded interstitial no full-screen ad would open, and the checks below would prove
    // nothing.
    ASSERT_TRUE(AdManager::IsInterstitialAvailable());
    int completed = 0;
    AdManager::ShowInterstitial("Level", [&] { ++completed; });
    Seconds(3.2f);  // the ad-coming countdown
    ASSERT_TRUE(Services::LocalAds().showing());
    // Gives the hiding a few frames to take effect while the 1 s ad is still open.
    Seconds(0.1f);
    EXPECT_FALSE(Shown("TestBanner"));
    EXPECT_FALSE(Shown("TestMrec"));
    EXPECT_TRUE(Shown("TernManager/BannerBgLayerCanvasP/Bottom"));
    EXPECT_TRUE(Shown("TernManager/MrecBgLayerCanvasP/Top"));
    // Runs well past the end of the ad, so the completion has been called and both ads have had
    // time to return.
    Seconds(2.5f);
    ASSERT_EQ(completed, 1);
    EXPECT_TRUE(Shown("TestBanner"));
    EXPECT_TRUE(Shown("TestMrec"));
    EXPECT_EQ(BannerShows(), (std::vector<std::string>{"Bottom", "MREC_Top"})) << "the MREC's re-show is reported";
}

TEST_F(BannerAdsTest, AFailedBannerLoadTriesTheNextUnitOfTheRotationTwoSecondsLater) {
    // Turning testIds off makes the SDK request the units listed here; two entries are enough to
    // see the rotation advance and wrap.
    Boot(R"("testIds": false, "adSettings": {"googleAds": {"bannerAdUnits": [
            {"adFloor": "All", "adUnits": {"adUnitAndroid": "unit-a"}}, {"adFloor": "All", "adUnits": {"adUnitAndroid": "unit-b"}}]}})");
    // Set only after Boot, so the ads loaded during boot are unaffected and just the banner's
    // requests fail.
    Services::LocalAds().SetFill(0);
    AdManager::ShowBanner();
    Seconds(0.6f);
    EXPECT_EQ(NetworkRequests("Banner"), (std::vector<std::string>{"unit-a"}));
    // The first request fails after its 0.5 s load, so the retry is due at about 2.5 s. This wait
    // ends at 0.6 + 1.9 = 2.5 s, just before it, and the next one ends at 2.8 s, after it.
    Seconds(1.9f);
    EXPECT_EQ(NetworkRequests("Banner"), (std::vector<std::string>{"unit-a"})) << "not before 2 s";
    Seconds(0.3f);
    EXPECT_EQ(NetworkRequests("Banner"), (std::vector<std::string>{"unit-a", "unit-b"}));
    Services::LocalAds().SetFill(1);
    // unit-b was requested while the fill was still 0, so it fails at about 3 s. The rotation
    // wraps to unit-a at about 5 s, which loads by 5.5 s, inside this wait that ends at 5.8 s.
    Seconds(3);
    EXPECT_EQ(NetworkRequests("Banner"), (std::vector<std::string>{"unit-a", "unit-b", "unit-a"}));
    EXPECT_TRUE(Shown("TestBanner"));
}

TEST_F(BannerAdsTest, AnMrecPlacementKeepsAnMrecWhileActiveAndMakesAFreshOneAfterAReconnect) {
    Boot();
    GameObject* panel = GameObject::Create("Panel");
    // The panel is inactive while the component is added, so its position is set before the
    // placement first becomes active.
    panel->SetActive(false);
    panel->AddComponent<Tern::Monetization::MRECPlacement>()->position = BannerPosition::Center;
    // The connection is cut before the panel is activated, so the placement starts out offline and
    // has to wait for a later check.
    server.Stop();
    ASSERT_TRUE(WaitForStatus("OnInternetCheckComplete: False", 3));
    panel->SetActive(true);
    Seconds(1);
    EXPECT_EQ(AdManager::mrecAdController(), nullptr) << "offline: nothing";
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // Boot already logged one successful check, so the loop waits for a second. It gives up after
    // 300 frames, and the assertion that follows tells success from running out of frames.
    for (int frames = 0; frames < 300 && Count("OnInternetCheckComplete: True") < 2; ++frames) Frames(1);
    ASSERT_EQ(Count("OnInternetCheckComplete: True"), 2) << "back online";
    Seconds(1);
    ASSERT_NE(AdManager::mrecAdController(), nullptr) << "the next online result makes it";
    EXPECT_TRUE(Shown("TestMrec"));
    EXPECT_TRUE(Shown("TernManager/MrecBgLayerCanvasP/Center"));
    // Deactivating the panel destroys the MREC rather than hiding it, which is why the controller
    // and the object are both checked for null.
    panel->SetActive(false);
    Seconds(0.1f);
    EXPECT_EQ(AdManager::mrecAdController(), nullptr);
    EXPECT_EQ(GameObject::Find("TestMrec"), nullptr) << "its ad is destroyed with it";
    EXPECT_FALSE(Shown("TernManager/MrecBgLayerCanvasP/Center"));
}

}  // namespace
