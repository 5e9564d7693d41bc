/*
 * Works out UI rectangles from anchors, pivot and size, and keeps each object's Transform in step
 * with its anchored position. Rects are computed on demand up the parent chain, while positions
 * are written to the Transform by Layout. Shape changes, outside moves and re-parenting only queue
 * the object with the UI system, but setting the anchored position lays it out at once. Hit tests
 * take the same rect through world corners to screen corners.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Inside or on the edge of a convex quad given in either winding.
bool QuadContains(const std::array<Vector2, 4>& quad, Vector2 p) {
    // The cross product of the diagonals is twice the quad's area. In a quad shrunk to a point
    // every side below is 0, so without this test any point would count as inside.
    if (std::fabs(Cross(quad[2] - quad[0], quad[3] - quad[1])) < 1e-6f) return false;  // no area
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        // The sign tells which side of this edge the point is on, and 0 means on its line. Signs
        // that differ between edges put the point outside, whichever way the corners wind.
        float side = Cross(quad[(i + 1) % 4] - quad[i], p - quad[i]);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
    }
    return !(anyPositive && anyNegative);
}
}  // namespace

Canvas* RectTransform::rootCanvas() const { return Canvas::RootOf(transform()); }

bool RectTransform::IsLaidOut() const {
    const Canvas* own = GetComponent<Canvas>();
    if (own != nullptr && own->isRootCanvas()) return false;  // the canvas places its own root
    return GetComponentInParent<Canvas>() != nullptr;
}

// The local origin sits at the pivot, so the min corner is minus the pivot's share of the size:
// pivot (0.5, 0) and size 100 x 40 give min (-50, 0).
UiRect RectTransform::AroundPivot(Vector2 size) const { return {-Mul(pivot_, size), size}; }

UiRect RectTransform::RectIn(const UiRect& parent) const {
    const Canvas* own = GetComponent<Canvas>();
    // Only a screen-space root takes the screen's size; a nested or world-space canvas is sized by
    // its anchors like other objects.
    if (own != nullptr && own->renderMode == RenderMode::ScreenSpaceOverlay && own->isRootCanvas())
        return AroundPivot(own->screenSizeInUnits());
    return AnchoredIn(parent);
}

UiRect RectTransform::AnchoredIn(const UiRect& parent) const {
    // The stretch between the anchors plus sizeDelta: in a 400-wide parent, anchors 0 and 1 with a
    // sizeDelta of -20 give 380.
    return AroundPivot(Mul(parent.size, anchorMax_ - anchorMin_) + sizeDelta_);
}

UiRect RectTransform::RectOfRootCanvas(const Canvas& canvas) const {
    if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) return AroundPivot(canvas.screenSizeInUnits());
    return AnchoredIn(ParentRect());
}

UiRect RectTransform::ParentRect() const {
    const Transform* parent = transform()->parent();
    // Without a parent rect the stretch is zero, so the size is just sizeDelta and the anchors
    // refer to the parent's origin.
    if (parent == nullptr) return {};
    const RectTransform* rect = parent->gameObject()->GetComponent<RectTransform>();
    return rect ? rect->rect() : UiRect{};
}

// Nothing is cached: ParentRect calls rect() on the parent in turn, so the cost grows with depth
// and a changed shape shows up here before any layout has run.
UiRect RectTransform::rect() const { return RectIn(ParentRect()); }
Vector2 RectTransform::size() const { return rect().size; }

Vector2 RectTransform::AnchorReference(const UiRect& parent) const {
    // The reference point lies between the two anchors at the pivot's fraction. For a 400-wide
    // parent with min -200 and anchors 0.25 and 0.75, low is -100 and high is 100; pivot 0.5 gives
    // 0 and pivot 0 gives -100.
    Vector2 low = parent.min + Mul(parent.size, anchorMin_);
    Vector2 high = parent.min + Mul(parent.size, anchorMax_);
    return low + Mul(high - low, pivot_);
}

bool RectTransform::MovedSinceLayout() const {
    // False until a layout has recorded a place, which lets an authored or newly set anchored
    // position win. Only x and y are compared, so a change of z is not a move.
    return placed_ && !(XY(transform()->localPosition()) == placedPosition_);
}

Vector2 RectTransform::anchoredPosition() const {
    // A move not yet taken up by a layout is already reported here, worked out from the Transform.
    if (MovedSinceLayout()) return XY(transform()->localPosition()) - AnchorReference(ParentRect());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchoredPosition_ = position;
    placed_ = false;  // the anchored position wins at the next layout, which is now if there is one
    if (IsLaidOut()) Layout();
}

void RectTransform::Layout(const UiRect& parent) {
    Vector3 local = transform()->localPosition();
    Vector2 reference = AnchorReference(parent);
    // The moved place becomes the new anchored position and is recorded as placed, so the next
    // layout holds that offset when the parent resizes.
    if (MovedSinceLayout()) {
        anchoredPosition_ = XY(local) - reference;
        placedPosition_ = XY(local);
        return;
    }
    Vector2 wanted = reference + anchoredPosition_;
    if (!(XY(local) == wanted)) {
        // Moved ignores notifications while this is set; otherwise the layout's own write would
        // queue the object again.
        placing_ = true;
        transform()->SetLocalPosition({wanted.x, wanted.y, local.z});
        placing_ = false;
    }
    placed_ = true;
    placedPosition_ = wanted;
}

void RectTransform::Layout() {
    if (IsLaidOut()) Layout(ParentRect());
}

void RectTransform::Awake() {
    transform()->SetWatcher(kUiWatch, this, 0);
    transform()->SetWatchedMoves(kUiWatch, WatchedMoves::OwnPosition);
    Layout();
}
void RectTransform::OnEnable() { Layout(); }
void RectTransform::OnDestroy() { transform()->ClearWatcher(kUiWatch); }

void RectTransform::SetShape(Vector2& field, Vector2 value) {
    // The field changes now but the Transform waits for the UI system's pass. Children are queued
    // too, since their rects derive from this one.
    field = value;
    UiSystem::Get().LayOutNext(this, true);
}

void RectTransform::Moved(uint32_t) {
    // A move leaves this object's local rect as it was, so its children need no new layout.
    if (!placing_) UiSystem::Get().LayOutNext(this, false);
}

void RectTransform::Reparented(uint32_t) {
    UiSystem::Get().HierarchyChanged();
    UiSystem::Get().LayOutNext(this, true);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    UiRect r = rect();
    Vector2 lo = r.min, hi = r.max();
    const Transform* t = transform();
    return {t->TransformPoint({lo.x, lo.y, 0}), t->TransformPoint({lo.x, hi.y, 0}),
            t->TransformPoint({hi.x, hi.y, 0}), t->TransformPoint({hi.x, lo.y, 0})};
}

bool RectTransform::GetScreenCorners(std::array<Vector2, 4>& corners) const {
    std::array<Vector3, 4> world = GetWorldCorners();
    const Canvas* canvas = rootCanvas();
    if (canvas != nullptr && canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
        for (size_t i = 0; i < 4; ++i) corners[i] = XY(world[i]);
        return true;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) return false;
    for (size_t i = 0; i < 4; ++i) {
        Vector3 screen = camera->WorldToScreenPoint(world[i]);
        // One corner at or behind the camera rejects the whole quad. By then earlier entries of
        // corners may already be overwritten, so callers must not use them after false.
        if (screen.z <= 0) return false;
        corners[i] = XY(screen);
    }
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    std::array<Vector2, 4> corners;
    return GetScreenCorners(corners) && QuadContains(corners, screenPoint);
}

}  // namespace engine
