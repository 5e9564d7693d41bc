/*
 * Converts between a PcmClip and the bytes of a WAV file. Writing builds the header and samples in
 * one vector through the Put helpers and hands it to WriteWholeFile in a single call. Reading
 * loads the whole file first, then walks its chunks with the Get helpers until it meets sample
 * data. Both report failure by returning false with a message in `error`.
 */
#include "app/desktop/wav.h"

#include <cstring>
#include <fstream>

#include "platform/core/file_write.h"
#include <iterator>

namespace desktop {

namespace {

// Lowest byte first whatever the machine's byte order: 44100 (0xAC44) goes out as 44 AC 00 00.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint32_t Get32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool WriteWav(const std::string& path, const PcmClip& clip, std::string& error) {
    // The channel test comes first because the remainder would otherwise divide by zero. Five
    // samples in two channels are refused; an empty clip passes and gives a bare header.
    if (clip.channels < 1 || clip.sampleRate < 1 || clip.samples.size() % size_t(clip.channels) != 0) {
        error = "cannot write " + path + ": the clip's channels and samples do not match";
        return false;
    }
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's head, then the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, uint16_t(clip.channels));
    Put32(out, uint32_t(clip.sampleRate));
    Put32(out, uint32_t(clip.sampleRate * clip.channels * 2));
    Put16(out, uint16_t(clip.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : clip.samples) Put16(out, uint16_t(s));

    error = engine::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
    return error.empty();
}

bool ReadWav(const std::string& path, PcmClip& clip, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        uint32_t size = Get32(chunk + 4);
        // The loop condition keeps this subtraction from wrapping. A chunk claiming more bytes
        // than remain ends the walk.
        if (size > bytes.size() - at - 8) break;
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(body) != 1 || Get16(body + 14) != 16) {
                error = path + " is not 16-bit PCM";
                return false;
            }
            clip.channels = Get16(body + 2);
            clip.sampleRate = int(Get32(body + 4));
            haveFormat = clip.channels > 0 && clip.sampleRate > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // Halving drops an odd last byte, so 5 bytes give 2 samples.
            clip.samples.resize(size / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t(Get16(body + 2 * i));
            return true;
        }
        // Chunks start at even offsets: a 5-byte body has a pad byte, so the step is 14.
        at += 8 + size + (size & 1);
    }
    error = path + " has no PCM format and data chunks";
    return false;
}

}  // namespace desktop
