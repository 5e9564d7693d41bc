// The consent stand-in answers as the real service does: never inside the call, always in a later
// frame.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "platform/services/consent.h"

namespace {

class ConsentStandInTest : public testing_support::EngineTest {};

TEST_F(ConsentStandInTest, AnswersArriveInALaterFrame) {
    engine::LocalConsent consent;
    consent.behaviour.geography = engine::DebugGeography::EEA;
    bool updated = false;
    consent.RequestConsentInfoUpdate({}, [&](const engine::ConsentError& error) {
        EXPECT_FALSE(error);
        updated = true;
    });
    EXPECT_FALSE(updated);
    EXPECT_EQ(consent.consentStatus(), engine::ConsentStatus::Unknown);
    // The callback writes to a local by reference, so the frame that runs it has to be stepped
    // while that local is alive.
    Frame();
    EXPECT_TRUE(updated);
    EXPECT_EQ(consent.consentStatus(), engine::ConsentStatus::Required);

    bool loaded = false;
    consent.LoadConsentForm([&](std::shared_ptr<engine::ConsentForm> form, const engine::ConsentError& error) {
        EXPECT_FALSE(form) << "no scenes are configured, so no form";
        EXPECT_TRUE(error);
        loaded = true;
    });
    // The failure keeps to the same rule as a success: the error is not reported inside the call
    // but in the next frame.
    EXPECT_FALSE(loaded);
    Frame();
    EXPECT_TRUE(loaded);
}

}  // namespace
