/*
 * Shows a backdrop by matching object names against the name of the requested position, skipping
 * empty references.
 */
#include "sdk/monetization/bg_layer_scripts.h"

#include "platform/core/field_rules.h"

namespace Tern::Monetization {

engine::GameObject* BgLayerScript::shown() const {
    for (const engine::Ref<engine::GameObject>& backdrop : allBanners)
        if (backdrop && backdrop->activeSelf()) return backdrop.get();
    return nullptr;
}

void BgLayerScript::Enable(BannerPosition position) {
    // Hiding comes first, so a position without a matching object still clears the old backdrop.
    DisableAll();
    const std::string name = engine::EnumToName(position);
    for (const engine::Ref<engine::GameObject>& backdrop : allBanners)
        if (backdrop && backdrop->name() == name) {
            backdrop->SetActive(true);
            // The first match wins; a second object of the same name stays hidden.
            return;
        }
}

void BgLayerScript::DisableAll() {
    for (const engine::Ref<engine::GameObject>& backdrop : allBanners)
        if (backdrop) backdrop->SetActive(false);
}

}  // namespace Tern::Monetization
