// Rewards: the HUD's offers (free first use, countdown, return, reveal), the working-day timer, the
// roaming gifts, the daily free cash with its saved lock, and the shop's offer without a reward.
// The rewarded-ad wiring itself (a watched ad, one closed early) plays in the scenarios.
#include <chrono>
#include <string>
#include <vector>

#include "game/carry/stacking_controller.h"
#include "game/core/saved_keys.h"
#include "game/player/joystick_controls.h"
#include "game/player/player_controller.h"
#include "game/progression/map_canvas_script.h"
#include "game/rewards/cash_reward_3d.h"
#include "game/rewards/counter_script.h"
#include "game/rewards/rv_rewards.h"
#include "game/rewards/shop_manager.h"
#include "game/rewards/timer_ad.h"
#include "game/selling/collect_anim.h"
#include "game_fixture.h"
#include "level_scene.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"

namespace {

using engine::GameObject;
using engine::PrefStore;
using engine::WallClock;

// Checks the reward features against a small level scene built anew for each test. The fixtures
// derived from this one add one feature each: HUD offers, the working-day timer, roaming gifts or
// the daily cash. Tests press a button by calling its handler, move game time on with Seconds or
// Frame, and then read cash, visibility and saved keys. Cash from a burst arrives while its icons
// fly, so a test calls BurstsHome before it reads the balance. Objects are mostly built inactive
// and switched on once their fields are set.
class RewardsTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = game_test::LevelScene::Build();
    }

    // A burst template of `icons` icons that plays when copied.
    static GameObject* BurstTemplate(int icons) {
        // A template stays out of the running scene; a reward copies it when it pays.
        GameObject* burst = TemplateObject("Burst");
        auto* anim = burst->AddComponent<CollectAnim>();
        anim->itemPrefab = TemplateObject("Icon");
        anim->parentTransform = burst->transform();
        // The amount is split over the icons in whole numbers, so the count affects the sum paid:
        // 250 over 4 icons gives 62 each, 248 in total.
        anim->noOfItemsToGenerate = icons;
        // BurstsHome adds the same 0.2 s for the flight, so change both together.
        anim->timeToAnimate = 0.2f;
        burst->AddComponent<RVRewardCash>();
        return burst;
    }
    // Lets every burst under way credit and fly home.
    static void BurstsHome() { Seconds(CollectAnim::kMaxStartDelay + 0.2f + CollectAnim::kFlyHomeSeconds + 0.2f); }

    int32_t Cash() const { return scene.economy->GetMainCash(); }

    game_test::LevelScene scene;
};

// ---------------------------------------------------------------- the offers

class OffersTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // Stays inactive until the references between its components are set, so they don't wake
        // up half wired.
        GameObject* farmer = Inactive("Farmer");
        controls = farmer->AddComponent<JoyStickControls>();
        stack = farmer->AddComponent<StackingController>();
        player = farmer->AddComponent<PlayerController>();
        player->joyStickControls = controls;
        player->stackingController = stack;
        farmer->SetActive(true);
        controller = Make<RV_RewardsController>("Rewards");
        Frame();
    }

    // An offer built as the HUD holds it, hidden until revealed.
    template <class Offer> Offer* MakeOffer(const std::string& name) {
        // Returned still hidden, so that a test can set timeLeft, prefab or a saved key before the
        // offer first wakes. The object's name matters too: the saved key for the free first use
        // is built from it.
        GameObject* object = Inactive(name);
        auto* button = object->AddComponent<engine::Button>();
        auto* offer = object->AddComponent<Offer>();
        auto* look = object->AddComponent<RVRewardButton>();
        look->free = GameObject::Create("Free", object->transform());
        look->onAd = GameObject::Create("OnAd", object->transform());
        offer->myBtn = button;
        offer->adThings = GameObject::Create("Info", object->transform());
        offer->timerText = GameObject::Create("Timer", object->transform())->AddComponent<engine::Text>();
        // The countdown shows just while a boost runs, in place of the info object.
        offer->timerText->gameObject()->SetActive(false);
        offer->offerTimeText = GameObject::Create("Duration", object->transform())->AddComponent<engine::Text>();
        return offer;
    }
    static RVRewardButton* LookOf(const UI_RVReward* offer) { return offer->GetComponent<RVRewardButton>(); }
    static bool AdLook(const UI_RVReward* offer) {
        // Both conditions must hold, so an offer that shows the two looks at once doesn't count as
        // ad-marked.
        return LookOf(offer)->onAd->activeSelf() && !LookOf(offer)->free->activeSelf();
    }
    // A working-day timer near its end, to see whether an offer refills it.
    TimerAd* DayNearItsEnd() {
        // Leaves about 5 of 120 seconds, so a refill to 120 is easy to tell from a timer left
        // alone. The delay is set before the object wakes.
        GameObject* object = Inactive("Day");
        auto* day = object->AddComponent<TimerAd>();
        day->delay = 120;
        object->SetActive(true);
        Seconds(115);
        return day;
    }

    JoyStickControls* controls = nullptr;
    StackingController* stack = nullptr;
    PlayerController* player = nullptr;
    RV_RewardsController* controller = nullptr;
};

// The label treats ticks as seconds: 125 is 2 times 60 and 5 over, so "02:05", even though a
// running boost takes a tick every half second.
TEST(OfferCountdown, ReadsMinutesAndSecondsOfTheTicks) {
    struct Case {
        int32_t ticks;
        const char* label;
    };
    // 125 once read "02:5": the seconds were padded only while the whole count was below 10.
    for (const Case c : {Case{125, "02:05"}, Case{9, "00:09"}, Case{120, "02:00"}, Case{0, "00:00"}, Case{600, "10:00"},
                         Case{59, "00:59"}, Case{61, "01:01"}})
        EXPECT_EQ(UI_RVReward::Countdown(c.ticks), c.label) << c.ticks;
}

// Each boost counts its 120 ticks down in half seconds (60 s for a label that starts at 02:00),
// then takes itself off the farmer, hides its offer and brings it back 10 to 25 s later.
TEST_F(OffersTest, BoostsRunHalfSecondTicksThenRestoreTheFarmerAndReturn) {
    struct Case {
        const char* name;
        bool speed;
    };
    // Both boosts act on the same farmer, one after the other. The second pass also relies on the
    // first having put the farmer back to normal.
    for (const Case c : {Case{"PlayerBoost", true}, Case{"PlayerStack2X", false}}) {
        UI_RVReward* offer = c.speed ? static_cast<UI_RVReward*>(MakeOffer<UI_RVPlayerBoost>(c.name))
                                     : static_cast<UI_RVReward*>(MakeOffer<UI_RVPlayerStack2X>(c.name));
        offer->gameObject()->SetActive(true);
        Frame();
        EXPECT_EQ(offer->offerTimeText->text, "2 mins");
        EXPECT_FALSE(AdLook(offer)) << "a first device sees the free look";

        // Goes through the button's look, as a press on the HUD does. With no saved first use the
        // reward is granted without an ad.
        LookOf(offer)->OnRV();
        EXPECT_EQ(PrefStore::GetInt(SavedKeys::FirstTimeRvRewards(c.name), 0), 1);
        EXPECT_TRUE(AdLook(offer));
        EXPECT_FALSE(offer->myBtn->interactable) << c.name;
        EXPECT_FALSE(offer->adThings->activeSelf());
        EXPECT_TRUE(offer->timerText->gameObject()->activeSelf());
        // Each boost changes its own value and leaves the other at 1.
        EXPECT_FLOAT_EQ(controls->speedMultiplier, c.speed ? 1.5f : 1);
        EXPECT_EQ(stack->stackMultipleFactor, c.speed ? 1 : 2);

        // One tick at the press and 20 in the next 10 s take 120 down to 99, which reads 01:39.
        // The extra 0.05 s keeps the check clear of the tick itself.
        Seconds(10.05f);
        EXPECT_EQ(offer->timerText->text, "01:39") << "20 ticks in 10 s, one at the press";
        // The first tick comes at the press, so the 120th falls at 59.5 s. The offer still holds
        // for the last half second.
        Seconds(49.5f);
        EXPECT_TRUE(offer->gameObject()->activeSelf()) << c.name << ": still running at 59.55 s";
        Seconds(0.5f);
        EXPECT_FALSE(offer->gameObject()->activeSelf()) << c.name << ": over after 60 s";
        EXPECT_FLOAT_EQ(controls->speedMultiplier, 1);
        EXPECT_EQ(stack->stackMultipleFactor, 1);
        // The count is filled up again on expiry, so the next use runs its full length.
        EXPECT_EQ(offer->timeLeft, 120);
        EXPECT_TRUE(offer->myBtn->interactable);
        EXPECT_TRUE(offer->adThings->activeSelf());
        EXPECT_FALSE(offer->timerText->gameObject()->activeSelf());

        // The boost ended about 0.05 s before this point, so this wait reaches some 9.95 s after
        // it, just short of the earliest return.
        Seconds(UI_RVReward::kReturnMin - 0.1f);
        EXPECT_FALSE(offer->gameObject()->activeSelf()) << "not back before 10 s";
        // Adds 15.2 s and so passes the latest return, 25 s after the end.
        Seconds(UI_RVReward::kReturnMax - UI_RVReward::kReturnMin + 0.2f);
        EXPECT_TRUE(offer->gameObject()->activeSelf()) << "back by 25 s";
        EXPECT_TRUE(AdLook(offer)) << "the ad look from now on";
        EXPECT_EQ(offer->timerText->text, "02:00");
    }
}

// The free first use leaves the working-day bar alone; a later (ad-marked) use refills it.
TEST_F(OffersTest, OnlyALaterUseRefillsTheWorkingDay) {
    auto* offer = MakeOffer<UI_RVPlayerBoost>("PlayerBoost");
    // Two ticks, one at the press and one half a second later, end the boost after 1 s.
    offer->timeLeft = 2;
    offer->gameObject()->SetActive(true);
    TimerAd* day = DayNearItsEnd();
    // Calls the offer itself and not its look, so the reward is granted here both times and no ad
    // is asked for.
    offer->OnRV();
    EXPECT_LT(day->timer, 6) << "the free use";
    Seconds(1.1f);
    // Shown again by hand: waiting 10 to 25 s for its return would let the day run out, as it has
    // about 4 s left.
    offer->gameObject()->SetActive(true);
    offer->OnRV();
    // No frame has run since the press, so the refilled timer is exactly at its delay.
    EXPECT_FLOAT_EQ(day->timer, 120) << "the ad-marked use";
}

TEST_F(OffersTest, CashGiftPaysItsBurstHidesAndReturns) {
    auto* offer = MakeOffer<UI_RVCashReward>("CashReward100");
    offer->prefab = BurstTemplate(5);
    offer->gameObject()->SetActive(true);
    scene.economy->SetMainCashDirect(0);
    // A cash gift has no countdown: it pays and hides at the press.
    LookOf(offer)->OnRV();
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_TRUE(AdLook(offer));
    BurstsHome();
    EXPECT_EQ(Cash(), 250) << "5 icons of the code default 50";
    // The wait for the burst comes on top of this, so the latest return time is well past.
    Seconds(UI_RVReward::kReturnMax);
    EXPECT_TRUE(offer->gameObject()->activeSelf());
}

// Without a reward (no ad network here answers one) an ad-marked press grants nothing and the
// offer stays as it was.
TEST_F(OffersTest, AnAdMarkedPressWithoutARewardGrantsNothing) {
    // Saved before the offer exists, so it wakes up already ad-marked.
    PrefStore::SetInt(SavedKeys::FirstTimeRvRewards("PlayerBoost"), 1);
    auto* offer = MakeOffer<UI_RVPlayerBoost>("PlayerBoost");
    offer->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(AdLook(offer)) << "a device that took the free use sees the ad look";
    LookOf(offer)->OnRV();
    Frame();
    EXPECT_FLOAT_EQ(controls->speedMultiplier, 1);
    EXPECT_TRUE(offer->myBtn->interactable);
    EXPECT_TRUE(offer->gameObject()->activeSelf());
}

// A first device: the cash gift, the speed boost, then the double carry, each after 10 to 19
// whole seconds; a later start shows all three at once.
TEST_F(OffersTest, OffersRevealOneByOneOnlyOnAFirstDevice) {
    std::vector<GameObject*> offers;
    // The order here is the order of the reveals, which the gaps measured below depend on.
    for (const char* name : {"CashReward100", "PlayerBoost", "PlayerStack2X"}) {
        offers.push_back(Inactive(name));
    }
    controller->CashReward100 = offers[0];
    controller->PlayerBoost = offers[1];
    controller->PlayerStack2X = offers[2];
    controller->EnableReward();
    // The first start is marked as soon as the reveals begin, not when they finish, so the second
    // call below counts as a later start.
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kRvRewardsController, 0), 1);
    // -1 means not seen yet; the loop fills in the first frame in which an offer shows.
    std::vector<double> shownAt(3, -1);
    double start = engine::Time::timeAsDouble();
    // Three reveals of at most 19 s take 57 s, so 70 s leaves room and still ends the loop if an
    // offer fails to show.
    while (engine::Time::timeAsDouble() - start < 70 && shownAt[2] < 0) {
        Frame();
        for (size_t i = 0; i < offers.size(); ++i)
            if (shownAt[i] < 0 && offers[i]->activeSelf()) shownAt[i] = engine::Time::timeAsDouble() - start;
    }
    double previous = 0;
    for (size_t i = 0; i < offers.size(); ++i) {
        ASSERT_GE(shownAt[i], 0) << offers[i]->name() << " never showed";
        // Measured from the previous reveal, not from the start: the waits run one after the
        // other.
        EXPECT_GE(shownAt[i] - previous, RV_RewardsController::kRevealMin - 0.05) << offers[i]->name();
        // The upper bound of the draw is excluded and the draw is in whole seconds, so the longest
        // wait is one second below it, 19 s. The 0.05 s covers the frame in which the change is
        // seen.
        EXPECT_LE(shownAt[i] - previous, RV_RewardsController::kRevealMaxExcluded - 1 + 0.05) << offers[i]->name();
        previous = shownAt[i];
    }

    for (GameObject* offer : offers) offer->SetActive(false);
    controller->EnableReward();
    for (GameObject* offer : offers) EXPECT_TRUE(offer->activeSelf()) << offer->name() << " at once on a later start";
}

TEST_F(OffersTest, TheCarryIconShowsTheFarmsPicture) {
    controller->stackButton = Make<engine::Image>("CarryIcon");
    controller->stackSprites = {"milk", "egg"};
    // The level is a zero-based index into the sprite list, so 1 picks "egg".
    scene.upgrades->MainUpgradeLevel = 1;
    controller->EnableReward();
    EXPECT_EQ(controller->stackButton->sprite, "egg");
}

// ---------------------------------------------------------------- the working day

class WorkingDayTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        GameObject* object = Inactive("WorkingDay");
        day = object->AddComponent<TimerAd>();
        day->delay = 120;
        // BarShown looks at the parent of the fill image, so the fill needs a frame object of its
        // own and can't hang directly on the timer's object.
        GameObject* frame = GameObject::Create("Bar", object->transform());
        day->dayTimerFiller = GameObject::Create("Fill", frame->transform())->AddComponent<engine::Image>();
        day->dayCompleteBanner = GameObject::Create("DayComplete");
        day->dayCompleteBanner->SetActive(false);
        day->cashAnimation = BurstTemplate(3);
        // Woken up last, with the delay, bar, banner and burst in place.
        object->SetActive(true);
        scene.economy->SetMainCashDirect(0);
    }
    bool PanelShown() const { return day->dayCompleteBanner->activeSelf(); }
    bool BarShown() const { return day->dayTimerFiller->transform()->parent()->gameObject()->activeSelf(); }

    TimerAd* day = nullptr;
};

TEST_F(WorkingDayTest, TheDayEndsAfterDelaySecondsOfPhysicsTime) {
    Seconds(60);
    EXPECT_NEAR(day->dayTimerFiller->fillAmount, 0.5f, 0.01f) << "the bar drains";
    // 60 + 59.9 s is just short of the 120 s delay, and the next 0.2 s crosses it.
    Seconds(59.9f);
    EXPECT_FALSE(PanelShown());
    Seconds(0.2f);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(day->pause);
    Seconds(30);
    // Exactly 0: the timer is held at the end and doesn't run on below it.
    EXPECT_EQ(day->timer, 0) << "stopped until the panel is answered";
}

TEST_F(WorkingDayTest, ARewardedChoiceWithSecondsLeftRefillsTheBar) {
    Seconds(115);
    // 5 s are left here. Without the refill the panel would show during the next wait.
    day->ResetAdTimer();
    Seconds(119.9f);
    EXPECT_FALSE(PanelShown());
    Seconds(0.2f);
    EXPECT_TRUE(PanelShown());
}

// A burst of 3 icons: continue credits 5 each, the triple 15 each; both run a full day again.
TEST_F(WorkingDayTest, ContinueAndTriplePayTheirBurstAndStartANewDay) {
    struct Case {
        const char* answer;
        bool triple;
        int32_t credited;
    };
    // The second answer needs the day that the first one started, so the rows can't run on their
    // own clocks.
    for (const Case c : {Case{"continue", false, 15}, Case{"triple", true, 45}}) {
        // Clears what the previous answer paid, so 15 from the first pass doesn't add to the 45 of
        // the second.
        scene.economy->SetMainCashDirect(0);
        // On the second pass most of the day is already over. The longer wait does no harm,
        // because the day stops at the panel until it is answered.
        Seconds(120.1f);
        ASSERT_TRUE(PanelShown()) << c.answer;
        if (c.triple)
            day->On3X();
        else
            day->OnContinue();
        EXPECT_FALSE(PanelShown()) << c.answer;
        EXPECT_FALSE(day->pause);
        EXPECT_FLOAT_EQ(day->dayTimerFiller->fillAmount, 1);
        BurstsHome();
        EXPECT_EQ(Cash(), c.credited) << c.answer;
        // The new day began at the answer and the burst has used part of it. The 3 s leave room
        // for that, so BurstsHome must take less than 3 s for this check to hold.
        Seconds(120 - 3);
        EXPECT_FALSE(PanelShown()) << c.answer << ": a full day again";
    }
}

TEST_F(WorkingDayTest, TheWalkToTheNextFarmHidesAndPausesTheBar) {
    Seconds(100);
    day->LevelTransfering(true);
    EXPECT_FALSE(BarShown());
    Seconds(60);
    EXPECT_FALSE(PanelShown()) << "no draining during the walk";
    // The 20 s left at the start of the walk are still there after 60 s.
    EXPECT_NEAR(day->timer, 20, 0.05f);
    day->LevelTransfering(false);
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(day->pause);
    // Arriving starts a full day and doesn't resume the 20 s that were left.
    EXPECT_FLOAT_EQ(day->timer, 120);
}

TEST_F(WorkingDayTest, TheMapPausesTheDayWhileItIsOpen) {
    auto* map = Make<MapCanvasScript>("Map");
    Seconds(100);
    map->OpenMap();
    Seconds(60);
    EXPECT_FALSE(PanelShown());
    map->CloseMap();
    // Closing the map, unlike arriving at a farm, carries on with the time left: 100 + 19.9 s is
    // still short of 120.
    Seconds(19.9f);
    EXPECT_FALSE(PanelShown()) << "the 20 s left run after the map closes";
    Seconds(0.2f);
    EXPECT_TRUE(PanelShown());
}

// ---------------------------------------------------------------- roaming gifts

class GiftsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        controller = Make<CashReward3DController>("Gifts");
        // A single entry makes the random amount certain, so the label and the payment can be
        // checked.
        controller->randomRewards = {250};
        for (int i = 0; i < 3; ++i) {
            GameObject* object = Inactive("Spot" + std::to_string(i));
            // The spots stand at x = 0, 10 and 20 with z = 0. The farmer starts at z = -20, away
            // from all three.
            object->transform()->SetPosition({static_cast<float>(10 * i), 0, 0});
            object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            auto* spot = object->AddComponent<CashRewardTrigger3D>();
            spot->cashText = GameObject::Create("Label", object->transform())->AddComponent<engine::RichTextLabel>();
            controller->cashRewardTrigger3Ds.emplace_back(spot);
        }
        GameObject* panel = Inactive("GiftPanel");
        canvas = panel->AddComponent<CashReward3DCanvas>();
        canvas->cashText = GameObject::Create("Earned", panel->transform())->AddComponent<engine::Text>();
        canvas->cashPrefab = BurstTemplate(4);
        controller->cashReward3DCanvas = canvas;

        farmer = GameObject::Create("Farmer");
        farmer->SetTag("Player");
        farmer->transform()->SetPosition({0, 0, -20});
        // The fixture adds no ground, so gravity would pull the farmer off the spot.
        farmer->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        farmer->AddComponent<engine::CapsuleCollider>();
        scene.economy->SetMainCashDirect(0);
    }
    // Null when no gift is out. Looks through the whole list and doesn't stop at the first hit, so
    // a second gift showing at the same time is reported.
    CashRewardTrigger3D* ShownSpot() const {
        CashRewardTrigger3D* shown = nullptr;
        for (const auto& spot : controller->cashRewardTrigger3Ds)
            if (spot->gameObject()->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "one gift at a time";
                shown = spot.get();
            }
        return shown;
    }
    // Waits out the gift timer's 40 to 60 s; the spot that shows.
    CashRewardTrigger3D* NextGift() {
        // Waits to 39.9 s, where no gift may show yet, and then on to 60.1 s, past the longest
        // wait. The result is null if none came.
        Seconds(CashReward3DController::kWaitMin - 0.1f);
        EXPECT_EQ(ShownSpot(), nullptr) << "no gift before 40 s";
        Seconds(CashReward3DController::kWaitMax - CashReward3DController::kWaitMin + 0.2f);
        return ShownSpot();
    }
    void StandOn(const CashRewardTrigger3D* spot) {
        farmer->transform()->SetPosition(spot->transform()->position());
        // Moving the transform doesn't call the trigger by itself; the frames let physics notice
        // the overlap.
        Frames(3);
    }
    static void LiftFinger() {
        engine::InputFeed::PointerDown(540, 500);
        // The frame between press and release lets the game see the finger down before it goes up.
        Frame();
        engine::InputFeed::PointerUp(540, 500);
        Frame();
    }
    bool PanelOpen() const { return canvas->gameObject()->activeSelf(); }

    CashReward3DController* controller = nullptr;
    CashReward3DCanvas* canvas = nullptr;
    GameObject* farmer = nullptr;
};

// A finger lifted while the farmer stands on the gift opens its panel; collecting (after the ad's
// reward) pays 62 per icon of a 4-icon burst, 248 of 250, and refills the working day.
TEST_F(GiftsTest, AGiftClaimedOnItsSpotAndCollected) {
    auto* day = Make<TimerAd>("Day");
    // Long enough that the day doesn't end during the gift's wait of up to 60 s and the 100 s
    // spent at the panel.
    day->delay = 300;
    // Starts the gift timer that NextGift waits for.
    controller->Init();
    CashRewardTrigger3D* spot = NextGift();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->cashText->text, "250$");
    StandOn(spot);
    EXPECT_FALSE(PanelOpen()) << "standing alone claims nothing";
    LiftFinger();
    ASSERT_TRUE(PanelOpen());
    EXPECT_FALSE(spot->gameObject()->activeSelf());
    EXPECT_EQ(canvas->cashText->text, "EARNED: 250$");
    // Lets the day drain, so that the refill below is a visible change.
    Seconds(100);
    // Called directly, as if the ad had already given its reward.
    canvas->OnCollect();
    EXPECT_FLOAT_EQ(day->timer, 300) << "collecting refills the working day";
    EXPECT_FALSE(PanelOpen());
    BurstsHome();
    EXPECT_EQ(Cash(), 248);
    EXPECT_NE(NextGift(), nullptr) << "the next gift 40 to 60 s later";
}

TEST_F(GiftsTest, ALiftAwayFromTheSpotOpensNothing) {
    // Shows a gift at once, without the 40 to 60 s wait.
    controller->EnableRandom3DReward();
    ASSERT_NE(ShownSpot(), nullptr);
    LiftFinger();
    EXPECT_FALSE(PanelOpen());
}

TEST_F(GiftsTest, DecliningPaysNothingLeavesTheDayAloneAndRestartsTheTimer) {
    auto* day = Make<TimerAd>("Day");
    day->delay = 300;
    controller->EnableRandom3DReward();
    CashRewardTrigger3D* spot = ShownSpot();
    StandOn(spot);
    LiftFinger();
    ASSERT_TRUE(PanelOpen());
    Seconds(100);
    canvas->OnReject();
    EXPECT_FALSE(PanelOpen());
    // At least 100 of the 300 s are gone, so at most 200 are left; a refill would read 300.
    EXPECT_LT(day->timer, 201);
    // Waits as long as a paying burst would need, so cash still at 0 means that none was started.
    BurstsHome();
    EXPECT_EQ(Cash(), 0);
    EXPECT_NE(NextGift(), nullptr);
}

// ---------------------------------------------------------------- daily free cash

class DailyCashTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        scene.economy->dailyRewardAmount = 500;
        scene.economy->SetMainCashDirect(0);
        // The lock runs on wall-clock time, so a fixed start makes the saved end predictable:
        // 10:00 plus 4 hours is 14:00.
        WallClock::Set(At("2026-12-25T10:00:00"));
    }
    void TearDown() override {
        // The clock is shared by the whole process, and a fixed time left here would carry over
        // into later tests.
        WallClock::UseSystemClock();
        RewardsTest::TearDown();
    }
    static WallClock::TimePoint At(const std::string& iso) {
        WallClock::TimePoint t;
        EXPECT_TRUE(WallClock::Parse(iso, t)) << iso;
        return t;
    }
    // The button as the HUD holds it; a level start raises the economy's timer event.
    void StartLevel() {
        GameObject* holder = Inactive("DailyCash");
        daily = holder->AddComponent<CounterScript>();
        daily->_hoursToWait = 4;
        // Countdown and amount hang under the button, and the button under the holder. Hiding the
        // button hides both texts while the counter on the holder stays active and can still react
        // to events.
        GameObject* button = GameObject::Create("Button", holder->transform());
        daily->_freeCashButton = button->AddComponent<engine::Button>();
        daily->_timeText = GameObject::Create("Countdown", button->transform())->AddComponent<engine::Text>();
        daily->cashAmount = GameObject::Create("Amount", button->transform())->AddComponent<engine::Text>();
        // The counter must be awake before the economy raises its event, or it would miss the
        // start.
        holder->SetActive(true);
        scene.economy->StartRewardTimer();
        Frame();
    }
    // A fresh process on the same saved keys.
    void Restart() {
        // Just the object goes; the saved keys and the clock stay, so the new counter has to find
        // its state in them.
        engine::Destroy(daily->gameObject());
        Frame();
        StartLevel();
    }
    // The button and the static flag are separate, so both have to agree.
    bool Ready() const { return daily->_freeCashButton->interactable && CounterScript::completed(); }

    CounterScript* daily = nullptr;
};

TEST_F(DailyCashTest, ALockOfFourHoursCountsDownAndUnlocksAtItsEnd) {
    StartLevel();
    EXPECT_EQ(daily->cashAmount->text, "500");
    EXPECT_EQ(PrefStore::GetString(SavedKeys::kTimeTarget), "2026-12-25T14:00:00Z") << "ISO-8601 UTC";
    // Game time moves the wall clock along too, which is why one second is gone from the label.
    Seconds(1);
    EXPECT_EQ(daily->_timeText->text, "03:59:59");
    EXPECT_FALSE(daily->_freeCashButton->interactable);
    // At 10:00:01.5 there are 3:59:58.5 left, which rounds up to 03:59:59.
    WallClock::Set(At("2026-12-25T10:00:01") + std::chrono::milliseconds(500));
    Frame();
    EXPECT_EQ(daily->_timeText->text, "03:59:59") << "whole seconds left, rounded up";
    WallClock::Set(At("2026-12-25T10:00:02"));
    Frame();
    EXPECT_EQ(daily->_timeText->text, "03:59:58");
    daily->_timeTargetString = "2026-12-25T12:00:00Z";  // a lock's end read anew (its text changed)
    Frame();
    EXPECT_EQ(daily->_timeText->text, "01:59:58");
    // Puts the real end back, so the clock below passes it by one second.
    daily->_timeTargetString = "2026-12-25T14:00:00Z";
    WallClock::Set(At("2026-12-25T14:00:01"));
    Frame();
    EXPECT_TRUE(Ready());
    EXPECT_FALSE(daily->_timeText->gameObject()->activeSelf());

    daily->FreeCash();
    EXPECT_EQ(Cash(), 500);
    EXPECT_FALSE(CounterScript::completed());
    // Four hours from the claim at 14:00:01, not from the old end at 14:00:00.
    EXPECT_EQ(PrefStore::GetString(SavedKeys::kTimeTarget), "2026-12-25T18:00:01Z") << "a new lock from the claim";
    // The default of -1 tells a missing key from a saved 0, which matters for the minutes below.
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kHours, -1), 4);
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kMins, -1), 0);
    Frame();
    EXPECT_FALSE(daily->_freeCashButton->interactable);
}

// Across a restart the saved end holds: the clock moved past it makes the button ready on the
// first frame; before it the countdown resumes; a saved end that no longer reads counts as over.
TEST_F(DailyCashTest, TheLockSurvivesARestartWithTheClockMoved) {
    struct Case {
        const char* saved;  // nullptr: the lock the first start wrote
        const char* clock;
        bool ready;
        const char* label;
    };
    // The end is 14:00 in the rows that can be read: at 12:30 the label shows 01:30:00, and at
    // 15:00 or 20:00 the lock is over.
    for (const Case c : {
             Case{nullptr, "2026-12-25T20:00:00", true, ""},
             Case{nullptr, "2026-12-25T12:30:00", false, "01:30:00"},
             Case{"12/25/2026 2:00:00 PM", "2026-12-25T13:00:00", false, "01:00:00"},   // an older build's text
             Case{"12/25/2026 14:00:00", "2026-12-25T15:00:00", true, ""},
             Case{"25.12.2026 14:00:00", "2026-12-25T10:00:00", true, ""},  // another locale's: over
             Case{"garbage", "2026-12-25T10:00:00", true, ""},
         }) {
        // Drops the lock of the previous row, so the next start writes a new one from 10:00.
        PrefStore::DeleteAll();
        WallClock::Set(At("2026-12-25T10:00:00"));
        if (daily)
            Restart();
        else
            StartLevel();
        // Replaces the saved end after the start, because the start writes its own.
        if (c.saved) PrefStore::SetString(SavedKeys::kTimeTarget, c.saved);
        // Moved while the old counter still exists but before a frame runs, so the restarted one
        // is the first to see the new time.
        WallClock::Set(At(c.clock));
        Restart();
        EXPECT_EQ(Ready(), c.ready) << (c.saved ? c.saved : "written lock") << " at " << c.clock;
        if (!c.ready) {
            // StartLevel has already run a frame. Rounding up hides that small step, so the label
            // still shows the full 01:30:00.
            EXPECT_EQ(daily->_timeText->text, c.label) << c.clock;
        }
        if (c.ready) {
            Restart();
            EXPECT_TRUE(Ready()) << "a waiting reward stays ready across a restart";
            daily->FreeCash();
            // Claiming writes a new lock in ISO form, whatever form the old text had.
            EXPECT_EQ(PrefStore::GetString(SavedKeys::kTimeTarget).ends_with("Z"), true) << "rewritten as ISO";
        }
    }
}

TEST(DailyLockEnd, ReadsIsoAndTheOldLocaleTexts) {
    WallClock::TimePoint iso;
    ASSERT_TRUE(WallClock::Parse("2026-03-04T17:05:09", iso));
    // The four texts name one moment: the trailing Z is optional, months and days may lack a
    // leading zero, and 5 PM equals 17.
    for (const char* text : {"2026-03-04T17:05:09Z", "2026-03-04T17:05:09", "3/4/2026 5:05:09 PM", "03/04/2026 17:05:09"})
        EXPECT_EQ(CounterScript::ParseLockEnd(text), iso) << text;
    WallClock::TimePoint midnight;
    ASSERT_TRUE(WallClock::Parse("2026-03-04T00:30:00", midnight));
    // 12 AM is hour 0, so 12:30 AM must give 00:30 and not 12:30.
    EXPECT_EQ(CounterScript::ParseLockEnd("3/4/2026 12:30:00 AM"), midnight);
    // Rejected are an empty text, dots for slashes, month 13 with day 40, hour 13 together with
    // PM, a date without a time, and plain text. The result is empty, and a counter that finds
    // such a text treats the lock as over.
    for (const char* text : {"", "4.3.2026 17:05:09", "13/40/2026 1:00:00 PM", "3/4/2026 13:00:00 PM", "2026-03-04", "x"})
        EXPECT_FALSE(CounterScript::ParseLockEnd(text).has_value()) << text;
}

TEST_F(DailyCashTest, HidingTheTimerHidesTheButtonUntilItStartsAgain) {
    StartLevel();
    EconomyManager::Hidetimer.Invoke();
    // The button is hidden, not its holder, so the counter still hears the next start event and
    // shows it again.
    EXPECT_FALSE(daily->_freeCashButton->gameObject()->activeSelf());
    scene.economy->StartRewardTimer();
    EXPECT_TRUE(daily->_freeCashButton->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- the shop

// No ad network answers a reward here: the offer pays nothing and the panel stays usable.
TEST_F(RewardsTest, TheShopPaysNothingWithoutAReward) {
    GameObject* panel = Inactive("InAppPanel");
    auto* shop = panel->AddComponent<ShopManager>();
    panel->SetActive(true);
    // Starts at 40 and not 0, so the check would also notice cash being taken away or reset.
    scene.economy->SetMainCashDirect(40);
    shop->BuyCashAd(1000);
    // Gives a late answer a few frames to arrive before the balance is read.
    Frames(3);
    EXPECT_EQ(Cash(), 40);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
