/*
 * Holds each side of the screen to at least one pixel: 0 by 800 becomes 1 by 800.
 */
#include "platform/camera/screen.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

}  // namespace engine
