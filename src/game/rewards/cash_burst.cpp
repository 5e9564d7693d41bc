/*
 * Spawns a temporary copy of a cash effect, under the HUD when there is one, and sets up its
 * CollectAnim if it has one.
 */
#include "game/rewards/cash_burst.h"

#include "game/core/ui_manager.h"
#include "game/selling/collect_anim.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace Rewards {

engine::GameObject* PlayCashBurst(const engine::GameObject* burst, std::optional<int32_t> perIcon) {
    if (burst == nullptr) return nullptr;
    UiManager* hud = UiManager::instance.get();
    engine::GameObject* copy = engine::Instantiate(burst, hud ? hud->transform() : nullptr);
    copy->SetActive(true);
    if (auto* anim = copy->GetComponent<CollectAnim>()) {
        if (perIcon) anim->NoToAddInPlayerPref = *perIcon;
        // An authored target takes precedence; the HUD's cash text is the fallback.
        if (!anim->endTarget && hud && hud->mainCashText) anim->endTarget = hud->mainCashText->transform();
    }
    // The returned copy is already due for destruction, so callers must not hold it beyond
    // kBurstLifetime.
    engine::Destroy(copy, kBurstLifetime);
    return copy;
}

}  // namespace Rewards
