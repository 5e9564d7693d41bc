// The SDK's boot behind the splash: its order online and offline, the return of the connection,
// the consent step, the settings switches that stop or shape it, and the two mends (a failed
// analytics dependency check, a first internet check that never answers).
#include <algorithm>

#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/net/scripted_transport.h"
#include "platform/services/crash_reports.h"
#include "platform/net/web_request.h"
#include "platform/services/services.h"
#include "sdk/core/splash_controller.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/utility/internet_manager.h"
#include "unit/sdk/sdk_fixture.h"

using engine::GameObject;
using engine::Services;
using Tern::TernManager;
using Strings = std::vector<std::string>;

namespace {

class BootTest : public sdk_test::SdkTest {};

// The exact statuses of an online boot, compared whole, so an extra, missing or moved status fails
// the test. Each entry is the text behind the status mark; other log lines never enter the
// comparison.
const Strings kOnlineBoot = {"SDKStart",
                             "OnInternetCheckComplete: True",
                             "ATT NotAvailable",
                             "Firebase Initializing result: Available",
                             "InitializeFirebaseProducts",
                             "Initializing Ads",
                             "Enabling GDPR",
                             "Completing GDPR",
                             "Ads Initialized",
                             "InitializeAppOpen",
                             "InitializeInterstitial",
                             "InitializeRewardedInterstitial",
                             "InitializeRewarded",
                             "InitializeInterstitialTimer",
                             "SDKInitialized",
                             "WaitingForAppOpen"};

// Gives the engine time of the first log line that ends with `text`, or -1 when no line does.
// Matching the end of the line lets a caller include part of the status mark and so pick the
// status line itself.
double TimeOf(const std::vector<sdk_test::LogLine>& log, const std::string& text) {
    for (const auto& line : log)
        if (line.text.ends_with(text)) return line.time;
    return -1;
}

TEST_F(BootTest, OnlineBootRunsInOrderThenLoadsTheBootSceneAndAsksForTheFirstAppOpenAd) {
    WriteSettings(R"("useAppOpenAd": true, "appOpenStartDelay": 3)");
    int initialised = 0;
    // Subscribed before Launch, because the boot raises the event while the frames are being
    // stepped and a later subscriber would miss it.
    TernManager::OnSDKInitialized.Subscribe([&] { ++initialised; });
    Launch();
    // Build index 1 is the Boot scene and 0 the splash, from their order in the fixture's
    // scenes.json.
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_EQ(Statuses(), kOnlineBoot);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(TernManager::TernInitialized());
    ASSERT_TRUE(TernManager::IsTernManager());
    GameObject* sdk = TernManager::Instance()->gameObject();
    EXPECT_EQ(sdk->membership(), engine::SceneMembership::Persistent) << "the SDK outlives the splash";
    // The names are completed in the loop: "TernManager/All" and "FlooringAppOpenAdController"
    // give "TernManager/AllFlooringAppOpenAdController".
    for (const char* waterfall : {"FlooringAppOpenAdController", "FlooringInterstitialAdController",
                                  "FlooringRewardedInterstitialAdController", "FlooringRewardedAdController"})
        EXPECT_NE(GameObject::Find(std::string("TernManager/All") + waterfall), nullptr) << waterfall;
    EXPECT_TRUE(Services::LocalAds().started());
    EXPECT_TRUE(Services::LocalAds().raisesAdEventsOnMainThread());

    // The four seconds are the three of appOpenStartDelay and a margin of one, so a late request
    // fails here and an early one fails the timing below.
    ASSERT_TRUE(WaitForStatus("ReadyToShow AppOpen: First_Time", 4));
    // Both times come from the log record. The "Info</color>->" part ties the start to the status
    // line rather than to another line ending in SDKInitialized.
    double waited = TimeOf(log, "ReadyToShow AppOpen: First_Time") - TimeOf(log, "Info</color>->SDKInitialized");
    EXPECT_NEAR(waited, 3, 0.05) << "appOpenStartDelay after the SDK-initialised event";
    EXPECT_TRUE(Logged("InitializeAds after Firebase Loaded successfully"));
    EXPECT_TRUE(Logged("<color=#A4FF00>GoogleAds</color> Initializing Completed"));
}

TEST_F(BootTest, OfflineStartReportsInitialisedAtOnceAndBootsTheAdsWhenTheConnectionReturns) {
    // SetUp has already started the server, so being offline means stopping it before the first
    // check goes out.
    server.Stop();
    int initialised = 0;
    TernManager::OnSDKInitialized.Subscribe([&] { ++initialised; });
    Launch();
    ASSERT_TRUE(WaitForScene(1, 2));
    EXPECT_EQ(Statuses(), (Strings{"SDKStart", "OnInternetCheckComplete: False", "SDKInitialized"}));
    EXPECT_EQ(initialised, 1);
    // The event and the flag part ways here: offline the event is raised so that the game can go
    // on, while the flag stays false until the ads are up.
    EXPECT_FALSE(TernManager::TernInitialized());
    EXPECT_EQ(GameObject::Find("TernManager/FlooringInterstitialAdController"), nullptr) << "no ads offline";
    // The pointer is kept because the same object is looked at again after the connection returns:
    // the screen is expected to be switched off, not destroyed.
    GameObject* noInternet = GameObject::Find("TernManager/NoInternetCanvas");
    ASSERT_NE(noInternet, nullptr);
    EXPECT_TRUE(noInternet->activeSelf()) << "the no-internet screen shows while offline";

    std::string error;
    // The settings still hold the address written in SetUp, so the boot goes on only if the
    // restarted server answers at that same address.
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_TRUE(WaitForStatus("WaitingForAppOpen", 3));
    EXPECT_EQ(initialised, 2) << "a second SDK-initialised event once the ads are up";
    EXPECT_TRUE(TernManager::TernInitialized());
    EXPECT_FALSE(noInternet->activeSelf());
    EXPECT_NE(GameObject::Find("TernManager/AllFlooringInterstitialAdController"), nullptr);
    // Once initialised, later changes no longer touch the boot.
    server.Stop();
    ASSERT_TRUE(WaitForStatus("OnInternetCheckComplete: False", 3));
    Seconds(2);
    EXPECT_EQ(initialised, 2);
    EXPECT_EQ(Count("SDKInitialized"), 2);
}

TEST_F(BootTest, TheCheckAsksTheBlankPageOnceASecondWithAFreshAntiCacheQuery) {
    // Calls the function directly, so that the number can be read; nothing is sent to this
    // address.
    std::string url = Tern::Utility::InternetManager::URLAntiCacheRandomizer("http://127.0.0.1:9/blank");
    ASSERT_TRUE(url.starts_with("http://127.0.0.1:9/blank?p=")) << url;
    // The 3 skips the characters "?p=", so an address ending in "blank?p=57" parses as 57. A long
    // long lets a value beyond the int range reach the comparisons below instead of making the
    // parse throw.
    long long p = std::stoll(url.substr(url.find("?p=") + 3));
    EXPECT_GE(p, 1);
    // One below the largest signed 32-bit value, 2147483647.
    EXPECT_LE(p, 2147483646);

    Launch();
    // At one check a second, three and a half seconds leave room for three requests even when the
    // boot takes a few frames to send the first.
    Seconds(3.5f);
    Strings targets = server.targets();
    ASSERT_GE(targets.size(), 3u);
    for (const std::string& target : targets) EXPECT_TRUE(target.starts_with("/blank?p=")) << target;
    // std::unique only finds equal neighbours, so the sort has to come first. It returns the end
    // of the range when nothing was repeated.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(std::unique(targets.begin(), targets.end()), targets.end()) << "no two checks ask the same address";
    EXPECT_EQ(Count("OnInternetCheckComplete: True"), 1) << "a steady connection reports once";
}

TEST_F(BootTest, WhatTheBlankPageAnswersDecidesOnlineOrOffline) {
    struct Case {
        const char* name;
        std::string body;
        bool up;
        bool online;
    };
    // The body decides as much as the connection does: a page that answers with text counts as
    // offline, since a hotspot can answer in place of the real page.
    for (const Case& c : {Case{"an empty page", "", true, true}, Case{"a hotspot's login page", "<html>log in</html>", true, false},
                          Case{"a refused connection", "", false, false}}) {
        // Restart resets the engine and the SDK but leaves the server as the previous case had it,
        // so the server is stopped and given its new body before it may start again.
        Restart();
        server.Stop();
        server.SetBody(c.body);
        std::string error;
        if (c.up) {
            ASSERT_TRUE(server.Start(error)) << error;
        }
        Launch();
        // Half a second covers the first check and ends before the next one is due.
        Seconds(0.5f);
        EXPECT_EQ(Count(std::string("OnInternetCheckComplete: ") + (c.online ? "True" : "False")), 1) << c.name;
        ASSERT_NE(TernManager::InternetManager(), nullptr);
        EXPECT_EQ(TernManager::InternetManager()->IsInternetAvailable(), c.online) << c.name;
    }
}

TEST_F(BootTest, AnEmptyAddressIsOnlineWithoutARequest) {
    // Puts a whole new file in place of the one SetUp wrote, so the other keys WriteSettings
    // supplies, such as screenSDKInfo and the template names, are absent in this boot.
    assets->Put("settings/TernSettings.json", R"({"verbose": true, "autoSDKInit": true, "blankPageUrl": ""})");
    Launch();
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_TRUE(TernManager::TernInitialized());
    // The server is still running, so an empty list shows that no request was sent rather than
    // that none could arrive.
    EXPECT_TRUE(server.targets().empty());
}

// Mend: a first check that hangs would leave the splash waiting for ever.
TEST_F(BootTest, AFirstCheckThatNeverAnswersCountsAsOfflineAfterItsSecond) {
    auto transport = std::make_shared<engine::ScriptedTransport>();
    transport->Answer("http://", engine::ScriptedAnswer::Never());
    // Has to be in place before Launch, or the first check would go to the local server. TearDown
    // takes it out again; Restart would not.
    engine::WebRequest::SetTransport(transport);
    Launch();
    // Stops just short of the one-second limit. With the wait below, giving up has to fall between
    // 0.9 and 1.9 seconds after launch.
    Seconds(0.9f);
    EXPECT_EQ(Count("OnInternetCheckComplete: False"), 0);
    ASSERT_TRUE(WaitForScene(1, 1));
    EXPECT_EQ(Statuses(), (Strings{"SDKStart", "OnInternetCheckComplete: False", "SDKInitialized"}));
    // The first request is still unanswered at this point, so a second one shows that a hanging
    // check does not block the next.
    EXPECT_GE(transport->requests().size(), 2u) << "the check keeps trying";
}

// Mend: a dependency check that fails to start would stop the boot before the ads.
TEST_F(BootTest, AFailedAnalyticsDependencyCheckStillStartsTheAds) {
    struct Case {
        bool throws;
        engine::DependencyStatus result;
        const char* status;
    };
    // In the second case the result says Available but the check throws, and the status must then
    // read UnavailableOther: the exception outweighs the prepared result.
    for (Case c : {Case{false, engine::DependencyStatus::UnavilableMissing, "Firebase Initializing result: UnavilableMissing"},
                   Case{true, engine::DependencyStatus::Available, "Firebase Initializing result: UnavailableOther"}}) {
        Restart();
        // Set after Restart, which resets the services, and before Launch, which begins the boot
        // that reads it.
        Services::LocalAppAnalyticsClient().behaviour = {c.result, c.throws};
        Launch();
        ASSERT_TRUE(WaitForScene(1)) << c.status;
        EXPECT_EQ(Count(c.status), 1);
        EXPECT_TRUE(Logged("InitializeAds after Firebase Failed ToLoad"));
        EXPECT_EQ(Count("Ads Initialized"), 1);
        EXPECT_TRUE(TernManager::TernInitialized());
    }
}

TEST_F(BootTest, WithoutAutoInitTheBootWaitsAfterTheTrackingStepUntilInitializeIsCalled) {
    WriteSettings(R"("autoSDKInit": false)");
    Launch();
    Seconds(3);
    // The list ends at the tracking step: neither the analytics check nor the consent step has
    // begun.
    EXPECT_EQ(Statuses(), (Strings{"SDKStart", "OnInternetCheckComplete: True", "ATT NotAvailable"}));
    EXPECT_EQ(ActiveScene(), 0);
    auto* splash = GameObject::Find("Splash")->GetComponent<Tern::SplashController>();
    float fill = splash->_fillImage->fillAmount;
    EXPECT_GE(fill, 0.5f) << "the bar creeps to half";
    // The bar may pass half by one frame's step before it stops, and 1e-5 absorbs the float
    // rounding.
    EXPECT_LE(fill, 0.5f + engine::Engine::kHeadlessFrame + 1e-5f) << "and stops there";
    EXPECT_FALSE(splash->ready);

    // Picks up the waiting boot in place; the splash is not loaded again.
    TernManager::Initialize();
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_EQ(Count("SDKInitialized"), 1);
}

TEST_F(BootTest, ASecondManagerDestroysItselfAndSubscribesNothing) {
    Launch();
    ASSERT_TRUE(WaitForScene(1));
    TernManager* first = TernManager::Instance();
    // Loading the splash again creates another TernManager from the scene data while the first,
    // being persistent, is still alive.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    Seconds(1);
    EXPECT_EQ(TernManager::Instance(), first);
    int managers = 0;
    // Counts by adding the comparison's result, 1 for an object that holds a TernManager and 0 for
    // the rest.
    engine::Engine::Get().ForEachObject([&](GameObject* o) { managers += o->GetComponent<TernManager>() != nullptr; });
    EXPECT_EQ(managers, 1);
    // The log is not cleared between the two loads, so a copy that ran the boot's steps would
    // bring this to two.
    EXPECT_EQ(Count("ATT NotAvailable"), 1) << "the copy's handlers never ran";
}

TEST_F(BootTest, WithMediationTheNetworkStartLogsEachAdapterAndTheAdsStartWhateverTheyReport) {
    WriteSettings(R"("adSettings": {"googleAds": {"mediationType": "Mediation"}})");
    // The number is the adapter's state. The expectations below show its effect: 1 logs "is
    // initialized", 0 logs "not ready" and 2 logs nothing.
    Services::LocalAds().behaviour.adapters = {{"LocalAdapter", 1}, {"SlowAdapter", 0}, {"OddAdapter", 2}};
    Launch();
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_TRUE(Logged("<color=#A4FF00>GoogleAds</color> Adapter: LocalAdapter is initialized."));
    EXPECT_TRUE(Logged("<color=#A4FF00>GoogleAds</color> Adapter: SlowAdapter not ready."));
    EXPECT_FALSE(Logged("OddAdapter")) << "other states write nothing";
    EXPECT_TRUE(TernManager::TernInitialized());
}

TEST_F(BootTest, QuittingSwitchesOffTheCrashReportsExceptionCapture) {
    Launch();
    Frames(2);
    // Checks that capture is on first, so that the false below can only come from quitting.
    ASSERT_TRUE(engine::CrashReports::captureExceptions());
    engine::Engine::Get().SendApplicationQuit();
    EXPECT_FALSE(engine::CrashReports::captureExceptions());
    // The flag is static and the fixture's TearDown makes no call on CrashReports, so it is
    // switched back on here for the tests that follow.
    engine::CrashReports::SetCaptureExceptions(true);
}

class ConsentTest : public sdk_test::SdkTest {};

TEST_F(ConsentTest, TheFormShowsOnlyWhenConsentIsRequiredAndItsAnswerOutlivesARestart) {
    Launch();
    ASSERT_TRUE(WaitForScene(1)) << "outside the EEA no form is needed";
    EXPECT_EQ(Services::LocalConsentService().shownForm(), nullptr);
    EXPECT_EQ(Services::LocalConsentService().consentStatus(), engine::ConsentStatus::NotRequired);

    Restart();
    // Set after Restart, because Configure puts the geography back to NotEEA each time. The third
    // launch below needs the same line for the same reason.
    Services::LocalConsentService().behaviour.geography = engine::DebugGeography::EEA;
    Launch();
    // Long enough for a boot that did not wait to have left the splash, so still being in scene 0
    // means the form is holding it.
    Seconds(2);
    EXPECT_EQ(ActiveScene(), 0) << "the boot waits for the answer";
    EXPECT_EQ(Count("Completing GDPR"), 0);
    ASSERT_TRUE(Answer("Decline"));
    ASSERT_TRUE(WaitForScene(1));
    EXPECT_EQ(Services::LocalConsentService().shownForm(), nullptr);
    EXPECT_TRUE(Logged("GDPR: OnShowForm"));
    EXPECT_EQ(Services::LocalConsentService().answer(), "declined");
    // The answer lies in the test's data directory, which Restart leaves alone; that is how the
    // next launch can find it.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "consent.json"));

    Restart();
    Services::LocalConsentService().behaviour.geography = engine::DebugGeography::EEA;
    Launch();
    ASSERT_TRUE(WaitForScene(1)) << "the kept answer makes the form unnecessary";
    // Obtained, not NotRequired as in the first launch: the form stays away because of the kept
    // answer and not because of the geography.
    EXPECT_EQ(Services::LocalConsentService().consentStatus(), engine::ConsentStatus::Obtained);
    EXPECT_EQ(Services::LocalConsentService().answer(), "declined");
}

TEST_F(ConsentTest, TheDebugGeographyAppliesToTheListedTestDeviceOnly) {
    for (bool listed : {false, true}) {
        Restart();
        Services::LocalConsentService().behaviour.deviceHashedId = listed ? "6A1F2C9E4B7D03E58C1A9F2D6B4E7C30" : "00000000000000000000000000000000";
        Launch();
        Seconds(1.5f);
        EXPECT_EQ(Services::LocalConsentService().shownForm() != nullptr, listed) << "listed " << listed;
    }
}

TEST_F(ConsentTest, EveryConsentFailureEndsTheStepAndTheAdsStart) {
    struct Case {
        const char* name;
        engine::ConsentStandIn behaviour;
        const char* logged;
    };
    auto eea = [](auto change) {
        engine::ConsentStandIn b;
        b.geography = engine::DebugGeography::EEA;
        change(b);
        return b;
    };
    // The last column is searched for as part of a log line. "GDPR: " in the missing-template row
    // therefore accepts whatever message follows, while the other rows pin theirs.
    const Case cases[] = {
        {"update error", eea([](auto& b) { b.updateError = "no network"; }), "GDPR: no network"},
        {"no form", eea([](auto& b) { b.formAvailable = false; }), "GDPR: IsNotConsentFormAvailable"},
        {"form load error", eea([](auto& b) { b.formLoadError = "form broken"; }), "GDPR: form broken"},
        {"missing template", eea([](auto& b) { b.formTemplate = "NoSuchForm"; }), "GDPR: "},
        {"status not required", eea([](auto& b) { b.forcedStatus = engine::ConsentStatus::NotRequired; }), "GDPR: LoadConsentFormStart"},
    };
    for (const Case& c : cases) {
        Restart();
        // Replaces the whole behaviour, including the geography Configure has set, which is why
        // the helper sets the EEA itself.
        Services::LocalConsentService().behaviour = c.behaviour;
        Launch();
        ASSERT_TRUE(WaitForScene(1)) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name;
        EXPECT_EQ(Services::LocalConsentService().shownForm(), nullptr) << c.name;
        EXPECT_EQ(Count("Completing GDPR"), 1) << c.name;
        EXPECT_TRUE(TernManager::TernInitialized()) << c.name;
    }
}

}  // namespace
