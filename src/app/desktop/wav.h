#pragma once
// 16-bit PCM WAV files: the sound tool writes them at build time, the audio backend reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct PcmClip {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when channels > 1

    float seconds() const { return samples.empty() ? 0.0f : float(samples.size()) / float(channels) / float(sampleRate); }
};

bool WriteWav(const std::string& path, const PcmClip& clip, std::string& error);
// Reads the canonical RIFF/WAVE layout with a 16-bit PCM "fmt " chunk; other chunks are skipped.
bool ReadWav(const std::string& path, PcmClip& clip, std::string& error);

}  // namespace desktop
