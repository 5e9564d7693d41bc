// What the browser test (tests/web/browser-test.mjs) reads back from the page: exported functions
// the test calls through the page's Module, never used by the game itself.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/headless/pointer_input.h"
#include "game/player/player_controller.h"
#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace

// The state as JSON: {"scene": build index, "farmer": [x, y, z] or null, "cash": the saved
// "MainCash", "savedFrames": frames the store has committed}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* farm_test_state() {
    static std::string json;
    json = "{\"scene\":" + std::to_string(engine::SceneManager::GetActiveScene().buildIndex) + ",\"farmer\":";
    if (PlayerController* farmer = PlayerController::instance.get()) {
        engine::Vector3 p = farmer->transform()->position();
        json += "[" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + "]";
    } else {
        json += "null";
    }
    json += ",\"cash\":" + std::to_string(engine::PrefStore::GetInt("MainCash", 0));
    json += ",\"savedFrames\":" + std::to_string(engine::PrefStore::Current().CommittedFrames()) + "}";
    return json.c_str();
}

// The centre of a UI element by object path, as [x, y] in drawing-buffer pixels from the top left,
// or "null" when it is not on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* farm_test_centre_of(const char* path) {
    static std::string json;
    engine::Vector2 centre;
    const engine::GameObject* object = engine::FindSceneObject(path);
    if (object == nullptr || !headless::PointerInput::CentreOf(object, centre)) return "null";
    json = "[" + Number(centre.x) + "," + Number(engine::Screen::height() - centre.y) + "]";
    return json.c_str();
}

// 1 when a press at (x, y), drawing-buffer pixels from the top left, goes to a UI element (the
// level's fading overlay takes presses for its first seconds), 0 when it reaches the joystick.
extern "C" EMSCRIPTEN_KEEPALIVE int farm_test_ui_at(float x, float y) {
    return engine::UiSystem::Get().RaycastAt({x, engine::Screen::height() - y}) != nullptr ? 1 : 0;
}
