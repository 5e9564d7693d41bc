#pragma once
// A sound emitter on a scene object. Play starts its clip (restarting it if it was playing);
// PlayOneShot lays another clip over it; PlayDelayed starts the clip after a wait. The source is
// playing while any of these is pending or sounding: a clip that does not loop ends once its
// length (AudioClips) divided by the pitch has passed. Sound runs on real time, so the game's
// time scale does not slow it; the listener's pause holds it.
//
// Switching the source (or its object) off stops it; switching it on plays the clip again when
// `playOnAwake` is set. Changes of volume, pitch and mute reach the backend at the end of the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"

namespace engine {

class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; 0 or below holds the clip where it is
    bool loop = false;
    int32_t priority = 128;  // 0 most important .. 256 least
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();

    bool isPlaying() const { return !voices_.empty(); }
    // Seconds into the main clip (0 while it waits for its delay or does not play).
    float time() const;

    // Real seconds pass for the voices (the audio system calls this when a frame begins); false
    // once none is left.
    bool AdvanceVoices(double seconds, int64_t frame);
    // Sends changed volume and pitch to the backend.
    void SyncVoices(AudioBackend& backend);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("clip", &AudioSource::clip);
        v.Field("volume", &AudioSource::volume, AtLeast(0), AtMost(1));
        v.Field("pitch", &AudioSource::pitch);
        v.Field("loop", &AudioSource::loop);
        v.Field("priority", &AudioSource::priority, AtLeast(0), AtMost(256));
        v.Field("playOnAwake", &AudioSource::playOnAwake);
        v.Field("mute", &AudioSource::mute);
    }

private:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float length = 0;       // seconds of clip
        float volumeScale = 1;  // one-shots
        bool oneShot = false;
        double delay = 0;       // real seconds until it starts
        double position = 0;    // seconds into the clip
        bool started = false;   // handed to the backend (or would have been, headless)
        int64_t frame = 0;      // when it was made: it does not age in that frame
        float sentVolume = -1;
        float sentPitch = -1;
    };

    void StartVoice(std::string voiceClip, float volumeScale, bool oneShot, double delay);
    void Begin(Voice& voice);
    void End(const Voice& voice);
    float VolumeOf(const Voice& voice) const;
    bool Loops(const Voice& voice) const { return !voice.oneShot && loop; }
    void StopMain();

    std::vector<Voice> voices_;  // the main clip (at most one, not a one-shot) and the one-shots
};

}  // namespace engine
