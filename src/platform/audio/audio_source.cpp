/*
 * Plays sounds as voices: one main voice, started by Play or PlayDelayed, and one-shots that
 * overlap freely. StartVoice creates a voice, Begin hands it to the backend if there is one,
 * AdvanceVoices moves its clock and drops it at the clip's end, and End stops it. Timing runs on
 * the lengths from AudioClips, so voices begin and end the same way without a backend. SyncVoices
 * passes on later changes of volume, mute and pitch.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (AudioSystem::Get(), true);
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': cannot play while switched off");
        return;
    }
    if (clip.empty()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': Play without a clip");
        return;
    }
    // Ending the old main voice first keeps at most one voice that is not a one-shot, which
    // StopMain and time rely on.
    StopMain();
    StartVoice(clip, 1, false, 0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': cannot play while switched off");
        return;
    }
    if (clip.empty()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': PlayDelayed without a clip");
        return;
    }
    StopMain();
    StartVoice(clip, 1, false, std::max(0.0f, seconds));
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': cannot play while switched off");
        return;
    }
    if (oneShotClip.empty()) {
        Log::Warning("AudioSource on '", gameObject()->name(), "': PlayOneShot without a clip");
        return;
    }
    StartVoice(oneShotClip, std::max(0.0f, volumeScale), true, 0);
}

void AudioSource::Stop() {
    // Swapping empties voices_ before the backend is called, so a voice ended here can no longer
    // be found and ended again.
    std::vector<Voice> voices;
    voices.swap(voices_);
    for (const Voice& voice : voices) End(voice);
}

void AudioSource::StopMain() {
    auto main = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; });
    if (main == voices_.end()) return;
    End(*main);
    voices_.erase(main);
}

float AudioSource::time() const {
    for (const Voice& voice : voices_)
        if (!voice.oneShot) return static_cast<float>(voice.position);
    return 0;
}

void AudioSource::StartVoice(std::string voiceClip, float volumeScale, bool oneShot, double delay) {
    Voice voice;
    voice.id = AudioSystem::Get().NextVoiceId();
    voice.length = AudioClips::Length(voiceClip);
    voice.clip = std::move(voiceClip);
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.delay = delay;
    // Marks the frame of birth: AdvanceVoices called with the same frame number skips the voice,
    // so it is not charged for time before it existed.
    voice.frame = Time::frameCount();
    voices_.push_back(std::move(voice));
    if (delay <= 0) Begin(voices_.back());
    AudioSystem::Get().Track(this);
}

float AudioSource::VolumeOf(const Voice& voice) const { return mute ? 0.0f : volume * voice.volumeScale; }

void AudioSource::Begin(Voice& voice) {
    voice.started = true;
    voice.sentVolume = VolumeOf(voice);
    voice.sentPitch = pitch;
    if (AudioBackend* backend = AudioSystem::Get().backend())
        backend->Play(voice.id, {voice.clip, voice.sentVolume, pitch, Loops(voice), priority,
                                 static_cast<float>(voice.position)});
}

void AudioSource::End(const Voice& voice) {
    // A voice still waiting out its delay was never given to the backend, so there is nothing to
    // stop.
    if (!voice.started) return;
    if (AudioBackend* backend = AudioSystem::Get().backend()) backend->Stop(voice.id);
}

bool AudioSource::AdvanceVoices(double seconds, int64_t frame) {
    const double rate = std::max(0.0f, pitch);
    for (Voice& voice : voices_) {
        if (voice.frame == frame) continue;
        if (voice.started) {
            voice.position += seconds * rate;
        } else {
            voice.delay -= seconds;
            if (voice.delay > 0) continue;
            // With 0.1 s of delay left, a step of 0.25 s and pitch 2, the voice begins 0.3 s into
            // the clip.
            voice.position = -voice.delay * rate;  // the part of the step after the delay ran out
            voice.delay = 0;
            Begin(voice);
        }
        // A loop wraps and so never counts as over below: 1.25 s in a 1-second clip becomes 0.25.
        if (Loops(voice)) voice.position = std::fmod(voice.position, static_cast<double>(voice.length));
    }
    std::vector<Voice> ended;
    std::erase_if(voices_, [&](const Voice& v) {
        const bool over = v.started && !Loops(v) && v.position >= v.length;
        if (over) ended.push_back(v);
        return over;
    });
    for (const Voice& voice : ended) End(voice);
    return !voices_.empty();
}

void AudioSource::SyncVoices(AudioBackend& backend) {
    for (Voice& voice : voices_) {
        if (!voice.started) continue;
        const float v = VolumeOf(voice);
        // Sent only when it differs from what the backend last got; the assignment inside the
        // argument records the new value.
        if (v != voice.sentVolume) backend.SetVolume(voice.id, voice.sentVolume = v);
        if (pitch != voice.sentPitch) backend.SetPitch(voice.id, voice.sentPitch = pitch);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
