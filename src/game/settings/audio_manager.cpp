/*
 * Builds a child object with its own audio source for each configured sound, then serves requests
 * by walking those children and comparing names. ForEachSource is the shared path, so sounds with
 * the same name are all affected and an unknown name does nothing. Awake has to run first, because
 * until then there are no sources to find. CheckAudio keeps canPlaySound and the listener volume
 * in step.
 */
#include "game/settings/audio_manager.h"

#include "game/core/saved_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

void AudioManager::Awake() {
    // A later copy in the scene destroys itself, but still builds its sources like the first.
    if (instance && instance.get() != this)
        engine::Destroy(gameObject());
    else
        instance = this;
    // Only a stored 1 counts as on; the default stands in until the player has used the switch.
    CheckAudio(engine::PrefStore::GetInt(SavedKeys::kCanPlaySound, SavedKeys::kCanPlaySoundDefault) == 1);
    for (Sound& sound : sounds) {
        engine::GameObject* holder = engine::GameObject::Create(sound.name, transform());
        auto* source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;  // effects play only when asked
        source->clip = sound.clip;
        source->volume = sound.volume;
        source->loop = sound.loop;
        source->priority = sound.prirority;
        sound.source = source;
        soundsObjects.emplace_back(holder);
    }
}

// A null name selects every holder; holders that are gone or have no source are skipped.
template <class F> void AudioManager::ForEachSource(const std::string* name, F&& f) {
    for (const auto& holder : soundsObjects) {
        if (!holder || (name != nullptr && holder->name() != *name)) continue;
        if (auto* source = holder->GetComponent<engine::AudioSource>()) f(*source);
    }
}

engine::Routine AudioManager::PlayAfter(engine::Ref<engine::AudioSource> source, float delay) {
    co_await engine::WaitForSeconds{delay};
    // The source is held by Ref and tested here because it may be destroyed during the wait.
    if (source) source->Play();
}

void AudioManager::Play(const std::string& name, float delay) {
    if (!canPlaySound) return;
    ForEachSource(&name, [&](engine::AudioSource& source) { StartCoroutine(PlayAfter(&source, delay)); });
}

void AudioManager::Stop(const std::string& name) {
    if (!canPlaySound) return;
    ForEachSource(&name, [](engine::AudioSource& source) { source.Stop(); });
}

void AudioManager::StopAllAudios() {
    ForEachSource(nullptr, [](engine::AudioSource& source) { source.Stop(); });
}

void AudioManager::ChangePitch(const std::string& name, float pitchVar) {
    // Sets the pitch from the base of 1, so 0.2 gives 1.2 however often it is called.
    ForEachSource(&name, [&](engine::AudioSource& source) { source.pitch = 1 + pitchVar; });
}

void AudioManager::ChangePitchAutomatic(const std::string& name, float pitchVar) {
    // Adds to the current pitch: two calls with 0.1 take 1 to 1.2, and the rise lasts until
    // ResetPitch or ChangePitch.
    ForEachSource(&name, [&](engine::AudioSource& source) { source.pitch += pitchVar; });
}

void AudioManager::ResetPitch(const std::string& name) {
    ForEachSource(&name, [](engine::AudioSource& source) { source.pitch = 1; });
}

void AudioManager::CheckAudio(bool value) {
    canPlaySound = value;
    engine::AudioListener::SetVolume(value ? 1.0f : 0.0f);
}
