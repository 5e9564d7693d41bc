#pragma once
// The audio model's clock and its link to the backend. When a frame begins it ages every sounding
// voice by the real time that passed (a voice started during a frame starts ageing in the next);
// at the end of the frame it sends changed volumes and pitches to the backend.
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Get();

    // The backend that plays the voices; null (the default) runs headless. Set it before sounds
    // start: voices already sounding are not handed over. It stays across engine resets.
    void SetBackend(AudioBackend* backend);
    AudioBackend* backend() const { return backend_; }

    float masterVolume() const { return master_; }
    void SetMasterVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);
    // What is heard: the master volume while an enabled listener exists, else 0.
    float outputVolume() const;

    VoiceId NextVoiceId() { return ++lastVoice_; }
    void Track(AudioSource* source);  // a source that has voices
    void Add(AudioListener* listener);
    void Remove(AudioListener* listener);

    void BeginFrame() override;
    void AfterLateUpdate() override;
    void Reset() override;

private:
    AudioSystem() = default;
    void SendOutput();

    AudioBackend* backend_ = nullptr;
    float master_ = 1;
    bool paused_ = false;
    float sentOutput_ = -1;
    VoiceId lastVoice_ = 0;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioSource>> stepping_;  // reused so frames do not allocate
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
