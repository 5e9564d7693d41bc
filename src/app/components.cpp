#include "app/components.h"

#include "platform/data/platform_components.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPlatformComponents(registry);
    // The game modules register theirs here (RegisterXxxComponents(registry)) as they arrive.
}
