#pragma once
// A canvas: the root of a UI tree. A screen-space canvas covers the screen, scaled from its
// reference resolution (a blend of the width and height ratios, in log space, by
// `matchWidthOrHeight`: 0 follows the width, 1 the height); a world-space canvas is a rect placed by
// its Transform. Canvases draw in sorting order (higher on top); screen-space ones over world-space.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Transform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 1 };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool receivesPointer = true;  // takes part in pointer hit tests

    // A canvas under another canvas is part of that canvas's tree.
    bool isRootCanvas() const;
    // The outermost canvas at or above `transform`, or null.
    static Canvas* RootOf(const Transform* transform);
    // Screen pixels per canvas unit (1 for world space: the Transform scales it).
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 screenSizeInUnits() const;
    // A screen-space root canvas is pinned over the screen: position, rotation and scale.
    void PlaceOnScreen();
    // The same for a canvas the caller knows to be a root (the UI system's pass, which keeps
    // track of which are): no walk up the tree to find out.
    void PlaceRootOnScreen();
    uint64_t enableOrder() const { return _enableOrder; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("renderMode", &Canvas::renderMode);
        v.Field("referenceResolution", &Canvas::referenceResolution);
        v.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        v.Field("sortingOrder", &Canvas::sortingOrder);
        v.Field("receivesPointer", &Canvas::receivesPointer);
    }

private:
    uint64_t _enableOrder = 0;
    // The last scale worked out and what it was worked out from: every layout pass asks for it,
    // and the screen and the canvas's settings seldom change.
    struct ScaleInputs {
        int width = -1, height = -1;
        Vector2 referenceResolution;
        float matchWidthOrHeight = 0;
        bool operator==(const ScaleInputs&) const = default;
    };
    mutable ScaleInputs scaledFor_;
    mutable float scale_ = 1;
};

}  // namespace engine
