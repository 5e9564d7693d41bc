#pragma once
// The settings panel: the sound and vibration switches (a toggle that is on means the feature is
// muted; saved as "canPlaySound" and "canHaptic", 1 = on) and the privacy-policy and terms-of-use
// links, opened in the browser through the engine (http and https only).
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class UISettingsScripts : public engine::Component {
public:
    static constexpr const char* kClickSound = "tap";
    static constexpr float kClickDelay = 0.01f;

    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::Toggle> hapticButtonToggle;
    engine::Ref<engine::Toggle> soundButtonToggle;
    engine::Ref<engine::GameObject> btn_PS;   // privacy settings
    engine::Ref<engine::GameObject> btn_PP;   // privacy policy
    engine::Ref<engine::GameObject> btn_TOU;  // terms of use
    engine::RoutineHandle latePlayCor;
    std::string PrivacyPolicyLink;
    std::string TermsOfUseLink;

    void OnEnable() override { SetUi(); }

    void EnableSettingPanel(bool value);
    void SetUi();
    void HapticOnOff();
    void SetSoundSetting();
    void ClickSound();
    void OpenSettingsPopup();
    void PrivacyPolicyButtonClick();
    void TermsOfUseButtonClick();
    bool ShouldShowPrivacySettings() const { return false; }
    void PrivacySettingsButtonClick() {}
    void ShowRateUsPopupAfterLevelCompleted() {}
    void ShowRateUsPopupOnButtonClick() {}

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("settingPanel", &UISettingsScripts::settingPanel);
        v.Field("hapticButtonToggle", &UISettingsScripts::hapticButtonToggle);
        v.Field("soundButtonToggle", &UISettingsScripts::soundButtonToggle);
        v.Field("btn_PS", &UISettingsScripts::btn_PS);
        v.Field("btn_PP", &UISettingsScripts::btn_PP);
        v.Field("btn_TOU", &UISettingsScripts::btn_TOU);
        v.Field("PrivacyPolicyLink", &UISettingsScripts::PrivacyPolicyLink);
        v.Field("TermsOfUseLink", &UISettingsScripts::TermsOfUseLink);
    }

private:
    engine::Routine PlaySound_Delay();
    // The toggle shows the feature muted (on) or not, without calling its listeners; its image
    // shows only while the feature is on.
    static void ShowSwitch(engine::Toggle* toggle, bool featureOn);
};
