#pragma once
// The SDK's UI templates, by template name (assets/templates/<name>.json); an empty name means
// the build has no such template, and spawning it gives nothing. Each Spawn copies a template
// under a parent.
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tern {

class TernStatusScript;

struct Components {
    std::string MrecPlacement;
    std::string TernStatusCanvas;
    std::string AdComingLayerCanvas;
    std::string TimerAdCanvas;
    std::string NoInternetCanvas;
    std::string BannerBgLayerCanvasP;
    std::string BannerBgLayerCanvasL;
    std::string MrecBgLayerCanvasP;
    std::string MrecBgLayerCanvasL;

    // The ad-coming overlay, made inactive.
    engine::GameObject* SpawnAdComingLayerCanvas(engine::Transform* parent) const;
    TernStatusScript* SpawnTernStatusCanvas(engine::Transform* parent) const;
    // The portrait variant when the screen is taller than wide, else the landscape one.
    engine::GameObject* SpawnBannerBgLayerCanvas(engine::Transform* parent) const;
    engine::GameObject* SpawnMrecBgLayerCanvas(engine::Transform* parent) const;
    engine::GameObject* SpawnTimerAdCanvas(engine::Transform* parent) const;
    // A copy of the named template under `parent`, named as the template; null (with an error in the
    // log when the template is named but cannot be loaded) otherwise.
    static engine::GameObject* Spawn(const std::string& templateName, engine::Transform* parent);

    template <class V> static void Describe(V& v) {
        v.Field("MrecPlacement", &Components::MrecPlacement);
        v.Field("TernStatusCanvas", &Components::TernStatusCanvas);
        v.Field("AdComingLayerCanvas", &Components::AdComingLayerCanvas);
        v.Field("TimerAdCanvas", &Components::TimerAdCanvas);
        v.Field("NoInternetCanvas", &Components::NoInternetCanvas);
        v.Field("BannerBgLayerCanvasP", &Components::BannerBgLayerCanvasP);
        v.Field("BannerBgLayerCanvasL", &Components::BannerBgLayerCanvasL);
        v.Field("MrecBgLayerCanvasP", &Components::MrecBgLayerCanvasP);
        v.Field("MrecBgLayerCanvasL", &Components::MrecBgLayerCanvasL);
    }
};

}  // namespace Tern
