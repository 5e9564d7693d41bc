#pragma once
// The designer's inspector: a Dear ImGui panel over the game in the desktop window (F1 opens and
// closes it). It shows the running scene's object tree with a filter, the selected object's fields
// by component (each edited as the JSON a scene file holds, through the scene files' rules, so a
// bad value is refused with the loader's message), the saved keys (editable), the frame time and
// the draw calls, and writes the selected object's edited fields back into its scene file
// (write_back.h). A click in the world selects what the ray from the camera meets (pick.h).
// Built only with FARM_INSPECTOR (the desktop game; never headless or a release phone build).
#include <memory>
#include <string>

#include "app/desktop/frame_overlay.h"

namespace inspector {

// Where the panel drew something, in window pixels from the top left.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Inspector : public desktop::FrameOverlay {
public:
    // Where the last frame drew the panel; false when it was not drawn.
    virtual bool PanelBox(Box& box) const = 0;
    // The selected object's path; empty: none.
    virtual std::string selection() const = 0;
    // Where the last frame drew the text field of `field` in the group `group` (a component's class,
    // "GameObject" or "Transform"); false when it was not drawn.
    virtual bool FieldBox(const std::string& group, const std::string& field, Box& box) const = 0;
    // The refusal shown under that field; empty: none.
    virtual std::string Refusal(const std::string& group, const std::string& field) const = 0;
};

// The overlay for the desktop front end's options (DesktopOptions::overlay).
std::unique_ptr<Inspector> MakeInspector(desktop::Window& window);

}  // namespace inspector
