#pragma once
// Scene 0's splash: a progress bar that creeps to half while the SDK boots and fills while scene 1
// loads, which starts as soon as the SDK reports itself initialised. The splash's look (picture,
// title, bar) is the "SplashScreen" template; this component only drives the bar's fill.
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/image.h"

namespace Tern {

class SplashController : public engine::Component {
public:
    static constexpr int kBootScene = 1;

    engine::Ref<engine::Image> _fillImage;  // its fill amount (0..1) is the progress bar
    bool ready = false;                     // set once the SDK reported itself initialised

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_fillImage", &SplashController::_fillImage);
        v.State("ready", &SplashController::ready);
    }

private:
    void OnSDKInitialized();
    engine::Routine FakeProgress();
    engine::Routine LoadBootScene();
    float fill() const;
    void SetFill(float value);

    engine::RoutineHandle _fakeCol;
    engine::RoutineHandle _loadCol;
    engine::Event<>::Token _token = 0;
};

}  // namespace Tern
