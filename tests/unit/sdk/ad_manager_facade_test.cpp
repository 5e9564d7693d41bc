// The ad facade before the SDK has booted: nothing is shown, every request still ends in exactly
// one call of its callback, and a throwing callback does not break later requests.
#include "sdk/monetization/ad_manager.h"

#include <stdexcept>

#include <gtest/gtest.h>

using Tern::Monetization::AdManager;

namespace {

class AdManagerFacadeTest : public ::testing::Test {
protected:
    // AdManager is reached through static functions, so whatever one test leaves pending would
    // reach the next. Resetting on both sides shields a test from what ran earlier and keeps its
    // own leftovers from later ones.
    void SetUp() override { AdManager::ResetState(); }
    void TearDown() override { AdManager::ResetState(); }
};

TEST_F(AdManagerFacadeTest, RewardedRequestsAnswerFalseAtOnceAndOnlyOnce) {
    using Request = void (*)(const std::string&, AdManager::RewardCallback);
    // The casts give both list elements one function pointer type, so the two rewarded entry
    // points go through the same checks.
    for (Request request : {static_cast<Request>(&AdManager::ShowRewardedVideo),
                            static_cast<Request>(&AdManager::ShowRewardedInterstitial)}) {
        std::vector<bool> results;
        request("Unlock_Cow", [&](bool earned) { results.push_back(earned); });
        EXPECT_EQ(results, std::vector<bool>{false});
        AdManager::RewardGiven(true, "Unlock_Cow");  // nothing pending any more
        EXPECT_EQ(results, std::vector<bool>{false});
    }
}

TEST_F(AdManagerFacadeTest, InterstitialCompletesAtOnceAndOnlyOnce) {
    int completed = 0;
    AdManager::ShowInterstitial("LevelEnd", [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    AdManager::InterstitialClosed("Closed Interstitial: LevelEnd");
    EXPECT_EQ(completed, 1);
}

TEST_F(AdManagerFacadeTest, RequestMadeInsideACallbackKeepsItsOwnCallback) {
    std::vector<std::string> calls;
    // The second request is made while the first callback is still running, so the facade's
    // handling of the first must neither drop nor replay the second.
    AdManager::ShowRewardedVideo("first", [&](bool) {
        calls.push_back("first");
        AdManager::ShowRewardedVideo("second", [&](bool) { calls.push_back("second"); });
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AdManagerFacadeTest, ThrowingCallbackStaysPendingAndIsCompletedByTheNextOutcome) {
    int attempts = 0;
    // Only the first call throws. The request itself makes call 1, the next outcome makes call 2,
    // which returns normally, and the third outcome finds nothing left to call.
    AdManager::ShowRewardedVideo("shop", [&](bool) {
        if (++attempts == 1) throw std::runtime_error("game bug");
    });
    EXPECT_EQ(attempts, 1);
    AdManager::RewardGiven(true, "shop");
    EXPECT_EQ(attempts, 2);
    AdManager::RewardGiven(true, "shop");
    EXPECT_EQ(attempts, 2);

    int closes = 0;
    AdManager::ShowInterstitial("x", [&] {
        ++closes;
        // An int is not a std::exception, so a handler for that type alone would let it escape.
        throw 42;
    });
    AdManager::InterstitialClosed("Failed Interstitial: x");
    EXPECT_EQ(closes, 2);
}

}  // namespace
