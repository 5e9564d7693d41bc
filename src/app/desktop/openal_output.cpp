/*
 * Plays the audio model's voices through OpenAL. The constructor opens the device, turns WAV files
 * into buffers keyed by file stem and then registers the object as the audio backend; from there
 * Play pairs a voice id with a source and a buffer, and the other calls find the source by that
 * id. Sources move between voices_ and freeSources_ and are reused rather than deleted until the
 * destructor runs. A null context_ means there is no device: Play then enters no voices, so the
 * calls that look up a voice find nothing to do.
 */
#include "app/desktop/openal_output.h"

#include <AL/al.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/desktop/wav.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"

namespace desktop {

namespace {
// More voices than a farm ever sounds at once, fewer than any OpenAL device offers.
constexpr size_t kMaxSources = 64;

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own errors (eight lines without a sound card) before the one line of
// ours. It is loaded now, as OpenAL will load it, and told to keep quiet; looked up at run time, so
// the build needs no ALSA headers and a system without ALSA loses nothing.
// A browser has no ALSA, nor a dlopen to look for it with.
void SilenceAlsa() {
#ifndef __EMSCRIPTEN__
    // Static, so the library is looked up once, and the handle is kept open: closing it could
    // unload ALSA and lose the handler before OpenAL uses it.
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
#endif
}
}  // namespace

// The order matters: buffers can be made only once a context is current, and the backend is
// registered last, when the clips can already be found.
OpenAlOutput::OpenAlOutput(const std::string& soundsDirectory, const std::string& device) {
    OpenDevice(device);
    LoadClips(soundsDirectory);
    engine::AudioSystem::Get().SetBackend(this);
}

// Unregisters first, and only if no other backend has taken its place. Release moves the sounding
// sources into freeSources_, so one call then deletes them all; it also detaches their buffers,
// which OpenAL refuses to delete while a source uses them. The context is made non-current before
// it is destroyed.
OpenAlOutput::~OpenAlOutput() {
    if (engine::AudioSystem::Get().backend() == this) engine::AudioSystem::Get().SetBackend(nullptr);
    if (context_ == nullptr) return;
    for (auto& [id, voice] : voices_) Release(voice.source);
    voices_.clear();
    alDeleteSources(ALsizei(freeSources_.size()), freeSources_.data());
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// On failure both pointers end up null, which is what available() and the guards elsewhere test.
// The last argument of setenv is 0, so a log level the user has already set stays in force.
bool OpenAlOutput::OpenDevice(const std::string& name) {
    // OpenAL's own chatter about missing devices would drown the one line below.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    SilenceAlsa();
    device_ = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (device_ == nullptr) {
        engine::Log::Warning("sound: no audio device", name.empty() ? "" : " '" + name + "'", "; the game plays silently");
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || !alcMakeContextCurrent(context_)) {
        engine::Log::Warning("sound: the audio device would not start; the game plays silently");
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    return true;
}

// Clip lengths and names are recorded before the context is looked at, so the model can time
// sounds on a machine without a device. Sorting makes the order of clips() independent of how the
// file system lists the directory.
void OpenAlOutput::LoadClips(const std::string& directory) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A directory that cannot be opened sets ec and gives an end iterator, so the body does not
    // run and the warning below tells why.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    if (ec) engine::Log::Warning("sound: no clips in ", directory, " (", ec.message(), ")");
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        PcmClip clip;
        std::string error;
        if (!ReadWav(file.string(), clip, error) || clip.samples.empty()) {
            engine::Log::Warning("sound: ", error.empty() ? file.string() + " is empty" : error);
            continue;
        }
        std::string name = file.stem().string();
        engine::AudioClips::SetLength(name, clip.seconds());
        clipNames_.push_back(name);
        if (context_ == nullptr) continue;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the clip may go out of scope at the end of the pass.
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            engine::Log::Warning("sound: the device refused ", file.string());
            alDeleteBuffers(1, &buffer);
            continue;
        }
        buffers_[name] = buffer;
    }
}

// A higher number means less important. With all sources busy at priorities 0, 128 and 200, a
// request at 128 takes the source of the 200 voice, while a request at 200 gets 0, since an equal
// priority does not displace.
unsigned OpenAlOutput::TakeSource(int priority) {
    if (!freeSources_.empty()) {
        unsigned source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    // No source is free here, so the number of voices is also the number of sources made so far.
    // If the device refuses another one, the search below for a weaker voice still runs.
    if (voices_.size() < kMaxSources) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) return source;
    }
    // Full: the least important voice gives way to a more important one.
    auto weakest = std::max_element(voices_.begin(), voices_.end(),
                                    [](const auto& a, const auto& b) { return a.second.priority < b.second.priority; });
    if (weakest == voices_.end() || weakest->second.priority <= priority) return 0;
    // The source skips the free list because the caller uses it at once. Its old voice id is
    // forgotten, so later calls with that id do nothing.
    unsigned source = weakest->second.source;
    alSourceStop(source);
    voices_.erase(weakest);
    return source;
}

// Stopping comes first: OpenAL does not let the buffer of a playing source be changed.
void OpenAlOutput::Release(unsigned source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
}

// Two independent reasons keep a voice from sounding, the global pause and its own hold; the
// source starts only when neither applies.
void OpenAlOutput::Resume(const Voice& voice) {
    if (!paused_ && !voice.held) alSourcePlay(voice.source);
}

void OpenAlOutput::Play(engine::VoiceId id, const engine::VoicePlay& play) {
    if (context_ == nullptr) return;
    auto buffer = buffers_.find(play.clip);
    if (buffer == buffers_.end()) {
        if (std::find(missingWarned_.begin(), missingWarned_.end(), play.clip) == missingWarned_.end()) {
            missingWarned_.push_back(play.clip);
            engine::Log::Warning("sound: no clip named '", play.clip, "'");
        }
        return;
    }
    // A restarted voice gives its old source back before asking for one, so it can get the same
    // source again and one id never holds two.
    Stop(id);
    unsigned source = TakeSource(play.priority);
    if (source == 0) return;
    alSourcei(source, AL_BUFFER, ALint(buffer->second));
    alSourcei(source, AL_LOOPING, play.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::max(0.0f, play.volume));
    // OpenAL accepts only pitches above 0. A voice started at 0 or below gets a stand-by pitch of
    // 1 and is marked held, so it waits unplayed until SetPitch gives it a positive one.
    alSourcef(source, AL_PITCH, play.pitch > 0 ? play.pitch : 1.0f);
    // The sound is not placed in space: the listener hears every source as it is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, play.offset));
    Voice voice{source, play.priority, play.pitch <= 0};
    voices_[id] = voice;
    Resume(voice);
}

void OpenAlOutput::Stop(engine::VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Release(it->second.source);
    voices_.erase(it);
}

void OpenAlOutput::SetVolume(engine::VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it != voices_.end()) alSourcef(it->second.source, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlOutput::SetPitch(engine::VoiceId id, float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& voice = it->second;
    if (pitch <= 0) {
        voice.held = true;
        alSourcePause(voice.source);
        return;
    }
    alSourcef(voice.source, AL_PITCH, pitch);
    // Resume is called only on leaving the hold: alSourcePlay on a source that is already playing
    // starts it again from the beginning, so an ordinary pitch change must not reach it.
    if (voice.held) {
        voice.held = false;
        Resume(voice);
    }
}

void OpenAlOutput::SetMasterVolume(float volume) {
    if (context_ != nullptr) alListenerf(AL_GAIN, std::max(0.0f, volume));
}

void OpenAlOutput::SetPaused(bool paused) {
    // Without this return a repeated SetPaused(false) would call alSourcePlay on sounding voices
    // and rewind them.
    if (paused_ == paused) return;
    paused_ = paused;
    for (auto& [id, voice] : voices_) {
        if (paused)
            alSourcePause(voice.source);
        else
            Resume(voice);
    }
}

// Asks the device, since an entry in voices_ stays there after its sound has run out and while it
// is paused or held.
bool OpenAlOutput::IsVoicePlaying(engine::VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlOutput::VoiceGain(engine::VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return -1;
    float gain = 0;
    alGetSourcef(it->second.source, AL_GAIN, &gain);
    return gain;
}

float OpenAlOutput::ListenerGain() const {
    if (context_ == nullptr) return 0;
    float gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

}  // namespace desktop
