#pragma once
// Named guidance hints (arrows, pointers, lines) that gameplay shows and hides by name. A hint not
// marked `repeat` is finished the first time it is hidden and never shows again in that scene.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

struct OnBoardingsContainer {
    std::string name;
    engine::Ref<engine::GameObject> onboardingObject;
    bool repeat = false;  // may be shown again after being hidden

    template <class V> static void Describe(V& v) {
        v.Field("name", &OnBoardingsContainer::name);
        v.Field("onboardingObject", &OnBoardingsContainer::onboardingObject);
        v.Field("repeat", &OnBoardingsContainer::repeat);
    }
};

class OnBoardingController : public engine::Component {
public:
    static inline engine::Ref<OnBoardingController> instance;

    std::vector<OnBoardingsContainer> onboardingsContainer;
    bool disable = false;  // every hint was switched off once already

    void Awake() override;

    // `disableAll` has no effect; callers pass it for symmetry with older call sites.
    void EnableOnBoarding(const std::string& name, bool value, bool disableAll);
    void EnableOnboarding(const std::string& name) { EnableOnBoarding(name, true, false); }
    void DisableOnboarding(const std::string& name) { EnableOnBoarding(name, false, false); }
    // Hides every hint and finishes the non-repeating ones; only the first call acts.
    void DisableAllOnboarding();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("onboardingsContainer", &OnBoardingController::onboardingsContainer);
        v.State("disable", &OnBoardingController::disable);
    }
};
