/*
 * Fills one registry with the platform's component classes first, then the game's.
 */
#include "app/components.h"

#include "game/game_components.h"
#include "platform/data/platform_components.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPlatformComponents(registry);
    RegisterGameComponents(registry);
}
