/*
 * Keeps two stored switches, where 0 means on, and the buttons that flip and show them. A click
 * flips the stored value and the manager's matching flag, then LoadSettings picks the sprite from
 * the store and has PlayBg pass canPlaySound on to the listener and the music. One manager lives
 * across scene loads, and the buttons reach it through Instance.
 */
#include "game/settings/sound_manager.h"

#include "game/core/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace _Game::Scripts::_Others {

void SoundManager::Awake() {
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        engine::Destroy(gameObject());  // the first one lives on across scene loads
    }
}

void SoundManager::Start() {
    CheckHaptic();
    CheckSound();
}

int32_t SoundManager::GetSoundState() { return engine::PrefStore::GetInt(SavedKeys::kSoundState, 0); }
int32_t SoundManager::GetHapticState() { return engine::PrefStore::GetInt(SavedKeys::kHapticState, 0); }

void SoundManager::SetSoundState() {
    // Flips between 0 and 1: a stored 0 (on) becomes 1, and canPlaySound turns false. This relies
    // on the store holding only those two values.
    int32_t next = 1 - GetSoundState();
    engine::PrefStore::SetInt(SavedKeys::kSoundState, next);
    canPlaySound = next == 0;
}

void SoundManager::SetHapticState() {
    int32_t next = 1 - GetHapticState();
    engine::PrefStore::SetInt(SavedKeys::kHapticState, next);
    canPlayHaptic = next == 0;
}

void SoundManager::PlayBg() {
    // Follows the flag rather than the store, so SetSoundState or CheckSound must have updated
    // canPlaySound first.
    if (_audioListener) _audioListener->SetEnabled(canPlaySound);
    if (bgMusic) bgMusic->SetEnabled(canPlaySound);
}

}  // namespace _Game::Scripts::_Others

using _Game::Scripts::_Others::SoundManager;

void SettingsBtn::OnClick() {
    SoundManager* manager = SoundManager::Instance.get();
    if (manager != nullptr) {
        if (buttonType == ButtonType::Haptic) manager->SetHapticState();
        if (buttonType == ButtonType::Sound) manager->SetSoundState();
    }
    LoadSettings();
}

void SettingsBtn::LoadSettings() {
    // A Web button matches neither case, so it gets activeSprite.
    bool off = (buttonType == ButtonType::Haptic && SoundManager::GetHapticState() != 0) ||
               (buttonType == ButtonType::Sound && SoundManager::GetSoundState() != 0);
    if (btn) btn->sprite = off ? offSprite : activeSprite;
    if (SoundManager::Instance) SoundManager::Instance->PlayBg();
}

void SettingsBtn::ChangeWebSprite(bool active) {
    if (btn) btn->sprite = active ? activeSprite : offSprite;
}
