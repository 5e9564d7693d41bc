// Emotion effects: the emitter's spawn points in turn, the picture set by emotion, a missing set,
// clearing on disable, and the queue customer's moments (sad while it waits, happy when served).
#include "game/selling/customer_idle.h"
#include "game/selling/emoji.h"
#include "game/selling/idle_customer_manager.h"
#include "game_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/visual/particle_system.h"

using engine::GameObject;

namespace {

// Bursts are observed through the scene tree: an effect spawned by the emitter is a child of one
// of its points, so child counts show where bursts went and the newest child's texture shows which
// emotion was played. Emitter wires up the container and emitter, wakes them and runs one frame,
// and the tests then call PlayEmojis or toggle the object.
class EmojiTest : public game_test::GameTest {
protected:
    // An emitter with three spawn points and a container knowing "happy" (two pictures) and "sad".
    _EmojiController* Emitter(bool start, GameObject* on = nullptr) {
        GameObject* effect = TemplateObject("Burst");
        effect->AddComponent<engine::ParticleSystem>()->main.loop = false;
        // An object passed in must still be inactive, as the queue test's body is, so that the
        // components first wake with their pictures and points already set.
        GameObject* go = on != nullptr ? on : Inactive("Emitter");
        auto* container = go->AddComponent<EmojiContainer>();
        container->emojiPrefab = effect;
        container->emojiData = {{EmojiType::happy, {"emoji-happy", "emoji-grin"}}, {EmojiType::sad, {"emoji-sad"}}};
        auto* emitter = go->AddComponent<_EmojiController>();
        emitter->start = start;
        emitter->waitFor = 0.5f;
        for (int i = 0; i < 3; ++i) emitter->posToGens.emplace_back(GameObject::Create("Point" + std::to_string(i), go->transform())->transform());
        go->SetActive(true);
        Frame();
        return emitter;
    }
    static int Effects(const _EmojiController* e, size_t point) { return e->posToGens[point]->childCount(); }
    static std::string Picture(const _EmojiController* e, size_t point) {
        engine::Transform* p = e->posToGens[point].get();
        // The last child is the newest burst, so an older one at the same point does not hide it.
        // The point must hold at least one child, otherwise the index is -1.
        return p->GetChild(p->childCount() - 1)->GetComponent<engine::ParticleSystem>()->material()->mainTexture();
    }
};

TEST_F(EmojiTest, PlaysCycleThroughTheSpawnPointsWithAPictureOfTheEmotion) {
    _EmojiController* e = Emitter(true);
    ASSERT_EQ(Effects(e, 0), 1) << "start set: the first burst at point 0";
    EXPECT_TRUE(Picture(e, 0) == "emoji-happy" || Picture(e, 0) == "emoji-grin");
    e->PlayEmojis(EmojiType::sad);
    e->PlayEmojis(EmojiType::sad);
    e->PlayEmojis(EmojiType::sad);
    // The start burst already took point 0, so three more land on 1, 2 and 0, leaving two effects
    // at point 0.
    const int expected[] = {2, 1, 1};  // 1, 2, then 0 again
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Effects(e, i), expected[i]);
    EXPECT_EQ(Picture(e, 1), "emoji-sad");
    EXPECT_EQ(Picture(e, 0), "emoji-sad");
    EXPECT_EQ(e->posToGen.get(), e->posToGens[0].get());
}

TEST_F(EmojiTest, AnEmotionWithoutPicturesIsLoggedAndKeepsThePreviousSet) {
    _EmojiController* e = Emitter(false);
    // Without a start burst this play takes point 0 and makes "sad" the current set, which the
    // unknown emotion must then reuse at point 1.
    e->PlayEmojis(EmojiType::sad);
    std::vector<std::string> lines;
    engine::Log::SetListener([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    e->PlayEmojis(EmojiType::love);
    // The listener holds a reference to the local lines, so it is removed as soon as the call
    // under test is over.
    engine::Log::SetListener(nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No such type: love"), lines.end());
    EXPECT_EQ(Picture(e, 1), "emoji-sad");
}

TEST_F(EmojiTest, DisablingRemovesTheLiveEffectsAndSpentOnesGoByThemselves) {
    _EmojiController* e = Emitter(true);
    e->PlayEmojis(EmojiType::happy);
    Seconds(0.1f);
    e->gameObject()->SetActive(false);
    Frame();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Effects(e, i), 0);

    e->gameObject()->SetActive(true);
    e->PlayEmojis(EmojiType::happy);
    Seconds(0.1f);
    ASSERT_EQ(Effects(e, 0) + Effects(e, 1) + Effects(e, 2), 1);
    // Twelve seconds outlast the burst, which can end only because the template's particle system
    // was set not to loop.
    Seconds(12);
    EXPECT_EQ(Effects(e, 0) + Effects(e, 1) + Effects(e, 2), 0) << "a burst removes itself once its particles are done";
}

TEST_F(EmojiTest, AQueueCustomerIsSadAtItsSpotAndHappyWhenServed) {
    GameObject* manager = GameObject::Create("Queue");
    auto* queue = manager->AddComponent<IdleCustomerManager>();
    queue->targetPositions.emplace_back(GameObject::Create("Spot")->transform());
    GameObject* body = Inactive("Customer");
    auto* customer = body->AddComponent<CustomerIdle>();
    _EmojiController* e = Emitter(false, body);
    customer->iceCreamGB = body;
    customer->SetCounterTarget(queue->targetPositions[0].get());
    queue->allCustomer.emplace_back(body);
    Frame();
    // Neither the spot nor the customer is given a position, so a single frame is enough for the
    // customer to arrive and stop.
    ASSERT_TRUE(customer->stop);
    EXPECT_EQ(Picture(e, 0), "emoji-sad");
    // Asking for the first customer is what serves it: the happy burst is at the next point
    // straight after the call, with no frame in between.
    ASSERT_NE(queue->GetFirstCustomerInQueue(), nullptr);
    EXPECT_TRUE(Picture(e, 1) == "emoji-happy" || Picture(e, 1) == "emoji-grin");
}

}  // namespace
