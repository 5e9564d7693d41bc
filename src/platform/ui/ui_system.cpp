/*
 * Lays out the canvas trees, orders their graphics and turns recorded pointer events into handler
 * calls. BeginFrame runs LayoutAll before it routes events, so hit tests read current rects, and
 * AfterLateUpdate runs it again for what the frame changed. DrawList and RaycastAt share
 * CanvasesInDrawOrder and CollectGraphics; one reads the order forwards and the other backwards,
 * so what is drawn last is hit first. PointerDown stores its target in pressed_, and later moves
 * and the release go to that target wherever the pointer is by then.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace engine {

// The initialiser of `system` runs once, on the first call, so the engine is handed the instance a
// single time however often Get is called.
UiSystem& UiSystem::Get() {
    static UiSystem* system = [] {
        static UiSystem instance;
        Engine::Get().AddSystem(&instance, kUiSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (UiSystem::Get(), true);

// Drops references whose object is gone along with `item`, so the list is tidied at each Add and
// Remove.
template <class T> void Erase(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.get() == item || !r; });
}

// A PointerHandler is not itself a Component, so this casts across to the component side of the
// same object. Null, or a handler that is no component, counts as not live.
bool IsLive(const PointerHandler* handler) {
    const auto* component = dynamic_cast<const Component*>(handler);
    return component != nullptr && component->isActiveAndEnabled();
}

// The nearest live handler on this object or above it.
PointerHandler* HandlerAbove(const GameObject* object) {
    // A disabled handler does not end the search: the walk goes on to the next component, then to
    // the parent. Of two live handlers on one object, the first in component order wins.
    for (const Transform* t = object->transform(); t != nullptr; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* handler = dynamic_cast<PointerHandler*>(c.get()); handler && c->isActiveAndEnabled())
                return handler;
    return nullptr;
}

// Lays out the tree below `t`, whose rect (in its own plane) is `rect`. Hidden branches are left
// alone: a RectTransform lays itself out when it is switched on again.
void LayoutChildren(const Transform* t, const UiRect& rect) {
    for (const Transform* child : t->children()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        // A child without a RectTransform passes a default UiRect down, so rects below it are not
        // laid out against `rect`.
        UiRect own{};
        if (RectTransform* r = child->gameObject()->GetComponent<RectTransform>()) {
            r->Layout(rect);
            own = r->RectIn(rect);
        }
        LayoutChildren(child, own);
    }
}

// Graphics below `t` in draw order; inactive branches are skipped.
void CollectGraphics(const Transform* t, std::vector<Graphic*>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Graphics without a rect transform are left out because DrawList and RaycastAt use
    // rectTransform() without a null check.
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->rectTransform())
            out.push_back(g);
    for (const Transform* child : t->children()) CollectGraphics(child, out);
}
}  // namespace

// Removing first keeps one entry per canvas. The new entry starts with laidOut false, so the next
// pass lays out its whole tree if it is an active root.
void UiSystem::Add(Canvas* canvas) {
    Remove(canvas);
    canvases_.push_back({canvas});
}
void UiSystem::Remove(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const CanvasEntry& e) { return e.canvas.get() == canvas || !e.canvas; });
    rootsKnown_ = false;
}
void UiSystem::Add(PressCatcher* catcher) {
    Erase(catchers_, catcher);
    catchers_.emplace_back(catcher);
}
void UiSystem::Remove(PressCatcher* catcher) { Erase(catchers_, catcher); }

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> order;
    for (const CanvasEntry& entry : canvases_)
        if (Canvas* c = entry.canvas.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) order.push_back(c);
    // The render mode outranks the sorting order: an overlay canvas with order -5 still comes
    // after a non-overlay one with order 10.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder() < b->enableOrder();
    });
    return order;
}

void UiSystem::LayOutNext(RectTransform* rect, bool withChildren) {
    // Merged before the early return: a rect queued without children and then again with them
    // keeps its one place in the queue but gets its children laid out too.
    rect->queuedWithChildren_ |= withChildren;
    if (rect->queued_) return;
    rect->queued_ = true;
    queued_.emplace_back(rect);
}

void UiSystem::LayoutAll() {
    if (!rootsKnown_) {
        for (CanvasEntry& entry : canvases_) entry.root = entry.canvas && entry.canvas->isRootCanvas();
        rootsKnown_ = true;
    }
    // A canvas whose screen rect changed (the screen, its scaling) or that is new lays out whole.
    for (CanvasEntry& entry : canvases_) {
        Canvas* canvas = entry.canvas.get();
        if (canvas == nullptr || !entry.root || !canvas->isActiveAndEnabled()) continue;
        canvas->PlaceRootOnScreen();
        if (!entry.ownRect) entry.ownRect = canvas->GetComponent<RectTransform>();
        const RectTransform* root = entry.ownRect.get();
        UiRect rect = root ? root->RectOfRootCanvas(*canvas) : UiRect{};
        // The laidOut test matters for a new entry: a canvas without a RectTransform gives a
        // default rect, which equals the entry's initial one and would otherwise be skipped.
        if (entry.laidOut && rect.min == entry.rect.min && rect.size == entry.rect.size) continue;
        LayoutChildren(canvas->transform(), rect);
        entry.laidOut = true;
        entry.rect = rect;
    }
    // Laying out moves no rect that is not already queued, but a queued rect may be touched again.
    laying_.swap(queued_);
    // The swap left queued_ empty, so a rect queued during this loop waits there for the next pass
    // and laying_ does not change while it is walked.
    for (const Ref<RectTransform>& ref : laying_) {
        RectTransform* rect = ref.get();
        if (rect == nullptr) continue;
        bool withChildren = rect->queuedWithChildren_;
        // Cleared before Layout, and for hidden rects too; while queued_ stays true, LayOutNext
        // would ignore further requests for this rect.
        rect->queued_ = rect->queuedWithChildren_ = false;
        if (!rect->gameObject()->activeInHierarchy()) continue;  // laid out when shown again
        rect->Layout();
        if (withChildren && rect->rootCanvas() != nullptr) LayoutChildren(rect->transform(), rect->rect());
    }
    laying_.clear();
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> items;
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        graphics.clear();
        CollectGraphics(canvas->transform(), graphics);
        for (Graphic* g : graphics) items.push_back({canvas, g, g->rectTransform()->GetWorldCorners()});
    }
    return items;
}

Graphic* UiSystem::RaycastAt(Vector2 screenPoint) const {
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    std::vector<Graphic*> graphics;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        // A canvas that takes no pointer is looked through: the canvases below it can still be
        // hit.
        if (!(*c)->receivesPointer) continue;
        graphics.clear();
        CollectGraphics((*c)->transform(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->rectTransform()->ContainsScreenPoint(screenPoint)) return *g;
    }
    return nullptr;
}

// A graphic counts even when no handler sits above it, just as it would swallow a press.
bool UiSystem::IsPointerOverUi() const {
    Vector3 p = Input::mousePosition();
    return RaycastAt({p.x, p.y}) != nullptr;
}

PointerHandler* UiSystem::HandlerAt(Vector2 position) const {
    const Graphic* hit = RaycastAt(position);
    return hit ? HandlerAbove(hit->gameObject()) : nullptr;
}

void UiSystem::PointerDown(Vector2 position) {
    pressPosition_ = position;
    PointerHandler* handler = nullptr;
    if (const Graphic* hit = RaycastAt(position)) {
        handler = HandlerAbove(hit->gameObject());  // none: the graphic swallows the press
    } else {
        // Catchers are asked in the order they were added, and the first to accept gets the press.
        for (const Ref<PressCatcher>& catcher : catchers_)
            if (catcher && IsLive(catcher.get()) && catcher->CatchesPress(position)) {
                handler = catcher.get();
                break;
            }
    }
    // Set before the call so that pressedHandler() already names the handler inside OnPointerDown.
    // A press that finds no handler sets it to null.
    pressed_ = handler;
    if (handler) handler->OnPointerDown({position, position});
}

void UiSystem::PointerMove(Vector2 position) {
    PointerHandler* handler = pressed_.get();
    // A handler disabled during the press misses these drags but keeps the press, so drags resume
    // if it is enabled again before the release.
    if (handler && IsLive(handler)) handler->OnDrag({position, pressPosition_});
}

void UiSystem::PointerUp(Vector2 position) {
    PointerHandler* handler = pressed_.get();
    // Released before the callbacks, so pressedHandler() is null inside OnPointerUp and
    // OnPointerClick.
    pressed_ = nullptr;
    if (handler == nullptr || !IsLive(handler)) return;
    PointerEvent e{position, pressPosition_};
    handler->OnPointerUp(e);
    // OnPointerUp may have disabled the handler, hence the second check. A click also needs the
    // release point to lead to the same handler: pressing a button and letting go beside it gives
    // an up but no click.
    if (IsLive(handler) && HandlerAt(position) == handler) handler->OnPointerClick(e);
}

void UiSystem::BeginFrame() {
    LayoutAll();
    // Events run in recorded order with no layout pass between them, so rects queued by one
    // handler wait for AfterLateUpdate.
    for (const PointerRecord& e : InputSystem::Get().frameEvents()) {
        switch (e.phase) {
            case PointerPhase::Down: PointerDown(e.position); break;
            case PointerPhase::Move: PointerMove(e.position); break;
            case PointerPhase::Up: PointerUp(e.position); break;
        }
    }
    // A copy: a catcher may enable or disable others.
    std::vector<Ref<PressCatcher>> catchers = catchers_;
    for (const Ref<PressCatcher>& catcher : catchers)
        if (catcher && IsLive(catcher.get())) catcher->OnInputFrame();
}

void UiSystem::AfterLateUpdate() { LayoutAll(); }

// Enable orders start again at 1 after this, as NextEnableOrder increments before it returns.
void UiSystem::Reset() {
    canvases_.clear();
    queued_.clear();
    rootsKnown_ = false;
    catchers_.clear();
    pressed_ = nullptr;
    pressPosition_ = {};
    enableCount_ = 0;
}

}  // namespace engine
