#pragma once
// Whether the labels of a drawn frame read the right way round. A probe label, a capital F in a
// colour no farm shows, is drawn over the game's current state on a frame of its own (a picture a
// scenario writes never holds it) and read back from the frame's pixels: once in the world in
// front of the camera, as prices and signs are drawn, and once on a canvas over the HUD. An F
// reads right when most of its ink lies in the left half of its box (the stem) and its top third
// (the top bar) holds more ink than its bottom third (the foot of the stem): a mirrored label or
// frame fails the first, an upside-down one the second.
#include <string>
#include <vector>

namespace desktop {

class FrameView;
class Renderer;

enum class ProbeReading { Missing, Upright, Mirrored, UpsideDown };
const char* ProbeReadingName(ProbeReading reading);

// Reads the probe F out of a frame's pixels (RGB, 3 bytes a pixel, rows top down).
ProbeReading ReadProbe(const std::vector<unsigned char>& rgb, int width, int height);

struct ProbeReadings {
    // The world probe is Missing where nothing of the world shows (a panel over the whole screen).
    ProbeReading world = ProbeReading::Missing, hud = ProbeReading::Missing;
    int upright() const { return int(world == ProbeReading::Upright) + int(hud == ProbeReading::Upright); }
    std::string Describe() const;
};

// Draws each probe over the engine's current state through `view` into the `width` x `height`
// framebuffer, reads it back and takes it away again.
ProbeReadings DrawProbes(FrameView& view, const Renderer& renderer, int width, int height);

}  // namespace desktop
