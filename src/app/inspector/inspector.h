#pragma once
// The designer's inspector: a Dear ImGui panel over the game in the desktop window (F1 opens and
// closes it). It shows the running scene's object tree with a filter, the selected object's fields
// by component (each edited as the JSON a scene file holds, through the scene files' rules, so a
// bad value is refused with the loader's message), the saved keys (editable), the frame time and
// the draw calls, and writes the selected object's edited fields back into its scene file
// (write_back.h). A click in the world selects what the ray from the camera meets (pick.h).
// Built only with FARM_INSPECTOR (the desktop game; never headless or a release phone build).
#include <memory>

#include "app/desktop/frame_overlay.h"

namespace inspector {

// The overlay for the desktop front end's options (DesktopOptions::overlay).
std::unique_ptr<desktop::FrameOverlay> MakeInspector(desktop::Window& window);

}  // namespace inspector
