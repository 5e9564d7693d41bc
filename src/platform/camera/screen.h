#pragma once
// The device screen in pixels. Headless runs use a portrait phone screen; a front end with a window
// sets the real size. Screen points have their origin at the bottom left, y up.
namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below one pixel are raised to one, so projections never divide by zero.
    static void SetResolution(int width, int height);

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace engine
