// The sound clips written at build time, and the WAV reader the audio backend loads them with.
// No window is opened here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/desktop/wav.h"

namespace {

// Each name is the stem of a .wav file under FARM_ASSET_DIR/sounds, and also the trace label on a
// failure. Spelling and letter case must match the file exactly, because a name with no file reads
// back as zero bytes and fails the first size check.
const char* const kEffects[] = {"Stack", "givePower", "win", "tap", "cashdrop", "cashPick", "bottle", "cutting"};

// Opening is not checked: a missing or unreadable file gives an empty vector, so check the size
// before indexing the result. Binary mode keeps the bytes unchanged on platforms that translate
// line endings.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Little-endian read with no bounds check; the caller must have at least at + 4 bytes. Widening
// each byte before the shift keeps a high top byte out of the sign bit of an int. For example,
// 0x44, 0xAC, 0, 0 gives 68 + 172 * 256 = 44100.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<unsigned char>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
std::string Tag(const std::vector<unsigned char>& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

// Every effect the game plays by name is a well-formed 16-bit PCM file of a sensible length that
// is not silent and does not clip.
TEST(GeneratedSounds, EveryEffectIsAValidAudibleWavFile) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> b = ReadBytes(std::string(FARM_ASSET_DIR) + "/sounds/" + name + ".wav");
        // This has to be an ASSERT, since the header reads below index up to byte 43 unchecked.
        // The 44 bytes are 12 for the RIFF header, 8 + 16 for the "fmt " chunk and 8 for the
        // "data" chunk header. A failure ends the whole test, so later names are not tried.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, hence the 8.
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1);  // PCM
        uint16_t channels = U16(b, 22);
        uint32_t rate = U32(b, 24);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, 44100u);
        EXPECT_EQ(U32(b, 28), rate * channels * 2);  // byte rate
        EXPECT_EQ(U16(b, 32), channels * 2);         // block align
        EXPECT_EQ(U16(b, 34), 16);
        EXPECT_EQ(Tag(b, 36), "data");
        uint32_t dataBytes = U32(b, 40);
        // Together with the fixed offsets, this requires "data" to follow "fmt " directly and to
        // run to the end of the file, with no chunk after it.
        EXPECT_EQ(dataBytes, b.size() - 44);
        double seconds = double(dataBytes) / (rate * channels * 2);
        // At 44100 * 1 * 2 = 88200 bytes a second, the two limits mean more than 1764 and fewer
        // than 88200 bytes of samples.
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.0);

        int peak = 0;
        // The cast to int16_t restores the sign, and widening to int before abs lets -32768 become
        // 32768 without overflow.
        for (size_t at = 44; at + 1 < b.size(); at += 2) peak = std::max(peak, std::abs(int(int16_t(U16(b, at)))));
        EXPECT_GT(peak, 16000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // A clip starts near silence, so playing it never begins with a click.
        EXPECT_LT(std::abs(int(int16_t(U16(b, 44)))), 2000);
    }
}

TEST(Wav, RoundTripsStereoSamplesExactly) {
    desktop::PcmClip clip;
    clip.sampleRate = 22050;
    clip.channels = 2;
    // Samples are interleaved, left and right in turn, so six values make three frames. Both
    // 16-bit extremes and -1 are included to catch lost signs or clamping.
    clip.samples = {0, -1, 32767, -32768, 1234, -4321};
    std::string path = ::testing::TempDir() + "/roundtrip.wav", error;
    ASSERT_TRUE(desktop::WriteWav(path, clip, error)) << error;
    desktop::PcmClip back;
    ASSERT_TRUE(desktop::ReadWav(path, back, error)) << error;
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, clip.samples);
    // Duration counts frames, not samples: 6 values / 2 channels = 3.
    EXPECT_FLOAT_EQ(back.seconds(), 3.0f / 22050);
}

// A clip that does not reach the disk is a failure naming the file, not a 0-byte "success".
TEST(Wav, AWriteThatFailsIsReported) {
    desktop::PcmClip clip;
    clip.samples = {1, 2, 3};
    std::string error;
    // On Linux, /dev/full opens normally but refuses every write for lack of space. A clip this
    // small can sit in a stream buffer, so the error may only surface on flush or close, and the
    // writer has to check that late.
    EXPECT_FALSE(desktop::WriteWav("/dev/full", clip, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

TEST(Wav, SkipsUnknownChunksBeforeTheData) {
    desktop::PcmClip clip;
    clip.samples = {10, 20, 30};
    std::string path = ::testing::TempDir() + "/extra.wav", error;
    ASSERT_TRUE(desktop::WriteWav(path, clip, error)) << error;
    std::vector<unsigned char> b = ReadBytes(path);
    // Insert a "LIST" chunk of odd length (padded) between "fmt " and "data".
    std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the "fmt " chunk (12 + 8 + 16). The chunk declares 3 bytes but takes
    // 4 with its pad, so a reader that steps by the declared size alone misses the "data" tag. The
    // RIFF size at offset 4 keeps its old value, so the reader must also accept that mismatch.
    b.insert(b.begin() + 36, list.begin(), list.end());
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // ReadWav opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    desktop::PcmClip back;
    ASSERT_TRUE(desktop::ReadWav(path, back, error)) << error;
    EXPECT_EQ(back.samples, clip.samples);
}

TEST(Wav, RejectsWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Format code 3 with 32-bit samples, where the generated clips carry 1 and 16.
    std::vector<unsigned char> floatFormat = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                              3, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 32, 0};
    // The data header announces 100 bytes but only 2 follow.
    std::vector<unsigned char> truncatedData = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                                1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                                'd', 'a', 't', 'a', 100, 0, 0, 0, 1, 2};
    const Case cases[] = {
        {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", {}},
        {"float samples", floatFormat},
        {"data shorter than its header says", truncatedData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = ::testing::TempDir() + "/bad.wav", error;
        // All cases share one path, so truncation keeps a longer earlier case from leaving bytes
        // behind a shorter one. The empty case still creates a file, unlike the missing one below.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        desktop::PcmClip clip;
        EXPECT_FALSE(desktop::ReadWav(path, clip, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::string error;
    desktop::PcmClip clip;
    EXPECT_FALSE(desktop::ReadWav(::testing::TempDir() + "/missing.wav", clip, error));
}

}  // namespace
