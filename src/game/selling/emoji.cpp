/*
 * Shows emoji bursts at a set of spawn points, taken in turn. EmojiContainer indexes its authored
 * picture sets by emotion name in Awake, and SetEmojisTexture copies one into use. PlayEmojis
 * selects a set and starts Emit, which spawns the effect with a random picture from it. The
 * controller looks up its container in Start, so without one set beforehand an earlier PlayEmojis
 * shows nothing.
 */
#include "game/selling/emoji.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/visual/material.h"
#include "platform/visual/particle_system.h"

void EmojiContainer::InitialiseEmojiTypes() {
    // If an emotion is listed twice, the later entry replaces the earlier.
    for (const EmojiData& data : emojiData) emojisDict[engine::EnumToName(data.emojiType)] = data.emojisArr;
}

void EmojiContainer::SetEmojisTexture(EmojiType ofType) {
    auto found = emojisDict.find(engine::EnumToName(ofType));
    if (found == emojisDict.end()) {
        engine::Log::Info("No such type: ", engine::EnumToName(ofType));
        // The previous set stays in use, so the next burst still shows its pictures.
        return;
    }
    emojisTexture = found->second;
}

std::string EmojiContainer::GetEmojiTexture() const {
    if (emojisTexture.empty()) return {};
    return emojisTexture[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(emojisTexture.size())))];
}

void _EmojiController::Start() {
    container = GetComponent<EmojiContainer>();
    if (start) PlayEmojis(emojiType);
}

void _EmojiController::OnDisable() {
    for (auto& point : posToGens) {
        if (!point) continue;
        // Children are destroyed without a check of what they are, so keep nothing lasting under a
        // spawn point.
        for (int i = 0; i < point->childCount(); ++i) engine::Destroy(point->GetChild(i)->gameObject());
    }
}

void _EmojiController::PlayEmojis(EmojiType ofType) {
    StopAllCoroutines();
    if (container) container->SetEmojisTexture(ofType);
    StartCoroutine(Emit());
}

void _EmojiController::UpdateEmojis() {
    if (container) container->SetEmojisTexture(emojiType);
}

engine::Routine _EmojiController::Emit() {
    if (posToGens.empty() || !container || !container->emojiPrefab) co_return;
    // The modulo keeps count in range even if the list has shrunk. With 3 points and count 2,
    // point 2 is used and count wraps to 0.
    size_t index = static_cast<size_t>(count) % posToGens.size();
    posToGen = posToGens[index];
    count = static_cast<int32_t>((index + 1) % posToGens.size());
    if (posToGen) {
        engine::GameObject* effect = engine::Instantiate(container->emojiPrefab.get(), posToGen.get());
        effect->transform()->SetLocalPosition(engine::Vector3::zero());
        if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
            particles->material()->SetMainTexture(container->GetEmojiTexture());
            // A spent burst goes; the spawn points do not fill up with dead effects.
            engine::Destroy(effect, particles->main.duration + particles->main.startLifetime);
        }
    }
    co_await engine::WaitForSeconds{waitFor};
}
