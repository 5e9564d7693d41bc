#pragma once
// A guidance line from the farmer to the hint's target.
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/visual/line_renderer.h"

class LineOnboardingEffect : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Transform> player;  // authored for reference; the farmer is found by his hub
    engine::Ref<engine::Transform> mainTarget;

    void OnEnable() override { DrawLine(); }
    void FixedUpdate() override { DrawLine(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("line", &LineOnboardingEffect::line);
        v.Field("player", &LineOnboardingEffect::player);
        v.Field("mainTarget", &LineOnboardingEffect::mainTarget);
    }

private:
    void DrawLine();
};
