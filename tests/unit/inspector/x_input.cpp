/*
 * Sends made-up pointer, button and key events to the X server over a connection held from
 * constructor to destructor.
 */
#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace inspector_test {

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

void XInput::MoveTo(int x, int y) { XTestFakeMotionEvent(display_, -1, x, y, CurrentTime); }

void XInput::Button(unsigned button, bool down) {
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
}

void XInput::Key(const std::string& name, bool down) {
    // A keycode names only the key, so "A" presses the same key as "a"; Shift needs a call of its
    // own.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(name.c_str())), down ? True : False,
                      CurrentTime);
}

void XInput::Sync() { XSync(display_, False); }

}  // namespace inspector_test
