#pragma once
// The UI service: lays out every canvas, lists what to draw in order, finds the topmost graphic
// under a screen point and routes the primary pointer to UI handlers.
//
// Draw order, bottom to top: world-space canvases, then screen-space ones; within each, by sorting
// order, then the order the canvases were enabled; within a canvas, depth first through the tree
// (a parent under its children, later siblings over earlier ones). Hit tests walk the same order
// from the top and take the first active, enabled graphic that catches the pointer.
//
// Each frame, after the input system has read the front end's events, the UI system lays out and
// routes them: a press goes to the nearest handler at or above the topmost graphic (a graphic with no
// handler above it swallows the press); a press on no graphic goes to a press catcher whose area
// holds the point (the joystick). Layout runs again after LateUpdate so renderers and tests read
// current rects. A pass lays out only what changed since the last one (rect_transform.h says
// what): a still UI costs a look at each canvas's screen rect.
#include <array>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class PressCatcher;

struct UiDrawItem {
    Canvas* canvas;
    Graphic* graphic;
    std::array<Vector3, 4> corners;  // world space (screen pixels on a screen-space canvas)
};

class UiSystem final : public EngineSystem {
public:
    static UiSystem& Get();

    // Lays out what changed since the last pass.
    void LayoutAll();
    // `rect` is laid out in the next pass; its children too when its own rect changed.
    void LayOutNext(RectTransform* rect, bool withChildren);
    // A rect got a new parent: which canvases are roots is looked at again in the next pass.
    void HierarchyChanged() { rootsKnown_ = false; }
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // Every visible graphic, bottom to top.
    std::vector<UiDrawItem> DrawList() const;
    // The topmost graphic catching the pointer at a screen point, or null.
    Graphic* RaycastAt(Vector2 screenPoint) const;
    bool IsPointerOverUi() const;
    // The handler holding the current press, if any.
    PointerHandler* pressedHandler() const { return pressed_.get(); }

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(PressCatcher* catcher);
    void Remove(PressCatcher* catcher);
    uint64_t NextEnableOrder() { return ++enableCount_; }

    void BeginFrame() override;
    void AfterLateUpdate() override;
    void Reset() override;

private:
    UiSystem() = default;
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    PointerHandler* HandlerAt(Vector2 position) const;

    struct CanvasEntry {
        Ref<Canvas> canvas;
        Ref<RectTransform> ownRect;  // the canvas's own RectTransform, once found
        bool laidOut = false;  // its whole tree, for `rect`
        bool root = false;     // as of the last look, see rootsKnown_
        UiRect rect;
    };
    std::vector<CanvasEntry> canvases_;
    // A canvas's root-ness changes only with a new parent of it or an ancestor, which its rect
    // hears of, or with canvases coming and going.
    bool rootsKnown_ = false;
    std::vector<Ref<RectTransform>> queued_;
    std::vector<Ref<RectTransform>> laying_;  // the queue being laid out
    std::vector<Ref<PressCatcher>> catchers_;
    Ref<PointerHandler> pressed_;
    Vector2 pressPosition_;
    uint64_t enableCount_ = 0;
};

}  // namespace engine
