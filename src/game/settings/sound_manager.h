#pragma once
// The older settings path: a sound manager that survives scene loads, with its own stored
// switches ("SoundState", "HapticState": 0 = on, 1 = off), driven by toggle buttons (SettingsBtn),
// which switches the scene's audio listener and background music on and off.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace _Game::Scripts::_Others {

struct Sounds {
    std::string clipName;
    std::string clip;  // no operation reads them

    template <class V> static void Describe(V& v) {
        v.Field("clipName", &Sounds::clipName);
        v.Field("clip", &Sounds::clip);
    }
};

class SoundManager : public engine::Component {
public:
    static inline engine::Ref<SoundManager> Instance;

    std::vector<Sounds> sounds;
    bool canPlaySound = true;
    bool canPlayHaptic = true;
    engine::Ref<engine::AudioListener> _audioListener;
    engine::Ref<engine::AudioSource> bgMusic;
    float hapticTime = 0;

    void Awake() override;
    void Start() override;

    static int32_t GetSoundState();
    static int32_t GetHapticState();
    void SetSoundState();
    void SetHapticState();
    void CheckSound() { canPlaySound = GetSoundState() == 0; }
    void CheckHaptic() { canPlayHaptic = GetHapticState() == 0; }
    void PlayBg();
    void PlaySFXSound(const std::string&, float) {}
    void PlayHaptic() {
        if (hapticTime >= 1) hapticTime = 0;
    }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("sounds", &SoundManager::sounds);
        v.State("canPlaySound", &SoundManager::canPlaySound);
        v.State("canPlayHaptic", &SoundManager::canPlayHaptic);
        v.Field("_audioListener", &SoundManager::_audioListener);
        v.Field("bgMusic", &SoundManager::bgMusic);
        v.State("hapticTime", &SoundManager::hapticTime);
    }
};

}  // namespace _Game::Scripts::_Others

// A toggle button of the older path: sound, haptics, or a web-consent button without effect.
class SettingsBtn : public engine::Component {
public:
    enum class ButtonType : int32_t { Sound = 0, Haptic = 1, Web = 2 };

    engine::Ref<engine::Image> btn;
    std::string activeSprite;
    std::string offSprite;
    bool webActive = false;
    ButtonType buttonType = ButtonType::Sound;

    void OnEnable() override { LoadSettings(); }
    void OnClick();
    void LoadSettings();
    void ChangeWebSprite(bool active);
    void OnClickWebConsent() {}

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("btn", &SettingsBtn::btn);
        v.Field("activeSprite", &SettingsBtn::activeSprite);
        v.Field("offSprite", &SettingsBtn::offSprite);
        v.Field("webActive", &SettingsBtn::webActive);
        v.Field("buttonType", &SettingsBtn::buttonType);
    }
};

namespace engine {
template <> struct EnumNames<SettingsBtn::ButtonType> {
    using T = SettingsBtn::ButtonType;
    static constexpr EnumName<T> values[] = {{"Sound", T::Sound}, {"Haptic", T::Haptic}, {"Web", T::Web}};
};
}  // namespace engine
