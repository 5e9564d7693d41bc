#pragma once
// Registers the SDK's component classes: those the splash scene names (TernManager,
// SplashController, TernStatusScript) and those the boot adds, so state dumps can show them.
namespace engine {
class ComponentRegistry;
}

namespace Tern {
void RegisterSdkComponents(engine::ComponentRegistry& registry);
}
