#pragma once
// The rewards' cash bursts: a copy of a burst template (carrying `CollectAnim` and `RVRewardCash`,
// so it plays when created) put up on the HUD, its icons flying to the HUD's balance, removed once
// its icons are home.
#include <cstdint>
#include <optional>

#include "platform/core/game_object.h"

namespace Rewards {

// Seconds a burst's copy lives: its icons burst for up to 1.2 s and fly home for 2 s.
inline constexpr float kBurstLifetime = 4;

// Copies `burst` under the HUD (or, without one, at the top of the scene). With `perIcon` each
// icon credits that much (flat bursts only); without, the template's own value stands. A burst
// whose template names no home flies to the HUD's balance. Null when `burst` is null.
engine::GameObject* PlayCashBurst(const engine::GameObject* burst, std::optional<int32_t> perIcon = std::nullopt);

}  // namespace Rewards
