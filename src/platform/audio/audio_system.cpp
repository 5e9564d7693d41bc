/*
 * Sources enter through Track, are walked once when a frame begins and once after LateUpdate, and
 * leave the list at a frame start that finds them with nothing to play. The output level takes a
 * second path: changes to the master volume, the listener list or the backend end in SendOutput,
 * which forwards a value only if it differs from the last one sent. Without a backend, ageing and
 * pause state still work and only the sending is skipped.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/time.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    static AudioSystem* system = [] {
        static AudioSystem instance;
        Engine::Get().AddSystem(&instance, kAudioSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (AudioSystem::Get(), true);
}  // namespace

void AudioSystem::SetBackend(AudioBackend* backend) {
    backend_ = backend;
    // Outputs lie in 0..1, so -1 matches none of them and the new backend gets the current level
    // even if the previous one had already been sent it.
    sentOutput_ = -1;
    if (backend_ == nullptr) return;
    backend_->SetPaused(paused_);
    SendOutput();
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = Mathf::Clamp01(volume);
    SendOutput();
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (backend_ != nullptr) backend_->SetPaused(paused_);
}

// Listeners are not summed: with a master volume of 0.8, one enabled listener or three give 0.8.
float AudioSystem::outputVolume() const {
    for (const Ref<AudioListener>& ref : listeners_)
        if (ref && ref->isActiveAndEnabled()) return master_;
    return 0;
}

void AudioSystem::SendOutput() {
    const float output = outputVolume();
    if (backend_ == nullptr || output == sentOutput_) return;
    sentOutput_ = output;
    backend_->SetMasterVolume(output);
}

void AudioSystem::Track(AudioSource* source) {
    for (const Ref<AudioSource>& ref : sources_)
        if (ref.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Add(AudioListener* listener) {
    Remove(listener);
    listeners_.emplace_back(listener);
    SendOutput();
}

void AudioSystem::Remove(AudioListener* listener) {
    std::erase_if(listeners_, [listener](const Ref<AudioListener>& r) { return r.get() == listener || !r; });
    SendOutput();
}

void AudioSystem::BeginFrame() {
    if (paused_) return;
    const double dt = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    // Walks a copy, because a Track call made during the walk could grow sources_ and invalidate
    // the iteration.
    stepping_.assign(sources_.begin(), sources_.end());
    for (const Ref<AudioSource>& ref : stepping_)
        if (AudioSource* source = ref.get()) source->AdvanceVoices(dt, frame);
    stepping_.clear();
    // A source dropped here has to pass through Track again before its next voices are aged or
    // synced.
    std::erase_if(sources_, [](const Ref<AudioSource>& ref) { return !ref || !ref->isPlaying(); });
}

void AudioSystem::AfterLateUpdate() {
    if (backend_ == nullptr) return;
    for (const Ref<AudioSource>& ref : sources_)
        if (AudioSource* source = ref.get()) source->SyncVoices(*backend_);
}

void AudioSystem::Reset() {
    // The sources stop their voices as they are destroyed with the scene, right after this.
    sources_.clear();
    stepping_.clear();
    listeners_.clear();
    master_ = 1;
    SetPaused(false);
    // With the listener list empty the output is 0, although master_ is back at 1. backend_ and
    // lastVoice_ are kept, so voice ids go on rising after a reset.
    SendOutput();
}

}  // namespace engine
