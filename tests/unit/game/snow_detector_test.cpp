// The farmer's snow detector: grass spray while in snow, none in grass, none after leaving snow;
// the sickle shows while the detector is enabled.
#include "game/production/snow_detector.h"

#include "game_fixture.h"
#include "platform/core/game_object.h"

using engine::GameObject;

namespace {

// Builds a detector on a child of a farmer object and feeds it ground colliders by calling its
// trigger handlers directly, so no physics contact is needed. Each ground piece is told apart by
// its tag, and the spray is read back through the particle system's emission rate.
class SnowDetectorTest : public game_test::GameTest {
protected:
    // The sickle is made inactive so that an active one can be put down to the detector, and both
    // references are assigned before the first frame runs.
    void SetUp() override {
        GameTest::SetUp();
        GameObject* farmer = GameObject::Create("Farmer");
        GameObject* go = GameObject::Create("Detector", farmer->transform());
        sickle = GameObject::Create("Sickle");
        sickle->SetActive(false);
        detector = go->AddComponent<SnowDetector>();
        detector->sickle = sickle;
        detector->grassCuttingParticle = GameObject::Create("Spray")->AddComponent<engine::ParticleSystem>();
        Frame();
    }
    engine::Collider* Ground(const char* tag) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        return go->AddComponent<engine::BoxCollider>();
    }
    float Rate() const { return detector->grassCuttingParticle->emission.rateOverTime; }

    SnowDetector* detector = nullptr;
    GameObject* sickle = nullptr;
};

TEST_F(SnowDetectorTest, EachStepInSnowSpraysEachStepInGrassStops) {
    EXPECT_EQ(SnowDetector::instance.get(), detector);
    EXPECT_EQ(detector->mainObject->gameObject()->name(), "Farmer");
    engine::Collider* snow = Ground("Snow");
    engine::Collider* grass = Ground("grass");
    detector->OnTriggerEnter(snow);  // entering does nothing by itself
    EXPECT_FALSE(detector->isOnSnow);
    detector->OnTriggerStay(snow);
    EXPECT_TRUE(detector->isOnSnow);
    EXPECT_EQ(Rate(), 200);
    detector->OnTriggerStay(grass);
    // A stay on grass sets the rate to 0 but leaves the flag set; here it drops only on the exit
    // from snow.
    EXPECT_TRUE(detector->isOnSnow);
    EXPECT_EQ(Rate(), 0);
    // The rate goes back to 200 first, otherwise a grass exit that wrongly cleared it would go
    // unnoticed.
    detector->OnTriggerStay(snow);
    detector->OnTriggerExit(grass);  // leaving grass changes nothing
    EXPECT_EQ(Rate(), 200);
    detector->OnTriggerExit(snow);
    EXPECT_FALSE(detector->isOnSnow);
    EXPECT_EQ(Rate(), 0);
}

TEST_F(SnowDetectorTest, TheSickleShowsWhileTheDetectorIsEnabled) {
    detector->SetEnabled(false);
    EXPECT_FALSE(sickle->activeSelf());
    detector->SetEnabled(true);
    EXPECT_TRUE(sickle->activeSelf());
}

}  // namespace
