#pragma once
// Haptics. This machine cannot vibrate: requests are counted, so tests (and a device backend) see
// how often the game asked. The count returns to 0 when the engine resets.
namespace engine {

class Handheld {
public:
    static void Vibrate();
    static int vibrationCount();
};

}  // namespace engine
