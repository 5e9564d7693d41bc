#pragma once
// Scene 0 until the SDK's splash takes it over: starts loading the boot scene before its first
// frame.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"

class BootSceneLoader : public engine::Component {
public:
    int32_t bootScene = 1;

    void Start() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("bootScene", &BootSceneLoader::bootScene, engine::AtLeast(0));
    }
};
