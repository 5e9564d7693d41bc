#pragma once
// The 2D layout of a UI object, beside its Transform: anchors in the parent's rect, a pivot, a size
// and a position relative to the anchors. Sizes come from the chain of RectTransforms up to the
// canvas; the Transform holds the resulting local position, so world positions of UI objects on a
// screen-space canvas are screen pixels (bottom left origin) and tweens and code may move UI objects
// through their Transform.
//
// The Transform and the anchored position are reconciled at every layout of the object: a Transform
// moved since the last layout keeps its place and the anchored position follows it; otherwise the
// anchored position stays and the Transform is placed from it, so anchored objects follow their
// parent when it resizes. An object that has never been laid out takes its authored anchored
// position. Only objects under a Canvas are laid out.
//
// Layout runs when the object wakes or is switched on, when its anchored position is set, and in
// the UI system's passes for what changed since the last pass: this object's Transform moved or
// re-parented, its anchors, pivot or size changed (its children too), or its canvas's screen rect
// changed (the whole canvas). Hidden branches wait until they are shown again.
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace engine {

class Canvas;

// A rectangle in some object's local plane: min corner and size.
struct UiRect {
    Vector2 min;
    Vector2 size;
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
};

class RectTransform final : public Component, private TransformWatcher {
public:
    // Fractions of the parent's rect.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value) { SetShape(anchorMin_, value); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value) { SetShape(anchorMax_, value); }
    // Fraction of this rect; the Transform's origin.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value) { SetShape(pivot_, value); }
    // Size beyond the stretch between the anchors.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value) { SetShape(sizeDelta_, value); }

    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // Size in canvas units, and the rect in this object's local plane (origin at the pivot).
    Vector2 size() const;
    UiRect rect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Corners in screen pixels, in the same order; false when they cannot be seen (a world-space
    // canvas with no camera, or behind it).
    bool GetScreenCorners(std::array<Vector2, 4>& corners) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The root canvas this object belongs to (itself included), or null.
    Canvas* rootCanvas() const;
    // Places the Transform for this layout (see the file comment). `parent` is the parent's rect.
    void Layout(const UiRect& parent);
    // The same, working out the parent's rect first.
    void Layout();
    // The rect this object offers its children, from the parent's rect.
    UiRect RectIn(const UiRect& parent) const;
    // rect() of the object of `canvas`, a canvas the caller knows to be a root (no walk up the tree).
    UiRect RectOfRootCanvas(const Canvas& canvas) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("anchorMin", &RectTransform::anchorMin_);
        v.Field("anchorMax", &RectTransform::anchorMax_);
        v.Field("pivot", &RectTransform::pivot_);
        v.Field("anchoredPosition", &RectTransform::anchoredPosition_);
        v.Field("sizeDelta", &RectTransform::sizeDelta_);
        // Copied with the object, so a copy knows whether its Transform was moved after the last layout.
        v.Field("placed", &RectTransform::placed_);
        v.Field("placedPosition", &RectTransform::placedPosition_);
    }

private:
    friend class UiSystem;
    void SetShape(Vector2& field, Vector2 value);
    // The UI system's pass lays out what this object's Transform told of.
    void Moved(uint32_t) override;
    void Reparented(uint32_t) override;
    UiRect ParentRect() const;
    UiRect AroundPivot(Vector2 size) const;
    // The rect its anchors and size make in the parent's rect (all but a screen-space root canvas).
    UiRect AnchoredIn(const UiRect& parent) const;
    Vector2 AnchorReference(const UiRect& parent) const;
    bool MovedSinceLayout() const;
    bool IsLaidOut() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    bool placing_ = false;      // the layout is moving the Transform: no need to hear of it
    bool queued_ = false;       // waits for the UI system's next pass
    bool queuedWithChildren_ = false;
    bool placed_ = false;
    Vector2 placedPosition_{};  // the Transform's local x, y as the last layout left them
};

}  // namespace engine
