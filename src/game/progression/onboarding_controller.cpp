/*
 * Shows and hides hints by name and remembers finished ones in the saved preferences, under a key
 * made of the hint's name and the active scene's name.
 */
#include "game/progression/onboarding_controller.h"

#include <algorithm>

#include "game/core/saved_keys.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

void OnBoardingController::Awake() {
    if (!instance) instance = this;
}

void OnBoardingController::EnableOnBoarding(const std::string& name, bool value, bool) {
    // Takes the first entry of that name; an unknown name is ignored.
    auto entry = std::find_if(onboardingsContainer.begin(), onboardingsContainer.end(),
                              [&](const OnBoardingsContainer& c) { return c.name == name; });
    if (entry == onboardingsContainer.end()) return;
    std::string key = SavedKeys::OnBoarding(name, engine::SceneManager::GetActiveScene().name);
    if (!entry->onboardingObject || engine::PrefStore::GetInt(key, 0) != 0) return;
    // Hiding finishes a hint even if it was never shown.
    if (!entry->repeat && !value) engine::PrefStore::SetInt(key, 1);
    // Stays last, since the object's code may change the list and invalidate `entry`.
    entry->onboardingObject->SetActive(value);
}

void OnBoardingController::DisableAllOnboarding() {
    if (disable) return;
    // Set before the loop, so a nested call returns at once.
    disable = true;
    // By index: a hint's object may run code that changes the list while it is switched off.
    for (size_t i = 0; i < onboardingsContainer.size(); ++i) {
        std::string name = onboardingsContainer[i].name;
        EnableOnBoarding(name, false, false);
    }
}
