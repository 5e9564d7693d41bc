// The ad formats on the booted SDK with the ad network stand-in: rewarded outcomes, the fallback
// chain, the pauses, the waterfall order and reload delays, the mends (every request answered,
// exactly once), and a property run over seeded random orders of network events.
#include <functional>
#include <optional>
#include <random>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/services/event_log.h"
#include "platform/services/service_files.h"
#include "platform/services/services.h"
#include "sdk/core/tern_manager.h"
#include "sdk/monetization/ad_coming_layer_script.h"
#include "sdk/monetization/ad_controllers.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/flooring_ad_controllers.h"
#include "sdk/monetization/google_ads_controllers.h"
#include "sdk/monetization/interstitial_timer_ad_controller.h"
#include "unit/sdk/sdk_fixture.h"

using engine::AdShowOutcome;
using engine::Services;
using Tern::Monetization::AdFloor;
using Tern::Monetization::AdComingLayerScript;
using Tern::Monetization::AdManager;
using engine::GameObject;

namespace {

class AdFormatsTest : public sdk_test::SdkTest {
protected:
    // Boots online until the ad formats have loaded their first ads.
    void Boot(const std::string& settings = {}) {
        // Settings and network timings are in place before Launch, so the first loads already run
        // under them. A load takes 0.5 s, and the second waited at the end covers it. Boot leaves
        // the fill rate alone, so a test may set that beforehand, but it overwrites the three
        // durations: a test wanting other ones must set them after Boot.
        WriteSettings(settings);
        engine::AdNetworkStandIn& network = Services::LocalAds().behaviour;
        network.loadSeconds = 0.5f;
        network.rewardedSeconds = 2;
        network.adSeconds = 1;
        Launch();
        ASSERT_TRUE(WaitForScene(1));
        Seconds(1);
    }
    static engine::LocalAdNetwork& Network() { return Services::LocalAds(); }
    static void NextShow(AdShowOutcome outcome) { Network().behaviour.nextShow = outcome; }
    static bool OverlayUp() {
        // A boot whose settings leave the overlay out may have no layer at all; that counts as not
        // up.
        AdComingLayerScript* layer = AdManager::adComingLayer();
        return layer && layer->gameObject()->activeSelf();
    }
    // Steps until `done` holds, at most `seconds`.
    static bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
        // Counts 60 frames to the second, so the default of 10 s allows 600 frames. The condition
        // is tested before each step, so one that already holds runs no frame at all.
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !done(); --frames) Frames(1);
        // Asked once more so that a condition met by the very last frame still counts. The
        // condition can therefore run twice in the same state and should have no side effects.
        return done();
    }
    // The network's own log lines of one kind ("show", "close", "reward" ...), in order.
    static std::vector<nlohmann::ordered_json> NetworkLog(const std::string& event) {
        // Both the client and the event must match, which keeps the SDK's own log lines out.
        // value() with a default tolerates lines that lack a field. The lines are copied, so the
        // result stays valid while the log grows.
        std::vector<nlohmann::ordered_json> lines;
        for (const auto& e : engine::EventLog::Events())
            if (e.value("client", "") == engine::LocalAdNetwork::kClient && e.value("event", "") == event) lines.push_back(e);
        return lines;
    }
};

// ------------------------------------------------------------ rewarded requests

TEST_F(AdFormatsTest, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
    Boot();
    struct Case {
        AdShowOutcome outcome;
        bool earned;
    };
    // The watched show comes again at the end, to prove that an early close and a failed show
    // leave the format usable. The totals below follow from these four cases: four requests, two
    // rewards, and three paid shows, as the failed one never opened.
    for (const Case& c : {Case{AdShowOutcome::Watched, true}, Case{AdShowOutcome::ClosedEarly, false},
                          Case{AdShowOutcome::FailToShow, false}, Case{AdShowOutcome::Watched, true}}) {
        SCOPED_TRACE(engine::EnumToName(c.outcome));
        ASSERT_TRUE(RunUntil([] { return AdManager::IsRewardedVideoAvailable(); })) << "the unit reloads after each show";
        NextShow(c.outcome);
        // Results are collected in a list and not in a single bool, so a second callback for the
        // same request shows up as a second element.
        std::vector<bool> results;
        AdManager::ShowRewardedVideo("Unlock_Cow", [&](bool earned) { results.push_back(earned); });
        EXPECT_TRUE(OverlayUp()) << "the ad-coming countdown first";
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<bool>{c.earned});
        // Gives the close time to arrive after the reward, and a wrong second answer time to show
        // itself.
        Seconds(1);
        EXPECT_EQ(results.size(), 1u) << "answered once";
        EXPECT_FALSE(OverlayUp()) << "the close hides the overlay";
    }
    EXPECT_EQ(Count("ReadyToShow RewardedVideo: Unlock_Cow"), 4);
    EXPECT_EQ(Count("RewardGiven: Unlock_Cow  status:True"), 2);
    std::vector<nlohmann::ordered_json> paid = NetworkLog("paid");
    ASSERT_EQ(paid.size(), 3u) << "every show that opened paid";
    EXPECT_EQ(paid[0]["currency"], "USD");
    EXPECT_EQ(paid[0]["value"], Network().behaviour.revenueMicros);
    EXPECT_TRUE(Logged("Rewarded(All): Paid 10000 USD"));
}

TEST_F(AdFormatsTest, WithNothingLoadedARewardedRequestAnswersFalseAtOnce) {
    // Set before Boot so that the very first loads find no fill; set later, the ads loaded during
    // the boot would still be there to show.
    Network().SetFill(0);
    Boot();
    std::vector<bool> results;
    AdManager::ShowRewardedVideo("Shop", [&](bool earned) { results.push_back(earned); });
    // No frame runs between the request and this check, so the answer must come from inside the
    // call itself.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(OverlayUp());
    // Requests without fills show that loading was tried and came back empty, not that it never
    // started.
    EXPECT_FALSE(NetworkLog("request").empty());
    EXPECT_TRUE(NetworkLog("fill").empty());
    EXPECT_TRUE(Logged("Rewarded(All): Error/Null"));
}

TEST_F(AdFormatsTest, WithoutARewardedAdTheInterstitialShowsAtOnceAsShadowAndItsCloseEarnsTheReward) {
    // Both rewarded unit lists are emptied, so the fallback chain has only the interstitial left.
    Boot(R"("adSettings": {"googleAds": {"rewardedAdUnits": [], "rewardedInterstitialAdUnits": []}})");
    ASSERT_TRUE(AdManager::IsInterstitialAvailable());
    std::vector<bool> results;
    AdManager::ShowRewardedVideo("Shop", [&](bool earned) { results.push_back(earned); });
    EXPECT_FALSE(OverlayUp()) << "the overlay's decision is the rewarded availability";
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Count("Shown Interstitial: Shop_Shadow"), 1);
    EXPECT_TRUE(Logged("GoogleAds----Flooring----Rewarded--Inter"));

    // The closed interstitial starts the interstitial pause.
    int completed = 0;
    // The callback must run inside this call: a paused interstitial still answers its caller, so a
    // game waiting to continue is not left hanging, but it shows nothing.
    AdManager::ShowInterstitial("Level", [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count("NotAvailable Interstitial: Level"), 1);
}

// ------------------------------------------------------------ pauses

TEST_F(AdFormatsTest, AClosedInterstitialPausesInterstitialsAndARewardedAdOnlyWhenSetTo) {
    struct Case {
        bool rewarded;
        bool resetIntervalOnRewarded;
        bool paused;
    };
    // The closed interstitial pauses without the setting; the rewarded ad is tried with it off and
    // on, and only the second may pause interstitials.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded" : "interstitial") + (c.resetIntervalOnRewarded ? ", reset on rewarded" : ""));
        // Each case starts from a fresh SDK with its own settings, so the pause of one cannot
        // carry over into the next.
        Restart();
        Boot(std::string(R"("interstitialInterval": 20, "resetIntervalOnRewarded": )") + (c.resetIntervalOnRewarded ? "true" : "false"));
        bool done = false;
        if (c.rewarded)
            AdManager::ShowRewardedVideo("Shop", [&](bool) { done = true; });
        else
            AdManager::ShowInterstitial("Level", [&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        // Read right after the callback with no further frame, so the pause must already be set by
        // the time the caller hears of the close.
        EXPECT_EQ(AdManager::adBreak(), c.paused);
        EXPECT_TRUE(AdManager::appOpenAdBreak()) << "any full-screen ad pauses app-open ads";
        // Half a second past the 20 s interval, so the check does not hang on the exact frame at
        // which the pause ends.
        Seconds(20.5f);
        EXPECT_FALSE(AdManager::adBreak()) << "the pause lasts interstitialInterval";
        EXPECT_FALSE(AdManager::appOpenAdBreak());
    }
}

// ------------------------------------------------------------ waterfalls and floors

TEST_F(AdFormatsTest, ReloadDelaysFollowTheFloorAndTheFormat) {
    Boot();
    struct Case {
        Tern::Monetization::FullScreenAdController* controller;
        AdFloor floor;
        float delay;
    };
    // The controllers sit on a bare object outside any waterfall; the delay is read from each
    // one's floor and format, and nothing has to load.
    engine::GameObject* object = engine::GameObject::Create("Units");
    auto* interstitial = object->AddComponent<Tern::Monetization::InterstitialAdController>();
    auto* appOpen = object->AddComponent<Tern::Monetization::AppOpenAdController>();
    auto* rewarded = object->AddComponent<Tern::Monetization::RewardedAdController>();
    auto* rewardedInterstitial = object->AddComponent<Tern::Monetization::RewardedInterstitialAdController>();
    // The rule these cases pin down: on the High and Medium floors a full-screen format waits 60 s
    // and a rewarded one 120 s, while on the All floor each waits 1 s. A floor outside those
    // three, such as 7, gives 2 s.
    for (const Case& c : {Case{interstitial, AdFloor::High, 60}, Case{interstitial, AdFloor::Medium, 60},
                          Case{interstitial, AdFloor::All, 1}, Case{appOpen, AdFloor::High, 60}, Case{appOpen, AdFloor::All, 1},
                          Case{rewarded, AdFloor::High, 120}, Case{rewarded, AdFloor::Medium, 120}, Case{rewarded, AdFloor::All, 1},
                          Case{rewardedInterstitial, AdFloor::High, 120}, Case{rewardedInterstitial, AdFloor::All, 1},
                          Case{rewarded, static_cast<AdFloor>(7), 2}}) {
        c.controller->adFloor = c.floor;
        EXPECT_FLOAT_EQ(c.controller->ReloadDelay(), c.delay) << engine::ToString(c.controller->format()) << " "
                                                              << static_cast<int>(c.floor);
    }
}

TEST_F(AdFormatsTest, TheWaterfallServesTheFirstReadyUnitAndAShownHighUnitReloadsOnlyAfterItsDelay) {
    // The last number of each unit is its revenue, which comes back in the paid line checked at
    // the end: 50000 for the High unit.
    Network().behaviour.units = {{"high-unit", 1, 0.5f, 50000}, {"all-unit", 1, 0.5f, 5000}};
    Boot(R"("testIds": false, "adSettings": {"googleAds": {"rewardedAdUnits": [
        {"adFloor": "High", "adUnits": {"adUnitAndroid": "high-unit"}},
        {"adFloor": "All", "adUnits": {"adUnitAndroid": "all-unit"}}]}})");
    // The network logs the shows of every format, so only the rewarded ones are kept, in the order
    // they were shown.
    auto shownUnits = [&] {
        std::vector<std::string> units;
        for (const auto& e : NetworkLog("show"))
            if (e["kind"] == "Rewarded") units.push_back(e["unit"]);
        return units;
    };
    // One watch takes at most 10 s of waiting plus 2 s of reloading. The three watches below thus
    // end within 36 s, well inside the 120 s that the High unit waits, so the second and third
    // must fall through to the All unit.
    auto watch = [&] {
        bool done = false;
        AdManager::ShowRewardedVideo("Shop", [&](bool) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        Seconds(2);  // the All unit reloads 1 s after its close
    };
    watch();
    watch();
    watch();
    EXPECT_EQ(shownUnits(), (std::vector<std::string>{"high-unit", "all-unit", "all-unit"}));
    EXPECT_EQ(GameObject::Find("TernManager/AllHighFlooringRewardedAdController") != nullptr, true)
        << "the waterfall's object carries its units' floors in reverse list order";
    // The High unit's 120 s started at its first close, so with the time the later watches took,
    // this wait also leaves room for the 0.5 s load.
    Seconds(120);
    watch();
    EXPECT_EQ(shownUnits().back(), "high-unit") << "back after its 120 s";
    EXPECT_TRUE(Logged("Rewarded(High): Paid 50000 USD"));
}

TEST_F(AdFormatsTest, FailuresWithinTheDelayScheduleOneReload) {
    Network().SetFill(0);
    Boot(R"("adSettings": {"googleAds": {"interstitialAdUnits": [{"adFloor": "High"}]}})");
    // The other formats ask for ads as well, so only interstitial requests are counted.
    auto requests = [&] {
        size_t n = 0;
        for (const auto& e : NetworkLog("request")) n += e["kind"] == "Interstitial";
        return n;
    };
    auto* controller = AdManager::interstitialWaterfall()->controllers().front().get();
    // The first load has already failed by the end of Boot, so the controller is waiting out its
    // 60 s.
    EXPECT_TRUE(controller->reloadWaiting());
    // Two more calls during the wait must neither send a request now nor schedule reloads of their
    // own; extra reloads would push the final count above 2.
    controller->LoadAgain();
    controller->LoadAgain();
    EXPECT_EQ(requests(), 1u);
    // The failure came shortly before this point, within Boot's last second, so 59 s more still
    // falls short of the 60 s delay and the 2 s after that pass it.
    Seconds(59);
    EXPECT_EQ(requests(), 1u);
    Seconds(2);
    EXPECT_EQ(requests(), 2u) << "one reload 60 s after the failure";
}

// ------------------------------------------------------------ mends

TEST_F(AdFormatsTest, ARequestDuringTheCountdownIsRefusedAtOnceAndTheFirstKeepsItsOutcome) {
    Boot();
    std::vector<std::string> calls;
    AdManager::ShowRewardedVideo("first", [&](bool earned) { calls.push_back(std::string("first ") + (earned ? "true" : "false")); });
    ASSERT_TRUE(OverlayUp());
    AdManager::ShowRewardedVideo("second", [&](bool earned) { calls.push_back(std::string("second ") + (earned ? "true" : "false")); });
    AdManager::ShowInterstitial("third", [&] { calls.push_back("third"); });
    // Checked without running a frame: the refused requests are answered inside their own calls,
    // while the first one is still counting down.
    EXPECT_EQ(calls, (std::vector<std::string>{"second false", "third"}));
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls.back(), "first true");
}

TEST_F(AdFormatsTest, ARequestThatReplacesAPendingOneAnswersTheReplacedOneFalse) {
    Boot();
    std::vector<std::string> calls;
    AdManager::ShowRewardedVideo("first", [&](bool earned) { calls.push_back(std::string("first ") + (earned ? "true" : "false")); });
    // Waits until the countdown is over and the ad is on screen. A second request now replaces the
    // pending one instead of being refused, unlike during the countdown.
    ASSERT_TRUE(RunUntil([] { return Network().showing(); }));
    AdManager::ShowRewardedVideo("second", [&](bool earned) { calls.push_back(std::string("second ") + (earned ? "true" : "false")); });
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    // The order matters: the replaced request is answered before the one that replaced it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first false", "second false"}));
    // Longer than the 2 s a rewarded ad runs, so its close falls within this wait and must not
    // call either callback again.
    Seconds(5);
    EXPECT_EQ(calls.size(), 2u) << "the close finds nothing pending";
}

TEST_F(AdFormatsTest, TheOverlayClosesWhenItsAdIsGoneAtTheEndOfTheCountdown) {
    Boot();
    std::vector<bool> results;
    AdManager::ShowRewardedInterstitial("Bonus", [&](bool earned) { results.push_back(earned); });
    ASSERT_TRUE(OverlayUp());
    // The request was accepted while an ad was ready. Destroying the ads of every controller in
    // the waterfall during the countdown leaves nothing to show when it ends, and the caller must
    // still get an answer.
    for (const auto& controller : AdManager::rewardedInterstitialWaterfall()->controllers()) controller->network()->DestroyAd();
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(OverlayUp());
}

TEST_F(AdFormatsTest, WithoutTheOverlayEveryRequestIsAnsweredAtOnce) {
    // The component list names only the status canvas, so the SDK boots without the overlay.
    Boot(R"("TernComponents": {"TernStatusCanvas": "TernStatusCanvas"})");
    // Ads are ready, so the false answers below come from the missing overlay and not from an
    // empty waterfall.
    ASSERT_TRUE(AdManager::IsRewardedVideoAvailable());
    std::vector<bool> results;
    AdManager::ShowRewardedVideo("Shop", [&](bool earned) { results.push_back(earned); });
    AdManager::ShowRewardedInterstitial("Shop", [&](bool earned) { results.push_back(earned); });
    int completed = 0;
    AdManager::ShowInterstitial("Level", [&] { ++completed; });
    // No frame has run since the requests: with no countdown to wait for, each caller gets its
    // answer within the call.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(completed, 1);
}

TEST_F(AdFormatsTest, AnAppOpenAdThatFailsToShowStillRunsTheClosePath) {
    Boot(R"("useAppOpenAd": true, "appOpenStartDelay": 1)");
    // The test makes no request itself; the app-open schedule does. The outcome has to be set
    // before that first ad's countdown ends.
    NextShow(AdShowOutcome::FailToShow);
    int closed = 0;
    AdManager::OnAdClosedEvent.Subscribe([&] { ++closed; });
    ASSERT_TRUE(RunUntil([] { return OverlayUp(); }, 3)) << "the first app-open request";
    // Nothing opened, yet the closed event must fire; the overlay depends on the same close path
    // to go away.
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 6));
    EXPECT_FALSE(OverlayUp());
    EXPECT_TRUE(Logged("AppOpen(All): Failed - ErrorDetail: The test ad failed to show."));
}

// The front ends' pause and resume reach the app-open waterfall: coming back asks for an app-open
// ad, but not before the first scheduled one, nor within 5 s of a full-screen ad.
TEST_F(AdFormatsTest, ComingBackFromTheBackgroundShowsAnAppOpenAdOnlyOnceTheFirstOneWasDue) {
    Boot(R"("useAppOpenAd": true, "appOpenStartDelay": 3)");
    // Pause and resume follow each other without a frame between them, so the result depends on
    // the SDK's timing rules and not on time spent in the background.
    auto comeBack = [] {
        engine::Engine::Get().SendApplicationPause(true);
        engine::Engine::Get().SendApplicationPause(false);
    };
    comeBack();
    EXPECT_EQ(Count("ReadyToShow AppOpen: App_State_Changed"), 0) << "before First_Time";
    ASSERT_TRUE(RunUntil([] { return Network().showing(); }, 6)) << "the first app-open ad";
    ASSERT_TRUE(RunUntil([] { return !Network().showing(); }, 4));
    comeBack();
    EXPECT_EQ(Count("ReadyToShow AppOpen: App_State_Changed"), 0) << "within 5 s of the close";
    // Just over the 5 s limit. The ad must also have reloaded by then, which the next line waits
    // for, so a missing ad cannot be mistaken for a refusal.
    Seconds(5.1f);
    ASSERT_TRUE(RunUntil([] { return AdManager::appOpenWaterfall()->IsAppOpenAvailable(); }));
    comeBack();
    // A count of exactly one also shows that the two earlier returns asked for nothing, even
    // belatedly.
    EXPECT_EQ(Count("ReadyToShow AppOpen: App_State_Changed"), 1);
    EXPECT_TRUE(OverlayUp());
    EXPECT_TRUE(RunUntil([] { return Network().showing(); }, 4));
}

// ------------------------------------------------------------ property

// Seeded random orders of network events: fills and failures, shows watched, closed early or
// failing, second requests at any moment, scene changes while an ad is up. Every request ends in
// exactly one callback; a reward is true only when this episode's ad earned it.
TEST_F(AdFormatsTest, EveryRequestEndsInExactlyOneCallbackTrueOnlyWhenEarned) {
    Network().behaviour.loadSeconds = 0.05f;
    Boot(R"("interstitialInterval": 0)");
    // Set after Boot, which would put back 2 s and 1 s; at 0.1 s per ad the ten thousand episodes
    // stay short.
    Network().behaviour.rewardedSeconds = Network().behaviour.adSeconds = 0.1f;
    // The event log in memory only: the run records tens of thousands of events.
    engine::ServiceFiles::SetDirectory({});
    engine::EventLog::Reset();
    // A fixed seed repeats the same draws on each run with the same standard library, so the
    // episode number in a failure message is enough to find the case again. Adding, removing or
    // reordering a draw changes every episode after it.
    std::mt19937 random(20);
    constexpr int kEpisodes = 10000;
    for (int episode = 0; episode < kEpisodes; ++episode) {
        // Looked up anew in each episode, since the run changes scenes. The short step shrinks the
        // countdown so that an episode fits into its 120 frames.
        if (AdComingLayerScript* layer = AdManager::adComingLayer()) layer->_waitStep = 0.02f;
        // Load times of 0, 0.05, 0.1 or 0.15 s, so a load may finish before, during or after a
        // countdown.
        Network().behaviour.loadSeconds = std::uniform_int_distribution<int>(0, 3)(random) * 0.05f;
        // Fill rates of 0, 0.5 or 1: no ad, perhaps one, or one for each request.
        Network().SetFill(std::uniform_int_distribution<int>(0, 2)(random) * 0.5f);
        NextShow(static_cast<AdShowOutcome>(std::uniform_int_distribution<int>(0, 2)(random)));
        const double start = engine::Time::timeAsDouble();
        // The event log keeps only its newest events, so this episode's are told by their time.
        auto countSince = [start](const std::string& event, const char* kind) {
            const auto& events = engine::EventLog::Events();
            size_t n = 0;
            // Walks back from the newest event and stops at the first one older than the episode,
            // so the cost does not grow with the log. This relies on events being stored in time
            // order; an event without a time reads as 0 and normally ends the walk.
            for (auto e = events.rbegin(); e != events.rend() && e->value("time", 0.0) >= start; ++e)
                n += e->value("client", "") == engine::LocalAdNetwork::kClient && e->value("event", "") == event &&
                     (!kind || (*e)["kind"] == kind);
            return n;
        };

        std::vector<int> answers(2, 0);
        // Stays empty for an interstitial, whose callback carries no result; value_or(false) below
        // then counts it as no reward.
        std::vector<std::optional<bool>> results(2);
        auto request = [&](int which, int kind) {
            // The index is captured by value because it is a parameter of a call that has returned
            // by the time the ad answers. The counters are captured by reference and live until
            // the end of the episode.
            auto onResult = [&, which](bool earned) {
                ++answers[which];
                results[which] = earned;
            };
            if (kind == 0) AdManager::ShowRewardedVideo("p", onResult);
            if (kind == 1) AdManager::ShowRewardedInterstitial("p", onResult);
            if (kind == 2) AdManager::ShowInterstitial("p", [&, which] { ++answers[which]; });
        };
        // Braced initialisers are evaluated from left to right, so the two draws keep their order
        // in the random sequence.
        int kinds[2] = {std::uniform_int_distribution<int>(0, 2)(random), std::uniform_int_distribution<int>(0, 2)(random)};
        int secondAt = std::uniform_int_distribution<int>(-1, 20)(random);  // -1: no second request
        // Frames count from 0, so -1 is never reached and means no scene change.
        int sceneChangeAt = std::uniform_int_distribution<int>(-1, 20)(random);
        request(0, kinds[0]);
        // Runs until each request made or planned has its answer, at most 120 frames or 2 s. With
        // the second request at frame 5 and the first answered at frame 3, the loop goes on to
        // make the second and wait for it. A scene change planned for later than the last answer
        // does not happen.
        for (int frame = 0; frame < 120 && (answers[0] == 0 || (secondAt >= 0 && answers[1] == 0) || frame <= secondAt); ++frame) {
            // The request goes out before a scene change planned for the same frame, so a request
            // can meet the change at once.
            if (frame == secondAt) request(1, kinds[1]);
            if (frame == sceneChangeAt) engine::SceneManager::LoadScene(1);
            Frames(1);
        }
        SCOPED_TRACE("episode " + std::to_string(episode) + ": kinds " + std::to_string(kinds[0]) + " " + std::to_string(kinds[1]) +
                     ", second request at frame " + std::to_string(secondAt) + ", scene change at " + std::to_string(sceneChangeAt));
        // A count of 0 is a lost request, 2 a double answer.
        ASSERT_EQ(answers[0], 1);
        if (secondAt >= 0) {
            ASSERT_EQ(answers[1], 1);
        }
        size_t rewards = countSince("reward", nullptr);
        size_t interstitialCloses = countSince("close", "Interstitial");
        size_t trues = (results[0].value_or(false) ? 1 : 0) + (results[1].value_or(false) ? 1 : 0);
        // Closed interstitials count as well, because one standing in for a rewarded ad earns the
        // reward by closing. This is an upper limit: with one reward and no such close, two true
        // results fail as 2 > 1, while a reward without a true result is allowed.
        ASSERT_LE(trues, rewards + interstitialCloses) << "a true result needs an earned reward or a closed interstitial";
        // Let the episode's ad finish and the units reload before the next one.
        RunUntil([] { return !Network().showing() && !AdManager::adComingLayer()->countingDown(); }, 2);
        Frames(6);
    }
}

}  // namespace

namespace {

using Tern::Monetization::InterstitialTimerAdController;

// Inherits Boot and the network helpers, but none of the tests above: GoogleTest ties those to
// their own fixture.
class TimerAdTest : public AdFormatsTest {
protected:
    // Gives null when the timer component or its canvas does not exist, so a test must check it
    // before using CanvasText, which dereferences the result.
    static engine::GameObject* Canvas() {
        auto* timer = Tern::TernManager::Instance()->gameObject()->GetComponent<InterstitialTimerAdController>();
        return timer && timer->canvas() ? timer->canvas()->gameObject() : nullptr;
    }
    static std::string CanvasText() {
        for (engine::Text* text : Canvas()->GetComponentsInChildren<engine::Text>(true))
            if (text->gameObject()->name() == "Timer") return text->text;
        // Without a text named "Timer" the empty result fails the comparison with a readable
        // message.
        return {};
    }
};

TEST_F(TimerAdTest, TheCountShowsAdBreakInItsLastFiveSecondsThenAsksForTheInterstitialAndStartsAgain) {
    // An interval of 0 between interstitials keeps their pause from holding back the timer's own
    // request.
    Boot(R"("enableTimerAd": true, "timerAdInterval": 30, "interstitialInterval": 0)");
    ASSERT_NE(Canvas(), nullptr);
    AdManager::StartTimerAd();
    const double started = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([] { return Canvas()->activeSelf(); }, 31));
    // The canvas appears with 5 s left: 30 - 5 = 25 s after the start.
    EXPECT_NEAR(engine::Time::timeAsDouble() - started, 25, 0.05);
    // The text shows whole seconds rounded down, so just under 5 s left already reads 4.
    EXPECT_EQ(CanvasText(), "AD BREAK: 4");
    struct Step {
        float at;  // seconds after the start
        const char* text;
    };
    // Each step falls in the middle of a second: at 26.5 s there are 3.5 s left, shown as 3; at
    // 29.5 s there is half a second left, shown as 0.
    for (const Step& step : {Step{26.5f, "AD BREAK: 3"}, Step{28.5f, "AD BREAK: 1"}, Step{29.5f, "AD BREAK: 0"}}) {
        // Steps by the difference between the target and the current time, so frame rounding in
        // one wait does not add up over the next ones.
        Seconds(static_cast<float>(started + step.at - engine::Time::timeAsDouble()));
        EXPECT_EQ(CanvasText(), step.text) << step.at;
    }
    ASSERT_TRUE(WaitForStatus("ReadyToShow Interstitial: TimerInterstitial", 2));
    // The count stands still from the request until the ad has closed, so it cannot run out again
    // behind its own ad.
    EXPECT_TRUE(InterstitialTimerAdController::halted());
    ASSERT_TRUE(WaitForStatus("Closed Interstitial: TimerInterstitial", 6));
    // Leaves the timer a moment to notice the close and start the next count.
    Frames(2);
    EXPECT_FALSE(InterstitialTimerAdController::halted());
    EXPECT_FALSE(Canvas()->activeSelf());
    EXPECT_TRUE(InterstitialTimerAdController::started()) << "counting again";
    EXPECT_NEAR(InterstitialTimerAdController::remaining(), 30, 0.1);
}

TEST_F(TimerAdTest, ARewardedAdRestartsTheCountAndStopFreezesIt) {
    Boot(R"("enableTimerAd": true, "timerAdInterval": 30)");
    AdManager::StartTimerAd();
    Seconds(10);
    EXPECT_NEAR(InterstitialTimerAdController::remaining(), 20, 0.1);
    bool done = false;
    AdManager::ShowRewardedVideo("Shop", [&](bool) { done = true; });
    Seconds(1);
    // Taken a second into the request, with the countdown or the ad still up; a running timer
    // would lose a whole second by the next check.
    float frozen = InterstitialTimerAdController::remaining();
    Seconds(1);
    EXPECT_FLOAT_EQ(InterstitialTimerAdController::remaining(), frozen) << "the overlay freezes the count";
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // One frame after the answer the count must be back at the full 30 s and not continue from the
    // frozen value near 20.
    Frames(1);
    EXPECT_NEAR(InterstitialTimerAdController::remaining(), 30, 0.1) << "the full interval after the close";
    AdManager::StopTimerAd();
    Seconds(5);
    // A timer still running would read about 25 by now.
    EXPECT_NEAR(InterstitialTimerAdController::remaining(), 30, 0.1);
}

TEST_F(TimerAdTest, WithoutEnableTimerAdTheGameStartsNoCount) {
    Boot();
    // The start call itself must do nothing here, since Boot was given no timer setting.
    AdManager::StartTimerAd();
    EXPECT_FALSE(InterstitialTimerAdController::started());
}

}  // namespace
