#pragma once
// What a click in the world points at, for the inspector: a ray from the main camera through the
// screen point against the colliders. A solid collider along the ray wins over the trigger volumes
// in front of it (zones and pickup areas cover much of the ground); with none, the nearest trigger.
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace inspector {

// `screen` in pixels from the bottom left of the engine's screen; null when the ray meets nothing.
engine::GameObject* PickObject(engine::Vector2 screen);

}  // namespace inspector
