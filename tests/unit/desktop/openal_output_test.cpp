// The OpenAL backend under the audio model, on OpenAL's silent output device (no sound card is
// needed), and with no device at all.
#include "app/desktop/openal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace desktop_test {
namespace {

using namespace engine;
using desktop::OpenAlOutput;

std::string SoundsDirectory() { return std::string(FARM_ASSET_DIR) + "/sounds"; }

// Runs each test on the silent device with the listener's static settings put back to their
// defaults, since one test's mute or pause would otherwise carry over into the next.
class OpenAlOutputTest : public testing_support::EngineTest {
protected:
    // The driver has to be chosen before the first OpenAlOutput is built; the last argument of
    // setenv replaces a value already set outside.
    void SetUp() override {
        // Read once per process by OpenAL: every test here runs on the silent device.
        setenv("ALSOFT_DRIVERS", "null", 1);
        EngineTest::SetUp();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    // The clip lengths are reached through static calls, so they are emptied here to keep one
    // test's clips from answering in another.
    void TearDown() override {
        EngineTest::TearDown();
        AudioClips::Clear();
    }
    static AudioSource* MakeSource(const std::string& clip, bool loop = false) {
        GameObject* go = GameObject::Create(clip);
        auto* source = go->AddComponent<AudioSource>();
        // A source starts only through the test's own Play(), which keeps the voice counts exact.
        source->playOnAwake = false;
        source->clip = clip;
        source->loop = loop;
        return source;
    }
};

TEST_F(OpenAlOutputTest, LoadsTheClipsAndTellsTheModelTheirLengths) {
    OpenAlOutput output(SoundsDirectory());
    ASSERT_TRUE(output.available());
    // Building the output is enough to make it the model's backend; no separate registration is
    // made here.
    EXPECT_EQ(AudioSystem::Get().backend(), &output);
    const std::vector<std::string>& clips = output.clips();
    for (const char* name : {"Stack", "givePower", "win", "tap", "cashdrop", "cashPick", "bottle", "cutting"})
        EXPECT_NE(std::find(clips.begin(), clips.end(), name), clips.end()) << name;
    EXPECT_NEAR(AudioClips::Length("win"), 0.9f, 0.01f);
    EXPECT_NEAR(AudioClips::Length("tap"), 0.035f, 0.005f);
}

TEST_F(OpenAlOutputTest, PlayingSourcesSoundOnTheDeviceUntilTheyEnd) {
    OpenAlOutput output(SoundsDirectory());
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* cutter = MakeSource("cutting", true);
    AudioSource* pick = MakeSource("cashPick");
    cutter->volume = 0.5f;
    cutter->Play();
    pick->Play();
    // Voices are counted only after a frame has run, so that the model's update has passed both
    // Play() calls on.
    Frame();
    EXPECT_EQ(output.soundingVoices(), 2u);

    // The one-shot ends with its clip; the loop plays on until stopped.
    Seconds(0.5f);
    EXPECT_EQ(output.soundingVoices(), 1u);
    // Shows that the one voice left is the loop and not the one-shot.
    EXPECT_TRUE(cutter->isPlaying());
    cutter->Stop();
    Frame();
    EXPECT_EQ(output.soundingVoices(), 0u);
}

TEST_F(OpenAlOutputTest, VolumesMasterVolumeAndPauseReachTheDevice) {
    OpenAlOutput output(SoundsDirectory());
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* cutter = MakeSource("cutting", true);
    cutter->volume = 0.5f;
    cutter->Play();
    Frame();
    ASSERT_EQ(output.soundingVoices(), 1u);
    engine::VoiceId voice = 0;
    // A source doesn't tell its voice id, so the ids from 1 to 99 are tried until one has a gain;
    // a negative gain marks an id without a voice, and 0 stands for not found. With exactly one
    // voice sounding, the id found must be the cutter's.
    for (engine::VoiceId id = 1; id < 100 && voice == 0; ++id)
        if (output.VoiceGain(id) >= 0) voice = id;
    ASSERT_NE(voice, 0u);
    EXPECT_FLOAT_EQ(output.VoiceGain(voice), 0.5f);
    EXPECT_TRUE(output.IsVoicePlaying(voice));

    cutter->volume = 0.25f;
    AudioListener::SetVolume(0.4f);
    Frame();
    // The two volumes arrive separately: the voice has 0.25 and the listener 0.4, not their
    // product of 0.1 on either.
    EXPECT_FLOAT_EQ(output.VoiceGain(voice), 0.25f);
    EXPECT_FLOAT_EQ(output.ListenerGain(), 0.4f);

    // The settings' sound switch mutes through the master volume.
    AudioListener::SetVolume(0);
    Frame();
    EXPECT_FLOAT_EQ(output.ListenerGain(), 0);

    AudioListener::SetPause(true);
    Frame();
    EXPECT_FALSE(output.IsVoicePlaying(voice));
    AudioListener::SetPause(false);
    Frame();
    // The same id plays again, so a pause holds the voice rather than ending it and starting
    // another.
    EXPECT_TRUE(output.IsVoicePlaying(voice));
}

// Two sources ask for the same missing clip, so the single warning is counted per clip name and
// not per source. The capture starts before Play(), which catches the line whether it is written
// there or during the frame.
TEST_F(OpenAlOutputTest, AnUnknownClipIsWarnedOnceAndSkipped) {
    OpenAlOutput output(SoundsDirectory());
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    Log::SetMinimumLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    MakeSource("moo")->Play();
    MakeSource("moo")->Play();
    Frame();
    std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetMinimumLevel(LogLevel::Error);
    EXPECT_EQ(output.soundingVoices(), 0u);
    size_t first = log.find("no clip named 'moo'");
    EXPECT_NE(first, std::string::npos) << log;
    // Searches on from just past the first hit. Had there been none, npos + 1 wraps to 0 and the
    // search simply starts from the beginning.
    EXPECT_EQ(log.find("no clip named 'moo'", first + 1), std::string::npos) << log;
}

TEST_F(OpenAlOutputTest, WithoutADeviceOneLineSaysSoAndTheGameRunsSilently) {
    Log::SetMinimumLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    // Declared outside the block so that the text can still be checked once the output is
    // destroyed.
    std::string log;
    {
        // A device name that doesn't exist forces the failure, even though the silent driver would
        // otherwise open. The capture is already running, as the message may come from the
        // constructor.
        OpenAlOutput output(SoundsDirectory(), "no such device");
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        AudioSource* source = MakeSource("win");
        source->Play();
        Frame();
        // Longer than the clip's 0.9 s, so the source has to end by the model's own clock, with no
        // device to report it.
        Seconds(1.5f);
        log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(output.available());
        EXPECT_EQ(output.soundingVoices(), 0u);
        EXPECT_FALSE(source->isPlaying()) << "the model keeps time with the clip's real length";
        EXPECT_NEAR(AudioClips::Length("win"), 0.9f, 0.01f);
    }
    Log::SetMinimumLevel(LogLevel::Error);
    EXPECT_NE(log.find("sound: no audio device"), std::string::npos) << log;
    // Counting line ends catches any further warning, not just a repeat of this one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(AudioSystem::Get().backend(), nullptr) << "the backend leaves with the output";
}

}  // namespace
}  // namespace desktop_test
