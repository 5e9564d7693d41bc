// Writes the game's sound effects as short synthesized WAV clips, so no binary sound files are
// kept in the repository: `make_sounds OUT_DIR` writes OUT_DIR/<name>.wav for every effect.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/wav.h"

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;

// A mono buffer of float samples that effects are mixed into.
struct Buffer {
    std::vector<float> samples;
    explicit Buffer(float seconds) : samples(size_t(seconds * kRate), 0.0f) {}

    // Adds `voice(t)` (t in seconds from `start`) for `length` seconds.
    void Mix(float start, float length, const std::function<float(float)>& voice) {
        size_t first = size_t(start * kRate), count = size_t(length * kRate);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) samples[first + i] += voice(float(i) / kRate);
    }

    desktop::PcmClip ToPcm(float peak = 0.8f) const {
        float loudest = 1e-6f;
        for (float s : samples) loudest = std::fmax(loudest, std::fabs(s));
        desktop::PcmClip clip;
        clip.sampleRate = kRate;
        clip.channels = 1;
        for (float s : samples) clip.samples.push_back(int16_t(std::lround(s / loudest * peak * 32767.0f)));
        return clip;
    }
};

// Deterministic white noise in -1..1, so every build writes identical files.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

float Sine(float hz, float t) { return std::sin(kTwoPi * hz * t); }
float Decay(float t, float perSecond) { return std::exp(-perSecond * t); }
// A few milliseconds of fade-in so no clip starts with a click.
float Attack(float t, float seconds = 0.004f) { return t < seconds ? t / seconds : 1.0f; }

// A bundle landing on the stack: a short rising pop.
Buffer Stack() {
    Buffer b(0.09f);
    float phase = 0;
    b.Mix(0, 0.09f, [&](float t) {
        phase += kTwoPi * (500.0f + 9000.0f * t) / kRate;
        return std::sin(phase) * Attack(t) * Decay(t, 45);
    });
    return b;
}

// A boost starts: a bright upward sweep with a shimmer on top.
Buffer GivePower() {
    Buffer b(0.6f);
    float phase = 0;
    b.Mix(0, 0.6f, [&](float t) {
        float hz = 300.0f * std::pow(4.0f, t / 0.6f);
        phase += kTwoPi * hz / kRate;
        float envelope = Attack(t, 0.05f) * (1.0f - t / 0.6f);
        return (std::sin(phase) + 0.35f * std::sin(3 * phase) * Sine(12, t)) * envelope;
    });
    return b;
}

// A reward: a rising major arpeggio that rings out on the octave.
Buffer Win() {
    Buffer b(0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        float start = 0.1f * float(i), length = 0.9f - start, hz = notes[i];
        b.Mix(start, length, [hz](float t) {
            return (Sine(hz, t) + 0.3f * Sine(2 * hz, t) + 0.1f * Sine(3 * hz, t)) * Attack(t) * Decay(t, 5);
        });
    }
    return b;
}

// A button click.
Buffer Tap() {
    Buffer b(0.035f);
    Noise noise;
    b.Mix(0, 0.035f, [&](float t) { return (Sine(1800, t) + 0.3f * noise.Next()) * Attack(t, 0.001f) * Decay(t, 160); });
    return b;
}

// Inharmonic partials ringing down: a coin.
float Coin(float t, float base, float decay) {
    return (Sine(base, t) + 0.6f * Sine(base * 2.76f, t) + 0.3f * Sine(base * 5.4f, t)) * Attack(t, 0.001f) * Decay(t, decay);
}

// Notes dropping onto a pile: two quick coin hits.
Buffer CashDrop() {
    Buffer b(0.32f);
    b.Mix(0, 0.32f, [](float t) { return Coin(t, 1320, 18); });
    b.Mix(0.07f, 0.25f, [](float t) { return 0.7f * Coin(t, 1480, 22); });
    return b;
}

// A note picked up: one bright ding.
Buffer CashPick() {
    Buffer b(0.2f);
    b.Mix(0, 0.2f, [](float t) { return (Sine(1568, t) + 0.5f * Sine(3136, t)) * Attack(t, 0.002f) * Decay(t, 22); });
    return b;
}

// A glass bottle set down: a low knock and a high clink.
Buffer Bottle() {
    Buffer b(0.22f);
    b.Mix(0, 0.05f, [](float t) { return 0.6f * Sine(180, t) * Attack(t, 0.002f) * Decay(t, 80); });
    b.Mix(0.005f, 0.215f, [](float t) {
        return (Sine(1900, t) + 0.5f * Sine(4230, t) + 0.25f * Sine(6110, t)) * Attack(t, 0.001f) * Decay(t, 26);
    });
    return b;
}

// The grass cutter: a whirring buzz made to loop (whole periods of the motor and the flutter).
Buffer Cutting() {
    Buffer b(0.5f);
    Noise noise;
    float smoothed = 0;
    b.Mix(0, 0.5f, [&](float t) {
        float saw = 2.0f * std::fmod(110.0f * t + 0.5f, 1.0f) - 1.0f;  // starts at zero
        smoothed += 0.25f * (noise.Next() - smoothed);
        float flutter = 0.75f + 0.25f * std::cos(kTwoPi * 18 * t);
        return (0.5f * saw + 0.8f * smoothed) * flutter;
    });
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, Buffer (*)()> effects[] = {
        {"Stack", Stack},       {"givePower", GivePower}, {"win", Win},       {"tap", Tap},
        {"cashdrop", CashDrop}, {"cashPick", CashPick},   {"bottle", Bottle}, {"cutting", Cutting},
    };
    for (const auto& [name, make] : effects) {
        std::string error;
        if (!desktop::WriteWav(dir + "/" + name + ".wav", make().ToPcm(), error)) {
            std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
