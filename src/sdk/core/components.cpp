/*
 * Makes copies of the SDK's UI templates through Spawn, which looks the template up with the scene
 * loader and instantiates it. The other methods choose a template name and adjust or search the
 * copy. A null from Spawn is passed on, so callers must check for it.
 */
#include "sdk/core/components.h"

#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "sdk/core/tern_status_script.h"

namespace Tern {

using engine::GameObject;
using engine::Transform;

namespace {
// A square screen counts as landscape. The size is read at each spawn, so a canvas already made
// keeps its variant when the screen turns.
bool Portrait() { return engine::Screen::width() < engine::Screen::height(); }
}  // namespace

GameObject* Components::Spawn(const std::string& templateName, Transform* parent) {
    // An empty name is a valid setting and returns without an error line.
    if (templateName.empty()) return nullptr;
    engine::SceneLoader* loader = engine::SceneManager::loader();
    std::string error = loader ? "" : "no scenes are configured";
    GameObject* original = loader ? loader->Template(templateName, error) : nullptr;
    if (!original) {
        engine::Log::Error("Tern: cannot make the template '", templateName, "': ", error);
        return nullptr;
    }
    GameObject* copy = engine::Instantiate(original, parent);
    copy->SetName(original->name());
    return copy;
}

GameObject* Components::SpawnAdComingLayerCanvas(Transform* parent) const {
    GameObject* layer = Spawn(AdComingLayerCanvas, parent);
    if (layer) layer->SetActive(false);
    return layer;
}

TernStatusScript* Components::SpawnTernStatusCanvas(Transform* parent) const {
    GameObject* canvas = Spawn(TernStatusCanvas, parent);
    // Null can also mean that the canvas was made but holds no status script; the copy then stays
    // under `parent`.
    return canvas ? canvas->GetComponentInChildren<TernStatusScript>(true) : nullptr;
}

GameObject* Components::SpawnBannerBgLayerCanvas(Transform* parent) const {
    return Spawn(Portrait() ? BannerBgLayerCanvasP : BannerBgLayerCanvasL, parent);
}

GameObject* Components::SpawnMrecBgLayerCanvas(Transform* parent) const {
    return Spawn(Portrait() ? MrecBgLayerCanvasP : MrecBgLayerCanvasL, parent);
}

GameObject* Components::SpawnTimerAdCanvas(Transform* parent) const { return Spawn(TimerAdCanvas, parent); }

}  // namespace Tern
