// What each tracking operation sends, in both event styles, read back from the event log the
// analytics stand-ins write (events.jsonl in the data directory); and the SDK's log lines.
#include <stdexcept>

#include "platform/services/event_log.h"
#include "platform/services/services.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"
#include "unit/sdk/sdk_fixture.h"

using Json = nlohmann::ordered_json;
using Tern::ALAdAction;
using Tern::Analytics::AnalyticsManager;

namespace {

class AnalyticsTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Tests here mostly run without launching the SDK, so the client is started by hand;
        // otherwise its events would be recorded as refused.
        engine::Services::GameAnalytics().Initialize();
    }
    // The events written to the file, without their time.
    std::vector<Json> Written() const {
        // Reads the file rather than the log in memory, so the tests check what was really
        // written. The time is dropped because it differs between runs and would defeat comparing
        // whole events.
        std::vector<Json> events;
        std::string error;
        EXPECT_TRUE(engine::EventLog::ReadFile(dataDir / engine::EventLog::kFileName, events, error)) << error;
        for (Json& e : events) e.erase("time");
        return events;
    }
    // Returns just the events that the call added. The count comes from the log in memory and the
    // events from the file, so both must hold the same events in the same order: with 2 logged
    // before and 2 sent by the call, elements 2 and 3 are returned.
    std::vector<Json> Track(const std::function<void()>& call) {
        size_t before = engine::EventLog::Events().size();
        call();
        std::vector<Json> all = Written();
        return std::vector<Json>(all.begin() + static_cast<long>(before), all.end());
    }
};

// The builders below spell out whole expected events. An ordered_json object keeps its keys in
// insertion order and compares them in that order, so the keys here must follow the order in which
// the log writes them.
Json Progression(const char* status, const char* id) {
    return {{"client", "GameAnalytics"}, {"kind", "progression"}, {"event", id}, {"status", status}};
}
Json Design(const char* id) { return {{"client", "GameAnalytics"}, {"kind", "design"}, {"event", id}}; }
Json App(const char* name) { return {{"client", "AppAnalytics"}, {"kind", "event"}, {"event", name}}; }
// Extends the plain form with the parameter, its value and the type name. V is deduced, so a
// number stays a JSON number and text stays a string: a level start can carry 3 with "integer", an
// ad action its placement with "text".
template <class V> Json App(const char* name, const char* parameter, V value, const char* type) {
    Json e = App(name);
    e["parameter"] = parameter;
    e["value"] = value;
    e["type"] = type;
    return e;
}
Json Ad(const char* placement, const char* action, const char* type) {
    return {{"client", "GameAnalytics"}, {"kind", "ad"},      {"event", placement},
            {"action", action},          {"adType", type}, {"adSdk", "GoogleAds"}};
}

TEST_F(AnalyticsTest, LevelEventsFoldTheNumberIntoTheNameOrPassItAsAParameter) {
    struct Case {
        bool supported;
        std::function<void()> call;
        std::vector<Json> sent;
    };
    // The supported flag picks the style. When it is true, level 3 becomes LevelStarted3 for both
    // clients. When it is false, GameAnalytics gets LevelStarted:3, while the other client gets
    // level_start with LevelStarted = 3. Complete and fail then share the name level_end and
    // differ only in the parameter.
    const Case cases[] = {
        {true, [] { AnalyticsManager::TrackLevelStart(3); }, {Progression("Start", "LevelStarted3"), App("LevelStarted3")}},
        {true, [] { AnalyticsManager::TrackLevelComplete(4); }, {Progression("Complete", "LevelCompleted4"), App("LevelCompleted4")}},
        {true, [] { AnalyticsManager::TrackLevelFail(5); }, {Progression("Fail", "LevelFailed5"), App("LevelFailed5")}},
        {false, [] { AnalyticsManager::TrackLevelStart(3); },
         {Progression("Start", "LevelStarted:3"), App("level_start", "LevelStarted", 3, "integer")}},
        {false, [] { AnalyticsManager::TrackLevelComplete(4); },
         {Progression("Complete", "LevelCompleted:4"), App("level_end", "LevelCompleted", 4, "integer")}},
        {false, [] { AnalyticsManager::TrackLevelFail(5); },
         {Progression("Fail", "LevelFailed:5"), App("level_end", "LevelFailed", 5, "integer")}},
    };
    for (const Case& c : cases) {
        // The flag is static and outlives a case, so it is set before each call. The failure text
        // reads the first expected event, so a case must not have an empty list.
        AnalyticsManager::supported = c.supported;
        EXPECT_EQ(Track(c.call), c.sent) << "supported " << c.supported << ": " << c.sent.front().dump();
    }
}

TEST_F(AnalyticsTest, DesignCustomAndAdEventsReachTheirClients) {
    struct Case {
        std::function<void()> call;
        std::vector<Json> sent;
    };
    // The builder has no value field, so it is added here, after the other keys. 2.5 is exact in
    // binary, so the float passed in equals the double expected.
    Json valued = Design("open_rack");
    valued["value"] = 2.5;
    // Ad events are arranged differently per client: GameAnalytics has the placement as its event,
    // while the other client has the ad type as the event, the action as the parameter and the
    // placement as the value. A design event with a value likewise moves its own name into the
    // parameter of an event called Design.
    const Case cases[] = {
        {[] { AnalyticsManager::TrackDesignEvent("Loading_Complete"); }, {Design("Loading_Complete"), App("Loading_Complete")}},
        {[] { AnalyticsManager::TrackDesignEvent("open_rack", 2.5f); }, {valued, App("Design", "open_rack", 2.5, "float")}},
        // Custom events go to the app-analytics client only.
        {[] { AnalyticsManager::TrackCustomEvent("cash_gift", "amount", 50); }, {App("cash_gift", "amount", 50.0, "float")}},
        {[] { AnalyticsManager::TrackBannerAd(ALAdAction::Show, "Bottom"); },
         {Ad("Bottom", "Show", "Banner"), App("Banner", "Show", "Bottom", "text")}},
        {[] { AnalyticsManager::TrackInterstitialAd(ALAdAction::Show, "LevelEnd"); },
         {Ad("LevelEnd", "Show", "Interstitial"), App("Interstitial", "Show", "LevelEnd", "text")}},
        {[] { AnalyticsManager::TrackRewardedVideoAd(ALAdAction::RewardReceived, "Unlock"); },
         {Ad("Unlock", "RewardReceived", "RewardedVideo"), App("RewardedVideo", "RewardReceived", "Unlock", "text")}},
        // Rewarded interstitials report under the rewarded-video type and name.
        {[] { AnalyticsManager::TrackRewardedInterstitialAd(ALAdAction::Show, "x"); },
         {Ad("x", "Show", "RewardedVideo"), App("RewardedVideo", "Show", "x", "text")}},
        {[] { AnalyticsManager::TrackAppOpenAd(ALAdAction::Show, "First_Time"); },
         {Ad("First_Time", "Show", "AppOpen"), App("AppOpen", "Show", "First_Time", "text")}},
    };
    for (const Case& c : cases) EXPECT_EQ(Track(c.call), c.sent) << c.sent.front().dump();
}

TEST_F(AnalyticsTest, AnUnknownAdActionIsRefusedBeforeAnythingIsSent) {
    // The cast makes an action outside the known ones. The empty log afterwards shows that the
    // exception comes before the first client is reached, so no half-reported event remains.
    EXPECT_THROW(AnalyticsManager::TrackInterstitialAd(static_cast<ALAdAction>(7), "x"), std::out_of_range);
    EXPECT_TRUE(engine::EventLog::Events().empty());
}

TEST_F(AnalyticsTest, EventsTheClientsRefuseAreRecordedWithTheRuleAndGoNowhereElse) {
    // The name contains spaces, which one client accepts and the other does not. A refused event
    // still gets a record, with the reason under "refused", hence two entries. The size is
    // asserted first because the entries are then indexed.
    std::vector<Json> sent = Track([] { AnalyticsManager::TrackDesignEvent("unlock_item_by_Ad Pens1"); });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].contains("refused")) << "spaces are fine in a design event id";
    EXPECT_EQ(sent[1]["refused"], "an event name holds only letters, digits and underscores");
}

TEST_F(AnalyticsTest, EventsBeforeTheGameAnalyticsClientStartsAreRefused) {
    // Undoes the start made in SetUp. The other client needs no such start, so the same call is
    // refused by the first client and accepted by the second.
    engine::Services::Reset();
    std::vector<Json> sent = Track([] { AnalyticsManager::TrackDesignEvent("OnSDKInitialized"); });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["refused"], "the client is not initialised");
    EXPECT_FALSE(sent[1].contains("refused"));
}

TEST_F(AnalyticsTest, OnlyAVerboseSdkLogsAndEveryLineCarriesTheColouredName) {
    for (bool verbose : {false, true}) {
        // Each pass needs a fresh run, as the verbose setting must be in place before the SDK
        // boots. The GameAnalytics client is started again just as in SetUp.
        Restart();
        WriteSettings(std::string("\"verbose\": ") + (verbose ? "true" : "false"));
        engine::Services::GameAnalytics().Initialize();
        Launch();
        ASSERT_TRUE(WaitForScene(1));
        AnalyticsManager::supported = true;
        AnalyticsManager::TrackLevelStart(3);
        Tern::CustomDebug::LogFormat("{0} and {1}", {"one", "two"});
        std::vector<std::string> sdkLines;
        // The log is shared with the rest of the engine, so the SDK's own lines are picked out by
        // their colour tag.
        for (const auto& line : log)
            if (line.text.find("<color=") != std::string::npos) sdkLines.push_back(line.text);
        if (!verbose) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(sdkLines.empty()) << sdkLines.front();
            // The splash's two design events and the level start, each to both clients.
            size_t analytics = 0;
            for (const auto& e : engine::EventLog::Events()) analytics += e.value("client", "") != engine::EventLog::kAdNetworkClient;
            EXPECT_EQ(analytics, 4u + 2u) << "events are sent all the same";
            continue;
        }
        // With no lines at all the loop below would check nothing and pass.
        ASSERT_FALSE(sdkLines.empty());
        for (const std::string& line : sdkLines) EXPECT_TRUE(line.starts_with("<color=#FFD900>Tern</color>: ")) << line;
        EXPECT_TRUE(Logged("<color=#FFD900>Tern</color>: <color=#FF6900>Analytics</color>->Start->LevelStarted3"));
        EXPECT_TRUE(Logged("<color=#FFD900>Tern</color>: one and two"));
    }
}

TEST_F(AnalyticsTest, WithoutAManagerTheLogSaysSoFirst) {
    Tern::CustomDebug::LogError("lost");
    // Nothing was launched, so there is no manager. The size check also keeps the index size() - 2
    // from wrapping around.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].text, "TernManager is not initialised yet.");
    EXPECT_EQ(log.back().text, "<color=#FFD900>Tern</color>: lost");
}

}  // namespace
