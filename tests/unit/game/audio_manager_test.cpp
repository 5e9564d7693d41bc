// Sound effects by name and the sound and haptics switches.
#include "game/settings/audio_manager.h"

#include "game/settings/haptic_manager.h"
#include "game_fixture.h"
#include "platform/audio/audio_listener.h"

using engine::AudioListener;
using engine::AudioSource;
using engine::PrefStore;

namespace {

class AudioManagerTest : public game_test::GameTest {
protected:
    // The object stays off until its sound list is filled, because the manager makes its sources
    // when it is switched on. Tests read soundsObjects straight after this returns, with no frame
    // in between.
    AudioManager* Build(const std::string& name = "Audio") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* manager = go->AddComponent<AudioManager>();
        Sound cash{"cashPick", "cashPick"};
        Sound stackA{"Stack", "Stack"};
        // Two records share the name "Stack" so that calls by name can be seen to reach both; the
        // volume, priority and loop values tell the two apart.
        stackA.volume = 0.5f;
        stackA.prirority = 20;
        Sound stackB{"Stack", "Stack"};
        stackB.loop = true;
        manager->sounds = {cash, stackA, stackB};
        go->SetActive(true);
        return manager;
    }
    // Matches on the holder object's name, which is the sound's name. The result keeps the order
    // of the sound list, so for "Stack" index 0 is the record at half volume and index 1 the
    // looping one.
    static std::vector<AudioSource*> Sources(AudioManager* manager, const std::string& name) {
        std::vector<AudioSource*> found;
        for (const auto& holder : manager->soundsObjects)
            if (holder->name() == name) found.push_back(holder->GetComponent<AudioSource>());
        return found;
    }
};

TEST_F(AudioManagerTest, BuildsOneSourcePerSoundFromItsRecord) {
    AudioManager* manager = Build();
    ASSERT_EQ(manager->soundsObjects.size(), 3u);
    auto stacks = Sources(manager, "Stack");
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0]->transform()->parent(), manager->transform());
    EXPECT_EQ(stacks[0]->clip, "Stack");
    EXPECT_FLOAT_EQ(stacks[0]->volume, 0.5f);
    EXPECT_EQ(stacks[0]->priority, 20);
    EXPECT_FALSE(stacks[0]->loop);
    EXPECT_TRUE(stacks[1]->loop);
    // The cash record sets no volume of its own, so this is the default of a Sound.
    EXPECT_FLOAT_EQ(Sources(manager, "cashPick")[0]->volume, 0.75f);
    EXPECT_FALSE(stacks[0]->isPlaying());
}

TEST_F(AudioManagerTest, FreshInstallHasSoundOnAndPlaysEverySourceOfTheName) {
    AudioManager* manager = Build();
    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    // Playing is checked after a frame even with a delay of 0, whereas Stop further down is
    // checked at once.
    manager->Play("Stack", 0);
    Frame();
    for (AudioSource* source : Sources(manager, "Stack")) EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(Sources(manager, "cashPick")[0]->isPlaying());
    manager->Stop("Stack");
    for (AudioSource* source : Sources(manager, "Stack")) EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioManagerTest, DelayedPlayWaitsItsSeconds) {
    AudioManager* manager = Build();
    manager->Play("cashPick", 0.5f);
    // Checks at 0.3 s and 0.6 s bracket the 0.5 s delay.
    Seconds(0.3f);
    EXPECT_FALSE(Sources(manager, "cashPick")[0]->isPlaying());
    Seconds(0.3f);
    EXPECT_TRUE(Sources(manager, "cashPick")[0]->isPlaying());
}

TEST_F(AudioManagerTest, SoundSwitchedOffMutesAndPlaysNothing) {
    // Saved before the manager is built, since the switch is read as it comes up.
    PrefStore::SetInt("canPlaySound", 0);
    AudioManager* manager = Build();
    EXPECT_FALSE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    manager->Play("Stack", 0);
    Frame();
    for (AudioSource* source : Sources(manager, "Stack")) EXPECT_FALSE(source->isPlaying());
    // Turning audio back on restores the listener's volume, which is shared by all sources.
    manager->CheckAudio(true);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioManagerTest, PitchChanges) {
    AudioManager* manager = Build();
    manager->ChangePitch("Stack", 0.2f);
    // The two changes add up from the starting pitch: 1 + 0.2 + 0.1 = 1.3 on both sources of the
    // name.
    manager->ChangePitchAutomatic("Stack", 0.1f);
    for (AudioSource* source : Sources(manager, "Stack")) EXPECT_FLOAT_EQ(source->pitch, 1.3f);
    EXPECT_FLOAT_EQ(Sources(manager, "cashPick")[0]->pitch, 1);
    manager->ResetPitch("Stack");
    for (AudioSource* source : Sources(manager, "Stack")) EXPECT_FLOAT_EQ(source->pitch, 1);
}

TEST_F(AudioManagerTest, LaterCopyInTheSceneDestroysItself) {
    AudioManager* first = Build("First");
    // The copies have different names so that the lookup below can tell which object is gone; the
    // destruction is complete only after the frame.
    Build("Second");
    Frame();
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

TEST_F(AudioManagerTest, HapticsFollowTheirSwitchAndCountRequests) {
    auto* haptics = Make<HapticManager>();
    Frame();
    EXPECT_EQ(HapticManager::instance.get(), haptics);
    EXPECT_TRUE(haptics->canHaptic);
    haptics->HapticDiscrete(3);
    // The two requests together leave the counter at 1, so they do not each add one, and the 3 is
    // not added either.
    haptics->TriggerHaptic();
    EXPECT_EQ(haptics->haptic, 1);

    PrefStore::SetInt("canHaptic", 0);
    // A later HapticManager takes over the instance, the reverse of AudioManager, where the first
    // one stays. The switch is saved before it is made so that it starts with haptics off.
    auto* off = Make<HapticManager>();
    Frame();
    EXPECT_FALSE(off->canHaptic);
    EXPECT_EQ(HapticManager::instance.get(), off);
}

}  // namespace
