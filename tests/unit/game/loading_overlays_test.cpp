// The overlays shown while scenes change, and the small screen components around them.
#include "game/core/loading_overlays.h"

#include <set>

#include "game/core/screen_texts.h"
#include "level_scene.h"
#include "platform/audio/audio_listener.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/tween/tween.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::Image;
using engine::Text;

namespace {

class LoadingOverlaysTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The flag is static and outlives a test: left false by one, it would make the next one
        // skip its start bar.
        UILoading::onceloading = true;  // a fresh process run
    }
    // A start bar with an authored-active panel, woken inactive so fields are set first.
    UILoading* StartBar() {
        GameObject* go = GameObject::Create("UILoading");
        go->SetActive(false);
        auto* bar = go->AddComponent<UILoading>();
        bar->onStartLoading = GameObject::Create("StartPanel");
        bar->loadingBarFiller = GameObject::Create("Filler")->AddComponent<Image>();
        bar->loadingText = GameObject::Create("LoadingText")->AddComponent<Text>();
        bar->loadingPecentText = GameObject::Create("Percent")->AddComponent<Text>();
        go->SetActive(true);
        return bar;
    }
};

TEST_F(LoadingOverlaysTest, StartBarRunsOncePerProcessFromZeroToHundredPercent) {
    UILoading* bar = StartBar();
    Frame();
    EXPECT_TRUE(bar->onStartLoading->activeSelf());
    EXPECT_EQ(bar->loadingPecentText->text, "0%");
    EXPECT_EQ(bar->loadingText->text, "Loading");
    // Sound is muted while the bar covers the screen and comes back at full volume when it ends.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    Seconds(0.31f);
    EXPECT_EQ(bar->loadingText->text, "Loading.");
    Seconds(2.5f);
    // 0.31 + 2.5 = 2.81 seconds of a five-second bar is about 0.56. The tolerance absorbs the
    // frame steps.
    EXPECT_NEAR(bar->loadingBarFiller->fillAmount, 0.56f, 0.02f);
    // Brings the total to 5.31 seconds, just past the end of the bar.
    Seconds(2.5f);
    EXPECT_EQ(bar->loadingPecentText->text, "100%");
    EXPECT_FLOAT_EQ(bar->loadingBarFiller->fillAmount, 1);
    EXPECT_FALSE(bar->onStartLoading->activeSelf());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(UILoading::onceloading);

    // The next level scene of the same run skips the bar.
    engine::Engine::Get().UnloadSceneObjects();
    UILoading* next = StartBar();
    Frame();
    EXPECT_FALSE(next->onStartLoading->activeSelf());
    // An empty percent text shows that the bar never began; a bar that had run even one frame
    // would have written "0%".
    EXPECT_EQ(next->loadingPecentText->text, "");
}

TEST_F(LoadingOverlaysTest, StartBarUncoversTheScreenAtTheEnd) {
    auto* wipe = Make<UiLoadingRounded>("Wipe");
    wipe->loadingImage = GameObject::Create("WipeImage");
    StartBar();
    // Just past the five seconds of the bar, so the wipe has been told to uncover but is still
    // shrinking.
    Seconds(5.1f);
    EXPECT_TRUE(engine::Tween::IsTweening(wipe->loadingImage->transform()));
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(wipe->loadingImage->transform()->localScale().x, 0);
}

TEST_F(LoadingOverlaysTest, RoundWipeCoversAndUncoversLinearlyAfterItsDelay) {
    auto* wipe = Make<UiLoadingRounded>("Wipe");
    GameObject* image = GameObject::Create("WipeImage");
    image->SetActive(false);
    wipe->loadingImage = image;
    wipe->delayIn = 0.5f;
    wipe->LoadingIn();
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 0);
    // Half of this second goes to delayIn. The other half is half of a one-second linear tween,
    // hence a scale of about 0.5.
    Seconds(1.0f);
    EXPECT_NEAR(image->transform()->localScale().x, 0.5f, 0.03f);
    wipe->LoadingOut();  // kills the cover and starts from full
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 1);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 0);
    // The uncovered image is only scaled to nothing and stays active, unlike the fade, which turns
    // its object off.
    EXPECT_TRUE(image->activeSelf());
}

TEST_F(LoadingOverlaysTest, LoadingRoundedOutWaitsASecond) {
    auto* wipe = Make<UiLoadingRounded>("Wipe");
    wipe->loadingImage = GameObject::Create("WipeImage");
    UILoading* bar = StartBar();
    // Cleared before a frame passes, to keep the start bar from running, so that the wipe can only
    // be started by the call below.
    UILoading::onceloading = false;
    bar->LoadingRoundedOut();
    // The checks at 0.9 and 1.1 seconds bracket the one-second wait from both sides.
    Seconds(0.9f);
    EXPECT_FALSE(engine::Tween::IsTweening(wipe->loadingImage->transform()));
    Seconds(0.2f);
    EXPECT_TRUE(engine::Tween::IsTweening(wipe->loadingImage->transform()));
}

TEST_F(LoadingOverlaysTest, TimedBarFillsAndCompletes) {
    auto* loading = Make<UiLoading>("UiLoading");
    loading->loadingScreen = GameObject::Create("Screen");
    loading->loadingScreen->SetActive(false);
    loading->loadingBar = GameObject::Create("Bar")->AddComponent<Image>();
    int completed = 0;
    loading->StartLoading([&] { ++completed; });
    EXPECT_TRUE(loading->loadingScreen->activeSelf());
    EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, 0);
    Seconds(1);
    // Halfway through a two-second fill the bar only has to be clearly under way; the bound is
    // loose so that the test does not fix the exact curve.
    EXPECT_GT(loading->loadingBar->fillAmount, 0.3f);
    EXPECT_EQ(completed, 0);
    Seconds(1.1f);
    // The count, rather than a flag, shows that the completion runs once and not on every frame
    // after the bar is full.
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, 1);
    loading->StartLoading(nullptr);  // no completion: nothing to call
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, 1);
}

TEST_F(LoadingOverlaysTest, QualityFollowsWholeGigabytesOfMemory) {
    struct Case {
        int megabytes;
        int quality;
    };
    // Memory is rounded down to whole gigabytes: 3071 / 1024 is 2 and gives quality 0, while 3072
    // / 1024 is 3 and gives quality 1. The middle two cases sit on either side of that step.
    for (Case c : {Case{2048, 0}, Case{3071, 0}, Case{3072, 1}, Case{8192, 1}}) {
        engine::SystemInfo::SetSystemMemorySize(c.megabytes);
        // A new component is made for each case because the memory size is looked at when one
        // starts up.
        Make<UiLoading>();
        Frame();
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality) << c.megabytes << " MB";
    }
}

TEST_F(LoadingOverlaysTest, LoadingImagesNeverRepeatAPicture) {
    // The object is handed back inactive so that both lists are filled before the controller wakes
    // and deals out the pictures.
    auto* controller = [] {
        GameObject* go = GameObject::Create("Images");
        go->SetActive(false);
        return go->AddComponent<LoadingImagesController>();
    }();
    for (int i = 0; i < 3; ++i) controller->loadingImage.emplace_back(GameObject::Create("Image")->AddComponent<Image>());
    controller->loadingSprites = {"barn", "cow", "field", "tractor"};
    controller->gameObject()->SetActive(true);
    Frame();
    std::set<std::string> shown;
    for (auto& image : controller->loadingImage) shown.insert(image->sprite);
    // The set drops duplicates, so three entries for three images mean that no two show the same
    // picture.
    EXPECT_EQ(shown.size(), 3u);
    // A picture is taken out of the list when it is dealt, which is how repeats are avoided: four
    // less three leaves one, and that one is on no image.
    EXPECT_EQ(controller->loadingSprites.size(), 1u);
    EXPECT_FALSE(shown.count(controller->loadingSprites[0]));
}

TEST_F(LoadingOverlaysTest, FadeOutEndsByTurningTheImageOffAndFadeInCatchesThePointer) {
    GameObject* go = GameObject::Create("Fade");
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* fade = go->AddComponent<LoadingFadeScript>();
    fade->startFadeOut = true;
    // The image, the script and startFadeOut must all be in place before this line, as the
    // fade-out begins when the object wakes.
    go->SetActive(true);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(image->raycastTarget);

    // Switched off first because FadeIn activates the object again, and a start-up fade-out must
    // not compete with it.
    fade->startFadeOut = false;
    fade->FadeIn();
    EXPECT_TRUE(go->activeSelf());
    // Catching the pointer is in force at once, not when the fade ends, so the half-visible image
    // already blocks presses beneath it.
    EXPECT_TRUE(image->raycastTarget);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(LoadingOverlaysTest, HintAndCursingTexts) {
    GameObject* hint = GameObject::Create("Hint");
    hint->SetActive(false);
    auto* label = hint->AddComponent<Text>();
    hint->AddComponent<Hints_Script>()->hints = {"Cut grass", "Feed cows"};
    hint->SetActive(true);
    // The hint is picked from the list, so either one is right; the test fixes only the prefix and
    // that the text comes from the list.
    EXPECT_TRUE(label->text == "HINT: Cut grass" || label->text == "HINT: Feed cows") << label->text;

    auto* cursing = Make<AbusiveTextScript>("Cursing");
    cursing->text = GameObject::Create("Symbols")->AddComponent<engine::RichTextLabel>();
    Frame();
    EXPECT_EQ(cursing->text->text, "#@");
    std::vector<std::string> seen;
    // Each wait of 0.3 seconds moves the label one step on. There are four texts in the cycle, so
    // the fourth step is back at the "#@" seen on the first frame.
    for (int i = 0; i < 4; ++i) {
        Seconds(0.3f);
        seen.push_back(cursing->text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"#@$@", "#@$.", "#@$@#@$..", "#@"}));
}

TEST_F(LoadingOverlaysTest, SelectionPanelsHoldTheJoystickWhileOpen) {
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<SelectionCanvasScript>();  // no HUD in the scene yet: nothing happens
    game_test::LevelScene scene = game_test::LevelScene::Build();
    // The panel was first enabled before there was a HUD, so it has to be closed and opened again
    // for its enabling to find the joystick.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(scene.joystick->gameObject()->activeSelf());
    // Closing the panel gives the joystick back; otherwise the player could not move after a
    // selection.
    panel->SetActive(false);
    EXPECT_TRUE(scene.joystick->gameObject()->activeSelf());
}

}  // namespace
