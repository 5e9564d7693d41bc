#pragma once
// The ears of the scene. Sound is heard only while an enabled listener exists on an active object
// (switching the listener off mutes everything), at the master volume; pausing the listener holds
// every source where it is.
#include "platform/core/component.h"

namespace engine {

class AudioListener final : public Component {
public:
    // Master volume, 0..1 (values outside are clamped). Starts at 1.
    static float volume();
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

}  // namespace engine
