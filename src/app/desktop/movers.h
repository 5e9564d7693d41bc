#pragma once
// Whether a component makes its object a mover that casts a blob shadow: a rigid body or a
// navigation agent. Classes are told by their registered names, so the renderer needs neither the
// physics nor the navigation module to draw.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace desktop {

bool IsBodyOrAgent(const engine::Component& component);
// Whether the object is the column of a carrier's stack (it holds the game's StackingScript): its
// children are the carried items.
bool IsStackColumn(const engine::GameObject& object);

}  // namespace desktop
