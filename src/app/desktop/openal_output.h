#pragma once
// The sound device behind the audio model: one OpenAL source per sounding voice, the clips loaded
// from the build's WAV files. While it exists it is the audio system's backend. With no audio
// device it says so in one log line and stays silent; the game runs on unchanged either way.
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "platform/audio/audio_backend.h"

namespace desktop {

class OpenAlOutput final : public engine::AudioBackend {
public:
    // Loads every WAV file of `soundsDirectory` (their lengths go to the audio model's clip table
    // whether or not a device opens). `device` names an output device; empty: the default one.
    explicit OpenAlOutput(const std::string& soundsDirectory, const std::string& device = {});
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool available() const { return context_ != nullptr; }
    const std::vector<std::string>& clips() const { return clipNames_; }
    // What the device is doing, for tests and diagnostics.
    size_t soundingVoices() const { return voices_.size(); }
    bool IsVoicePlaying(engine::VoiceId voice) const;
    float VoiceGain(engine::VoiceId voice) const;  // -1 for an unknown voice
    float ListenerGain() const;

    void Play(engine::VoiceId voice, const engine::VoicePlay& play) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void SetPitch(engine::VoiceId voice, float pitch) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

private:
    struct Voice {
        unsigned source = 0;
        int priority = 128;
        bool held = false;  // pitch 0 or below: holds its place
    };
    bool OpenDevice(const std::string& device);
    void LoadClips(const std::string& directory);
    // A free source, or the least important voice's when the device has none left and it matters
    // less than `priority`. 0 when there is none to be had.
    unsigned TakeSource(int priority);
    void Release(unsigned source);
    void Resume(const Voice& voice);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::string, unsigned> buffers_;
    std::vector<std::string> clipNames_;
    std::vector<std::string> missingWarned_;
    std::unordered_map<engine::VoiceId, Voice> voices_;
    std::vector<unsigned> freeSources_;
    bool paused_ = false;
};

}  // namespace desktop
