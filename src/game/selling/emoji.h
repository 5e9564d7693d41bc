#pragma once
// Emotion effects: a small particle burst showing an emoji picture over a character or a station.
// An emitter (EmojiController, or its twin _EmojiController without the scene-wide slot) picks a
// picture set by emotion from its EmojiContainer and spawns the container's effect with a random
// picture of the set, cycling through its spawn points. EmojiManager only holds a state.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"

// Authored data stores the number: never reorder.
enum class EmojiType : int32_t { none = 0, happy = 1, angry = 2, sad = 3, naughty = 4, disgust = 5, love = 6, disappoint = 7 };

struct EmojiData {
    EmojiType emojiType = EmojiType::none;
    std::vector<std::string> emojisArr;  // picture names

    template <class V> static void Describe(V& v) {
        v.Field("emojiType", &EmojiData::emojiType);
        v.Field("emojisArr", &EmojiData::emojisArr);
    }
};

class EmojiContainer : public engine::Component {
public:
    std::vector<EmojiData> emojiData;
    engine::Ref<engine::GameObject> emojiPrefab;  // a particle effect
    std::unordered_map<std::string, std::vector<std::string>> emojisDict;  // by the emotion's name
    std::vector<std::string> emojisTexture;  // the set in use

    void Awake() override { InitialiseEmojiTypes(); }
    void InitialiseEmojiTypes();
    void SetEmojisTexture(EmojiType ofType);
    // A random picture of the current set; empty when the set is.
    std::string GetEmojiTexture() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("emojiData", &EmojiContainer::emojiData);
        v.Field("emojiPrefab", &EmojiContainer::emojiPrefab, engine::NotNull());
        v.State("emojisTexture", &EmojiContainer::emojisTexture);
    }
};

class _EmojiController : public engine::Component {
public:
    bool start = false;  // play on start
    EmojiType emojiType = EmojiType::happy;
    engine::Ref<engine::Transform> posToGen;  // the last spawn point used
    std::vector<engine::Ref<engine::Transform>> posToGens;
    engine::Ref<EmojiContainer> container;
    float waitFor = 0;
    int32_t count = 0;  // next spawn point

    void Start() override;
    void OnDisable() override;

    void PlayEmojis(EmojiType ofType);
    void StopEmojis() { StopAllCoroutines(); }
    void UpdateEmojis();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("start", &_EmojiController::start);
        v.Field("emojiType", &_EmojiController::emojiType);
        v.State("posToGen", &_EmojiController::posToGen);
        v.Field("posToGens", &_EmojiController::posToGens);
        v.State("container", &_EmojiController::container);
        v.Field("waitFor", &_EmojiController::waitFor, engine::AtLeast(0));
        v.State("count", &_EmojiController::count);
    }

private:
    engine::Routine Emit();
};

class EmojiController : public _EmojiController {
public:
    static inline engine::Ref<EmojiController> instance;

    void Awake() override { instance = this; }

    template <class V> static void Describe(V& v) { _EmojiController::Describe(v); }
};

class EmojiManager : public engine::Component {
public:
    enum class EmojiState : int32_t { Normal = 0, Sad = 1, Angry = 2, Happy = 3, Smile = 4 };

    EmojiState emojiState = EmojiState::Normal;
    std::vector<engine::Ref<engine::GameObject>> particles;  // one effect per state
    bool isCharacter = false;
    std::vector<engine::Ref<engine::GameObject>> faceScripts;
    engine::Ref<engine::GameObject> faceSpriteRenderer;

    void ChangeEmojiState(EmojiState state) { emojiState = state; }
    void ShowFaceExpressions(EmojiState) {}
    void DisableEmoji() {}

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("emojiState", &EmojiManager::emojiState);
        v.Field("particles", &EmojiManager::particles);
        v.Field("isCharacter", &EmojiManager::isCharacter);
        v.Field("faceScripts", &EmojiManager::faceScripts);
        v.Field("faceSpriteRenderer", &EmojiManager::faceSpriteRenderer);
    }
};

// Declared for the scenes; it has no behaviour.
class ExpressionManager : public engine::Component {};

namespace engine {
template <> struct EnumNames<EmojiType> {
    using T = EmojiType;
    static constexpr EnumName<T> values[] = {{"none", T::none},       {"happy", T::happy},     {"angry", T::angry},
                                             {"sad", T::sad},         {"naughty", T::naughty}, {"disgust", T::disgust},
                                             {"love", T::love},       {"disappoint", T::disappoint}};
};
template <> struct EnumNames<EmojiManager::EmojiState> {
    using T = EmojiManager::EmojiState;
    static constexpr EnumName<T> values[] = {
        {"Normal", T::Normal}, {"Sad", T::Sad}, {"Angry", T::Angry}, {"Happy", T::Happy}, {"Smile", T::Smile}};
};
}  // namespace engine
