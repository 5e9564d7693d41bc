/*
 * Turns the arrow every frame; the look-at point takes the arrow's own height, so it stays level
 * whatever the target's height.
 */
#include "game/progression/arrow_script.h"

#include "platform/core/game_object.h"

void ArrowScript::Update() {
    if (!targetForLookAt || !arrow) return;
    engine::Vector3 target = targetForLookAt->position();
    arrow->LookAt({target.x, arrow->position().y, target.z});
}

void ArrowScript::EnableArrow(bool value) {
    if (!arrow) return;
    engine::GameObject* go = arrow->gameObject();
    if (go->activeSelf() != value) go->SetActive(value);
}
