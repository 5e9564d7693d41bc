/*
 * Loads the stored haptics switch at start, where only 1 means on, and counts requests whatever
 * the switch or ratio.
 */
#include "game/settings/haptic_manager.h"

#include "game/core/saved_keys.h"
#include "platform/prefs/pref_store.h"

void HapticManager::Start() {
    instance = this;
    canHaptic = engine::PrefStore::GetInt(SavedKeys::kCanHaptic, SavedKeys::kCanHapticDefault) == 1;
}

void HapticManager::HapticDiscrete(int32_t) { ++haptic; }
