/*
 * Runs the settings panel's switches and links. A switch handler flips the stored value, hands the
 * result to the live manager if there is one, and calls SetUi, which redraws the toggles from the
 * managers' flags and not from the store. The order matters: a redraw before the manager is
 * updated would show the old state.
 */
#include "game/settings/ui_settings_scripts.h"

#include "game/core/saved_keys.h"
#include "game/settings/audio_manager.h"
#include "game/settings/haptic_manager.h"
#include "platform/net/application.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphic.h"

namespace {

// 1 becomes 0 and anything else 1, read with the key's default.
int32_t Flip(std::string_view key, int32_t fallback) {
    // With nothing stored and a default of 1, the first click reads 1 and saves 0.
    int32_t next = engine::PrefStore::GetInt(key, fallback) == 1 ? 0 : 1;
    engine::PrefStore::SetInt(key, next);
    return next;
}

}  // namespace

void UISettingsScripts::EnableSettingPanel(bool value) {
    // Refreshed before the panel is switched, so it does not appear with outdated toggles.
    SetUi();
    if (settingPanel) settingPanel->SetActive(value);
}

void UISettingsScripts::ShowSwitch(engine::Toggle* toggle, bool featureOn) {
    if (toggle == nullptr) return;
    // Inverted: a feature that is on leaves the toggle off. A redraw is no click, so listeners
    // must not run and flip a switch again.
    toggle->SetIsOnWithoutNotify(!featureOn);
    if (toggle->targetGraphic) toggle->targetGraphic->SetEnabled(featureOn);
}

void UISettingsScripts::SetUi() {
    if (HapticManager::instance) ShowSwitch(hapticButtonToggle.get(), HapticManager::instance->canHaptic);
    if (AudioManager::instance) ShowSwitch(soundButtonToggle.get(), AudioManager::instance->canPlaySound);
}

void UISettingsScripts::HapticOnOff() {
    ClickSound();
    int32_t value = Flip(SavedKeys::kCanHaptic, SavedKeys::kCanHapticDefault);
    if (HapticManager::instance) HapticManager::instance->canHaptic = value == 1;
    SetUi();
}

void UISettingsScripts::SetSoundSetting() {
    int32_t value = Flip(SavedKeys::kCanPlaySound, SavedKeys::kCanPlaySoundDefault);
    // Must come before the click sound, since Play drops requests while canPlaySound is false:
    // switching on gives a tap, switching off gives none.
    if (AudioManager::instance) AudioManager::instance->CheckAudio(value == 1);
    SetUi();
    // Stops a click sound still waiting, so quick presses within the delay end in one tap.
    if (latePlayCor) StopCoroutine(latePlayCor);
    latePlayCor = StartCoroutine(PlaySound_Delay());
}

engine::Routine UISettingsScripts::PlaySound_Delay() {
    co_await engine::WaitForSeconds{kClickDelay};
    ClickSound();
}

void UISettingsScripts::ClickSound() {
    if (AudioManager::instance) AudioManager::instance->Play(kClickSound, 0);
}

void UISettingsScripts::OpenSettingsPopup() {
    if (btn_PS) btn_PS->SetActive(false);
    if (btn_PP) btn_PP->SetActive(true);
    if (btn_TOU) btn_TOU->SetActive(true);
}

void UISettingsScripts::PrivacyPolicyButtonClick() { engine::Application::OpenURL(PrivacyPolicyLink); }

void UISettingsScripts::TermsOfUseButtonClick() { engine::Application::OpenURL(TermsOfUseLink); }
