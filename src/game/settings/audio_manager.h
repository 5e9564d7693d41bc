#pragma once
// Sound effects by name: one audio source per configured sound, built when the manager wakes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"

struct Sound {
    std::string name;  // what callers play it by
    std::string clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;  // not applied
    int32_t prirority = 128;
    float pitch = 1;              // not applied
    float pitchVariance = 0.1f;   // not applied
    bool loop = false;
    engine::Ref<engine::AudioSource> source;  // the source built for it

    template <class V> static void Describe(V& v) {
        v.Field("name", &Sound::name);
        v.Field("clip", &Sound::clip);
        v.Field("volume", &Sound::volume, engine::AtLeast(0), engine::AtMost(1));
        v.Field("volumeVariance", &Sound::volumeVariance);
        v.Field("prirority", &Sound::prirority, engine::AtLeast(0), engine::AtMost(256));
        v.Field("pitch", &Sound::pitch);
        v.Field("pitchVariance", &Sound::pitchVariance);
        v.Field("loop", &Sound::loop);
        v.State("source", &Sound::source);
    }
};

class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> instance;

    bool canPlaySound = true;
    std::vector<Sound> sounds;
    std::vector<engine::Ref<engine::GameObject>> soundsObjects;

    void Awake() override;

    // Plays every sound of that name after `delay` seconds, while sound is on.
    void Play(const std::string& name, float delay);
    void Stop(const std::string& name);
    void StopAllAudios();
    void ChangePitch(const std::string& name, float pitchVar);
    void ChangePitchAutomatic(const std::string& name, float pitchVar);
    void ResetPitch(const std::string& name);
    // The sound switch: also mutes or restores the master volume.
    void CheckAudio(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("canPlaySound", &AudioManager::canPlaySound);
        v.Field("sounds", &AudioManager::sounds);
        v.State("soundsObjects", &AudioManager::soundsObjects);
    }

private:
    engine::Routine PlayAfter(engine::Ref<engine::AudioSource> source, float delay);
    template <class F> void ForEachSource(const std::string* name, F&& f);
};
