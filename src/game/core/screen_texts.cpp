/*
 * Turns the joystick off and on around selection panels, writes one random hint, and steps a label
 * through a list of strings.
 */
#include "game/core/screen_texts.h"

#include "game/core/ui_manager.h"
#include "platform/core/random.h"

void SelectionCanvasScript::OnEnable() {
    if (UiManager::instance) UiManager::instance->EnableJoystick(false);
}

void SelectionCanvasScript::OnDisable() {
    if (UiManager::instance) UiManager::instance->EnableJoystick(true);
}

void Hints_Script::OnEnable() {
    auto* label = GetComponent<engine::TextGraphic>();
    if (label == nullptr || hints.empty()) return;
    // Indexing with pick relies on Range excluding its upper bound.
    auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(hints.size())));
    label->text = "HINT: " + hints[pick];
}

void AbusiveTextScript::Start() { StartCoroutine(LoadingTextAnimate()); }

void AbusiveTextScript::LoadingText() { StartCoroutine(LoadingTextAnimate()); }

engine::Routine AbusiveTextScript::LoadingTextAnimate() {
    while (!Texts.empty()) {
        // Wrapped before use, since Texts may have become shorter during the wait.
        index = index % static_cast<int32_t>(Texts.size());
        if (text) text->text = Texts[static_cast<size_t>(index)];
        co_await engine::WaitForSeconds{0.3f};
        // Checked again after the wait: an emptied list would mean modulo by zero.
        if (!Texts.empty()) index = (index + 1) % static_cast<int32_t>(Texts.size());
    }
}
