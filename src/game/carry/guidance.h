#pragma once
// The onboarding hints the carry loop shows and hides, reached only when the level has a
// controller (test scenes and later farms may have none).
#include <string>

#include "game/progression/onboarding_controller.h"

namespace guidance {

inline void EnableOnBoarding(const std::string& name, bool value) {
    if (OnBoardingController::instance) OnBoardingController::instance->EnableOnBoarding(name, value, true);
}
inline void EnableOnboarding(const std::string& name) {
    if (OnBoardingController::instance) OnBoardingController::instance->EnableOnboarding(name);
}
inline void DisableOnboarding(const std::string& name) {
    if (OnBoardingController::instance) OnBoardingController::instance->DisableOnboarding(name);
}

}  // namespace guidance
