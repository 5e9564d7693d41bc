#pragma once
// A burst of cash icons on the screen that fly to the HUD's cash counter. In the flat variant each
// icon credits `NoToAddInPlayerPref` to the balance as it heads home; the 3D variant (a canvas
// camera) only shows the motion.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"

class CollectAnim : public engine::Component {
public:
    static inline engine::Ref<CollectAnim> instance;

    engine::Ref<engine::Transform> endTarget;  // the HUD cash counter
    engine::Ref<engine::GameObject> itemPrefab;  // one cash icon
    engine::Ref<engine::Transform> startPos;     // kept for the templates; the burst starts at this component
    engine::Ref<engine::Transform> parentTransform;  // where the icons are made
    int32_t noOfItemsToGenerate = 1;
    float spawnRadius = 2;
    float moveRadius = 200;
    float timeToAnimate = 1;
    bool isCanvasCamera = false;  // the 3D variant: local positions, no credit
    int32_t NoToAddInPlayerPref = 50;  // cash credited per icon
    std::vector<engine::Ref<engine::GameObject>> prefabsReference;  // the icons of the current burst

    static constexpr float kFlyHomeSeconds = 2;
    static constexpr float kMaxStartDelay = 0.2f;

    void Awake() override { instance = this; }

    // Spreads `cash` over the icons (integer division; no icons give 0 each).
    void Init(int32_t cash);
    void ShowAnim();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("endTarget", &CollectAnim::endTarget);
        v.Field("itemPrefab", &CollectAnim::itemPrefab);
        v.Field("startPos", &CollectAnim::startPos);
        v.Field("parentTransform", &CollectAnim::parentTransform);
        v.Field("noOfItemsToGenerate", &CollectAnim::noOfItemsToGenerate, engine::AtLeast(0));
        v.Field("spawnRadius", &CollectAnim::spawnRadius);
        v.Field("moveRadius", &CollectAnim::moveRadius);
        v.Field("timeToAnimate", &CollectAnim::timeToAnimate, engine::AtLeast(0));
        v.Field("isCanvasCamera", &CollectAnim::isCanvasCamera);
        v.Field("NoToAddInPlayerPref", &CollectAnim::NoToAddInPlayerPref);
        v.State("prefabsReference", &CollectAnim::prefabsReference);
    }

private:
    engine::Routine Burst(engine::Ref<engine::Transform> icon, float delay);
    engine::Routine FlyHome(engine::Ref<engine::Transform> icon, float delay, float duration);
    // The icon's position in the variant's space: world for the flat one, local for the 3D one.
    engine::Vector3 PositionOf(const engine::Transform* t) const;
    void Place(engine::Transform* icon, engine::Vector3 position) const;
    // The HUD counter's position, taken once, in the icon's space.
    engine::Vector3 HomeFor(const engine::Transform* icon) const;
};
