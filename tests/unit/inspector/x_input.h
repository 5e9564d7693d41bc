#pragma once
// Input made through the X server's XTest extension: the server hands it to the window under the
// pointer, or with the focus, like a mouse's and a keyboard's. Apart from the engine's headers, whose
// names (None, Bool) the X headers take as macros.
#include <string>

struct _XDisplay;  // Xlib's Display

namespace inspector_test {

class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The pointer to a point of the screen.
    void MoveTo(int x, int y);
    // A button: 1 the left, 4 and 5 the wheel's turns up and down.
    void Button(unsigned button, bool down);
    // A key by its X name ("F1", "Return", "Control_L", "a", "3").
    void Key(const std::string& name, bool down);
    // Returns once the server has handled everything sent, so its events are on their way.
    void Sync();

private:
    ::_XDisplay* display_ = nullptr;
};

}  // namespace inspector_test
