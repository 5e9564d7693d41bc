#pragma once
// What plays the sound. The audio model decides what plays when (sources, delays, clip ends,
// the listener's volume and pause) and tells a backend, one voice at a time; the desktop front end
// implements it on a sound device. With no backend everything still runs, silently.
//
// Every voice the model starts is stopped exactly once: on Stop, when its clip ends, when its
// source is switched off, or when the engine resets.
#include <cstdint>
#include <string>

namespace engine {

using VoiceId = uint64_t;  // unique for the whole run

struct VoicePlay {
    std::string clip;
    float volume = 1;  // the source's volume (and one-shot scale); 0 when muted. The master volume is apart.
    float pitch = 1;
    bool loop = false;
    int32_t priority = 128;  // 0 most important .. 256 least
    float offset = 0;        // seconds into the clip to start at
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(VoiceId voice, const VoicePlay& play) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // The listener's volume times whether an enabled listener exists (0 when none does).
    virtual void SetMasterVolume(float volume) = 0;
    // While paused, voices (also ones started meanwhile) hold their place.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
