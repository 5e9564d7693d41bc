// The settings panel and the rate-us prompt: the switches' saved meaning and their effect on the
// audio and haptics managers, the toggles' look, the links going out only as http/https, and the
// prompt's timing.
#include <chrono>

#include "game/core/saved_keys.h"
#include "game/settings/audio_manager.h"
#include "game/settings/haptic_manager.h"
#include "game/settings/sound_manager.h"
#include "game/settings/ui_rate_us.h"
#include "game/settings/ui_settings_scripts.h"
#include "game_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/net/application.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// Presses the settings and rate-us controls by direct calls and reads back the stored values, the
// managers' flags and the look of the buttons. Two separate paths are covered: UISettingsScripts
// with AudioManager and HapticManager, where a stored 1 means on, and SettingsBtn with
// SoundManager, whose own keys store 0 for on. Links end up in the opened list through a replaced
// URL handler, so no browser starts. Panel() must run before a test uses audio, haptics or Tap().
class SettingsPanelTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The handler stands in for the platform's way of opening links and returns true to report
        // success. It captures this, so it must not outlive the test object.
        engine::Application::SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Removes the handler while the fixture still exists; left in place, it would write into a
        // destroyed opened list on the next link.
        engine::Application::SetUrlHandler(nullptr);
        GameTest::TearDown();
    }
    // The image sits on the toggle's own object and is its targetGraphic, so a test can see the
    // graphic being switched off when the toggle turns on.
    engine::Toggle* MakeToggle(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* toggle = go->AddComponent<engine::Toggle>();
        toggle->targetGraphic = go->AddComponent<engine::Image>();
        return toggle;
    }
    // Builds the managers first and the panel second, each filled in while inactive and switched
    // on afterwards, so their waking code finds the fields set. The frame lets them start before
    // the panel is opened.
    UISettingsScripts* Panel() {
        GameObject* managers = Inactive("Game");
        audio = managers->AddComponent<AudioManager>();
        // A single sound, so the front entry of soundsObjects is the click that Tap() looks at.
        audio->sounds = {Sound{"tap", "tap"}};
        haptics = managers->AddComponent<HapticManager>();
        managers->SetActive(true);
        GameObject* go = Inactive("Settings");
        auto* panel = go->AddComponent<UISettingsScripts>();
        panel->settingPanel = GameObject::Create("Panel", go->transform());
        panel->soundButtonToggle = MakeToggle("Sound");
        panel->hapticButtonToggle = MakeToggle("Haptic");
        go->SetActive(true);
        Frame();
        panel->EnableSettingPanel(true);  // the player opens it
        return panel;
    }
    // Valid only after Panel(), which sets audio and lets the manager create its sound objects.
    engine::AudioSource* Tap() const { return audio->soundsObjects.front()->GetComponent<engine::AudioSource>(); }

    AudioManager* audio = nullptr;
    HapticManager* haptics = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SettingsPanelTest, AFreshInstallHasBothOnAndTheTogglesShowNotMuted) {
    UISettingsScripts* panel = Panel();
    EXPECT_TRUE(audio->canPlaySound);
    EXPECT_TRUE(haptics->canHaptic);
    for (engine::Toggle* t : {panel->soundButtonToggle.get(), panel->hapticButtonToggle.get()}) {
        EXPECT_FALSE(t->isOn()) << "a toggle that is on means muted";
        EXPECT_TRUE(t->targetGraphic->enabled());
    }
}

TEST_F(SettingsPanelTest, TheSwitchesSaveTheirMeaningAndReachTheManagers) {
    UISettingsScripts* panel = Panel();
    // Nothing is stored yet and sound counts as on, so the first press turns it off.
    panel->SetSoundSetting();
    // The fallback of 1 is the opposite of the expected value, so this also fails if the press
    // stored nothing.
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kCanPlaySound, 1), 0);
    EXPECT_FALSE(audio->canPlaySound);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0) << "silence at once";
    EXPECT_TRUE(panel->soundButtonToggle->isOn());
    EXPECT_FALSE(panel->soundButtonToggle->targetGraphic->enabled());
    // Long enough for the click's delay to pass, as the second press below shows, so a click that
    // was going to play would be playing by now.
    Seconds(0.05f);
    EXPECT_FALSE(Tap()->isPlaying()) << "the delayed click plays into silence";

    panel->SetSoundSetting();
    // The first press left 0 in the store, so reading 1 here shows that the second press changed
    // the stored value and not that the fallback was used.
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kCanPlaySound, 1), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(Tap()->isPlaying()) << "the click waits a moment";
    Seconds(0.05f);
    EXPECT_TRUE(Tap()->isPlaying()) << "heard right after sound is turned on";

    panel->HapticOnOff();
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kCanHaptic, 1), 0);
    EXPECT_FALSE(haptics->canHaptic);
    EXPECT_TRUE(panel->hapticButtonToggle->isOn());
    panel->HapticOnOff();
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kCanHaptic, 1), 1);
    EXPECT_TRUE(haptics->canHaptic);
}

TEST_F(SettingsPanelTest, TheOlderPathKeepsItsOwnSwitchesAndOneManagerAcrossScenes) {
    using _Game::Scripts::_Others::SoundManager;
    GameObject* go = Inactive("SoundManager");
    auto* manager = go->AddComponent<SoundManager>();
    manager->_audioListener = go->AddComponent<engine::AudioListener>();
    manager->bgMusic = go->AddComponent<engine::AudioSource>();
    GameObject* soundGo = Inactive("SoundButton");
    // The button type is left at its default, which makes this the sound button; only the haptic
    // one sets it.
    auto* sound = soundGo->AddComponent<SettingsBtn>();
    sound->btn = soundGo->AddComponent<engine::Image>();
    sound->activeSprite = "sound-on";
    sound->offSprite = "sound-off";
    GameObject* hapticGo = Inactive("HapticButton");
    auto* haptic = hapticGo->AddComponent<SettingsBtn>();
    haptic->buttonType = SettingsBtn::ButtonType::Haptic;
    haptic->btn = hapticGo->AddComponent<engine::Image>();
    haptic->activeSprite = "haptic-on";
    haptic->offSprite = "haptic-off";
    go->SetActive(true);
    soundGo->SetActive(true);
    hapticGo->SetActive(true);
    Frame();
    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_TRUE(manager->canPlayHaptic);
    EXPECT_EQ(sound->btn->sprite, "sound-on");

    struct Step {
        SettingsBtn* button;
        int soundState, hapticState;
        const char* soundSprite;
        const char* hapticSprite;
    };
    // Each row holds the full state after its click, and the clicks add up from 0, 0: sound gives
    // 1, 0, then haptic gives 1, 1, then sound again gives 0, 1. Each click must change its own
    // value and leave the other alone, so the rows cannot be reordered.
    const Step steps[] = {{sound, 1, 0, "sound-off", "haptic-on"},
                          {haptic, 1, 1, "sound-off", "haptic-off"},
                          {sound, 0, 1, "sound-on", "haptic-off"}};
    for (const Step& s : steps) {
        s.button->OnClick();
        hapticGo->SetActive(false);  // a button shows the stored state whenever it is enabled
        hapticGo->SetActive(true);
        EXPECT_EQ(PrefStore::GetInt(SavedKeys::kSoundState, 0), s.soundState);
        EXPECT_EQ(PrefStore::GetInt(SavedKeys::kHapticState, 0), s.hapticState);
        EXPECT_EQ(manager->canPlaySound, s.soundState == 0);
        EXPECT_EQ(manager->canPlayHaptic, s.hapticState == 0);
        EXPECT_EQ(manager->_audioListener->enabled(), s.soundState == 0) << "the listener follows the sound switch";
        EXPECT_EQ(sound->btn->sprite, s.soundSprite);
        EXPECT_EQ(haptic->btn->sprite, s.hapticSprite);
    }

    // A Ref turns false once its object is destroyed, which the last check depends on; a raw
    // pointer would be left dangling.
    engine::Ref<GameObject> copy = GameObject::Create("SoundManager2");
    copy->AddComponent<SoundManager>();
    // The copy gives way during this frame, so both checks have to come after it.
    Frame();
    EXPECT_EQ(SoundManager::Instance.get(), manager) << "the first one stays";
    EXPECT_FALSE(copy) << "a later copy is destroyed";
}

TEST_F(SettingsPanelTest, TheLinksOpenOnlyWebAddresses) {
    UISettingsScripts* panel = Panel();
    struct Case {
        const char* link;
        bool opens;
    };
    // The right scheme alone is not enough: the https link with a semicolon and spaces is refused
    // too.
    const Case cases[] = {
        {"https://farmstead.example/privacy", true}, {"http://farmstead.example/terms", true},
        {"file:///etc/passwd", false},               {"javascript:alert(1)", false},
        {"https://x.example/a; rm -rf ~", false},    {"", false},
    };
    for (const Case& c : cases) {
        // The handler only appends, so without this the count would include links from earlier
        // cases.
        opened.clear();
        panel->PrivacyPolicyLink = c.link;
        panel->TermsOfUseLink = c.link;
        panel->PrivacyPolicyButtonClick();
        panel->TermsOfUseButtonClick();
        // The same link goes to both buttons, so one that is allowed arrives twice and a refused
        // one not at all.
        EXPECT_EQ(opened.size(), c.opens ? 2u : 0u) << c.link;
    }
}

TEST_F(SettingsPanelTest, RateUsAsksAfterItsMinutesAgainAfterNoAndNeverAfterYes) {
    using namespace std::chrono;
    engine::WallClock::TimePoint start{};
    engine::WallClock::Parse("2026-12-25T10:00:00", start);
    // A fixed start keeps the result independent of the machine's clock.
    engine::WallClock::Set(start);
    GameObject* go = GameObject::Create("RateUs");
    auto* rate = go->AddComponent<UIRateUs>();
    rate->rateUsPanel = GameObject::Create("Panel", go->transform());
    // The panel starts closed, so finding it open later can only come from the prompt.
    rate->rateUsPanel->SetActive(false);
    rate->storeAppDetailsUrl = "https://play.google.com/store/apps/details?id=";
    rate->appIdentifier = "com.farmstead.game";
    // 4 * 60 + 58 is 298 seconds, just short of five minutes; the 3 added below make 301, just
    // past it.
    Seconds(4 * 60 + 58);
    EXPECT_FALSE(rate->rateUsPanel->activeSelf());
    Seconds(3);
    ASSERT_TRUE(rate->rateUsPanel->activeSelf()) << "about five minutes in";

    rate->OnRejectRateus();
    EXPECT_FALSE(rate->rateUsPanel->activeSelf());
    // The wait is counted from the refusal: 290 seconds after it the panel is still closed, and 12
    // more make 302.
    Seconds(4 * 60 + 50);
    EXPECT_FALSE(rate->rateUsPanel->activeSelf());
    Seconds(12);
    ASSERT_TRUE(rate->rateUsPanel->activeSelf()) << "five minutes after no";

    rate->OnYesRateus();
    EXPECT_EQ(PrefStore::GetInt(SavedKeys::kRateUsDemo, 0), 1);
    // The store link is storeAppDetailsUrl with appIdentifier added at the end. Comparing the
    // whole list also shows that it was opened exactly once and that the earlier refusal opened
    // nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.farmstead.game"}));
    // Neither asking for the prompt directly nor refusing it may start the wait again once yes is
    // stored. Eleven minutes covers two full five-minute waits.
    rate->EnableRateUs();
    rate->OnRejectRateus();
    Seconds(11 * 60);
    EXPECT_FALSE(rate->rateUsPanel->activeSelf()) << "never again after yes";
}

}  // namespace
