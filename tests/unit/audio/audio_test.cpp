// The audio model: sources playing over real time, delays and one-shots, the listener's master
// volume and pause, and what a backend is told. Headless (no backend) is the normal case here.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Keeps a log of what the audio system tells a backend, in call order, so that a test can compare
// whole sequences and catch a repeated call as well as a missing one. Pitch calls are dropped, so
// nothing can be checked about them through this class.
class RecordingBackend final : public AudioBackend {
public:
    // In order of starting, so played[0] is the first voice a test set off and played[1] the next.
    std::vector<std::pair<VoiceId, VoicePlay>> played;
    // Counts per voice: a second stop of the same voice shows as 2, while size() gives the number
    // of different voices stopped.
    std::map<VoiceId, int> stops;
    std::vector<std::pair<VoiceId, float>> volumes;
    std::vector<float> masters;
    std::vector<bool> pauses;

    void Play(VoiceId voice, const VoicePlay& play) override { played.emplace_back(voice, play); }
    void Stop(VoiceId voice) override { ++stops[voice]; }
    void SetVolume(VoiceId voice, float volume) override { volumes.emplace_back(voice, volume); }
    void SetPitch(VoiceId, float) override {}
    void SetMasterVolume(float volume) override { masters.push_back(volume); }
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    // Every voice started was stopped exactly once.
    void ExpectEveryVoiceStoppedOnce() const {
        // A voice with no entry reads as 0 and fails the check; at() alone would throw for it.
        for (const auto& [voice, play] : played) EXPECT_EQ(stops.count(voice) ? stops.at(voice) : 0, 1) << play.clip;
        for (const auto& [voice, count] : stops) EXPECT_EQ(count, 1);
    }
};

class AudioTest : public testing_support::EngineTest {
protected:
    // The base fixture comes first, then the clip table is emptied and given two known lengths. At
    // 60 frames a second "tap" lasts 30 frames and "cutting" 120, and the frame counts in the
    // tests below rest on these.
    void SetUp() override {
        EngineTest::SetUp();
        AudioClips::Clear();
        AudioClips::SetLength("tap", 0.5f);
        AudioClips::SetLength("cutting", 2.0f);
    }
    // A test's backend is a local of its body and is gone once TearDown runs, so the system's
    // pointer to it is dropped before the base class takes the engine down.
    void TearDown() override {
        AudioSystem::Get().SetBackend(nullptr);
        EngineTest::TearDown();
        AudioClips::Clear();
    }
    static AudioSource* MakeSource(const std::string& clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create(clip);
        // The object stays off until the fields are filled in, because adding the component to an
        // active object would switch the source on before it had its clip or its playOnAwake flag.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = playOnAwake;
        go->SetActive(true);
        return source;
    }
};

// Each end is bracketed by one frame on either side, so rounding in the summed frame times cannot
// tip the result. At pitch 2 the 0.5 s clip takes 0.25 s, or 15 frames: still playing at 14, over
// by 16.
TEST_F(AudioTest, ASourcePlaysForItsClipsLengthOverPitchUnlessItLoops) {
    struct Case {
        const char* clip;
        float pitch;
        bool loop;
        // Both are counted from Play; a negative stoppedBy means the sound is not expected to end.
        int stillPlayingAt, stoppedBy;  // frames
    };
    const Case cases[] = {
        {"tap", 1, false, 29, 31},        // 0.5 s
        {"tap", 2, false, 14, 16},        // twice as fast
        {"unlisted", 1, false, 59, 61},   // the default length, 1 s
        {"tap", 1, true, 600, -1},        // loops for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " pitch " << c.pitch << (c.loop ? " loop" : ""));
        // Gives each case a fresh engine. Clip lengths have to survive this: if "tap" fell back to
        // the default 1 s, the pitch 2 case would run for 30 frames and fail at 16.
        Engine::Get().Reset();
        AudioSource* source = MakeSource(c.clip);
        source->pitch = c.pitch;
        source->loop = c.loop;
        EXPECT_FALSE(source->isPlaying());
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(c.stillPlayingAt);
        EXPECT_TRUE(source->isPlaying());
        if (c.stoppedBy < 0) continue;
        // Only the difference is run, since the earlier frames have already passed: 31 - 29 = 2.
        Frames(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioTest, SoundRunsOnRealTimeSoTheTimeScaleDoesNotHoldIt) {
    AudioSource* source = MakeSource("tap");
    Time::SetTimeScale(0);
    source->Play();
    // One frame more than the clip's 30, with game time standing still throughout.
    Frames(31);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayRestartsTheClipAndStopEndsIt) {
    AudioSource* source = MakeSource("cutting");
    source->Play();
    Frames(60);
    // The tolerance is a little over one frame (1/60 s is about 0.017).
    EXPECT_NEAR(source->time(), 1.0f, 0.02f);
    source->Play();
    EXPECT_EQ(source->time(), 0);
    // 150 frames have passed since the first Play, more than the clip's 120, so it can only still
    // be playing if the second Play set the clock back.
    Frames(90);
    EXPECT_TRUE(source->isPlaying()) << "the restart counts from the second Play";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioTest, PlayDelayedWaitsBeforeTheClipStartsAndCountsAsPlayingMeanwhile) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    AudioSource* source = MakeSource("tap");
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->isPlaying());
    // The delay is 15 frames long, so this stops just short of it and the next two frames cross
    // it.
    Frames(14);
    EXPECT_TRUE(backend.played.empty()) << "nothing sounds during the delay";
    EXPECT_EQ(source->time(), 0);
    Frames(2);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(backend.played.size(), 1u);
    EXPECT_EQ(backend.played[0].second.clip, "tap");
    EXPECT_LT(backend.played[0].second.offset, 1.0f / 60.0f) << "starts where the delay ran out";
    // This makes 44 frames in all, one short of the 15 of delay plus 30 of clip; three more go
    // past the end at 45.
    Frames(28);
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_FALSE(source->isPlaying()) << "delay plus length";
    backend.ExpectEveryVoiceStoppedOnce();
}

TEST_F(AudioTest, OneShotsLayOverTheClipAndStopEndsThemAll) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    AudioSource* source = MakeSource("cutting");
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot("tap", 0.5f);
    source->PlayOneShot("tap");
    // The clip is voice 0 and the one-shots are 1 and 2, each sent to the backend at once, without
    // waiting for a frame.
    ASSERT_EQ(backend.played.size(), 3u);
    EXPECT_FLOAT_EQ(backend.played[1].second.volume, 0.4f) << "source volume times the one-shot scale";
    EXPECT_FALSE(backend.played[1].second.loop);
    // Long enough for both 30-frame one-shots to end but not the 120-frame clip, hence two stops.
    Frames(40);
    EXPECT_TRUE(source->isPlaying()) << "the one-shots ended, the clip plays on";
    EXPECT_EQ(backend.stops.size(), 2u);
    // A fourth voice, so that Stop has both a running clip and a running one-shot to end.
    source->PlayOneShot("tap");
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    backend.ExpectEveryVoiceStoppedOnce();
}

// Five voices end in five ways: running out, component disabled, object deactivated, object
// destroyed and engine reset.
TEST_F(AudioTest, EveryVoiceIsStoppedOnceHoweverItEnds) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    AudioSource* ends = MakeSource("tap");
    AudioSource* disabled = MakeSource("cutting");
    AudioSource* deactivated = MakeSource("cutting");
    AudioSource* destroyed = MakeSource("cutting");
    AudioSource* reset = MakeSource("cutting");
    for (AudioSource* s : {ends, disabled, deactivated, destroyed, reset}) s->Play();
    Frames(40);
    disabled->SetEnabled(false);
    deactivated->gameObject()->SetActive(false);
    Destroy(destroyed->gameObject());
    // Lets a frame pass after Destroy before the stops are counted, so the check does not depend
    // on the object going at once.
    Frame();
    EXPECT_FALSE(disabled->isPlaying());
    // The fifth voice is still sounding here and is left for the engine reset to end.
    EXPECT_EQ(backend.stops.size(), 4u);
    Engine::Get().Reset();
    EXPECT_EQ(backend.played.size(), 5u);
    backend.ExpectEveryVoiceStoppedOnce();
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenSwitchedOnAndASwitchedOffSourceDoesNotPlay) {
    AudioSource* music = MakeSource("cutting", true);
    EXPECT_TRUE(music->isPlaying());
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->Play();
    EXPECT_FALSE(music->isPlaying()) << "refused while switched off";
    // playOnAwake takes effect again on this later switch-on, not just when the object was first
    // activated.
    music->SetEnabled(true);
    EXPECT_TRUE(music->isPlaying());

    AudioSource* silent = MakeSource("");
    silent->Play();
    silent->PlayOneShot("");
    EXPECT_FALSE(silent->isPlaying()) << "no clip, nothing plays";
}

TEST_F(AudioTest, TheMasterVolumeIsHeardOnlyWhileAListenerIsOn) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(AudioSystem::Get().outputVolume(), 0) << "no listener, no sound";
    auto* listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioSystem::Get().outputVolume(), 1);
    AudioListener::SetVolume(0);
    EXPECT_EQ(AudioSystem::Get().outputVolume(), 0);
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1) << "clamped";
    listener->SetEnabled(false);
    EXPECT_EQ(AudioSystem::Get().outputVolume(), 0);
    listener->SetEnabled(true);
    // In order: 0 when the backend is attached with no listener, 1 as the listener appears, 0 for
    // volume 0, 1 for 3 clamped, 0 with the listener off, 1 with it on again.
    EXPECT_EQ(backend.masters, (std::vector<float>{0, 1, 0, 1, 0, 1})) << "every change, and only changes, reach the backend";

    AudioListener::SetVolume(0.5f);
    Engine::Get().Reset();
    EXPECT_EQ(AudioListener::volume(), 1) << "a fresh engine starts at full volume";
}

TEST_F(AudioTest, PauseHoldsEverySourceWhereItIs) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    AudioSource* source = MakeSource("tap");
    source->Play();
    Frames(15);
    AudioListener::SetPause(true);
    const float time = source->time();
    Frames(120);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), time);
    AudioListener::SetPause(false);
    // With the 15 frames before the pause this makes 31 unpaused frames, one past the clip's 30;
    // the 120 paused ones do not count.
    Frames(16);
    EXPECT_FALSE(source->isPlaying());
    // The leading false is the current state, passed on when the backend was attached.
    EXPECT_EQ(backend.pauses, (std::vector<bool>{false, true, false}));
}

TEST_F(AudioTest, VolumeAndMuteChangesReachTheBackendAtTheEndOfTheFrame) {
    RecordingBackend backend;
    AudioSystem::Get().SetBackend(&backend);
    AudioSource* source = MakeSource("cutting");
    source->Play();
    Frame();
    // The starting volume went out with Play, so an unchanged source sends nothing more.
    EXPECT_TRUE(backend.volumes.empty()) << "nothing changed";
    source->volume = 0.3f;
    Frame();
    source->mute = true;
    Frame();
    source->mute = false;
    Frame();
    const VoiceId voice = backend.played[0].first;
    // Each change had a frame of its own and so gives one entry. Muting sends 0 but leaves the
    // source's volume alone, which is why unmuting sends 0.3 again.
    EXPECT_EQ(backend.volumes, (std::vector<std::pair<VoiceId, float>>{{voice, 0.3f}, {voice, 0}, {voice, 0.3f}}));
}

// A length of zero or less leaves the name at the default, as if it had not been listed, and valid
// entries are untouched.
TEST_F(AudioTest, ClipLengthsMustBePositive) {
    AudioClips::SetLength("bad", 0);
    AudioClips::SetLength("worse", -2);
    EXPECT_EQ(AudioClips::Length("bad"), AudioClips::kDefaultLength);
    EXPECT_EQ(AudioClips::Length("worse"), AudioClips::kDefaultLength);
    EXPECT_EQ(AudioClips::Length("cutting"), 2.0f);
}

}  // namespace
