/*
 * Sizes and places a canvas so that one of its units spans scaleFactor() pixels in a world where
 * one unit is one pixel. The scale comes from the screen size and the reference resolution, and
 * placement writes it to the transform of a root overlay canvas. Enabling registers the canvas
 * with the UI system and places it at once; disabling unregisters it.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

Canvas* Canvas::RootOf(const Transform* transform) {
    Canvas* root = nullptr;
    // Keeps climbing after a match, so the topmost canvas wins; null when there is none.
    for (const Transform* t = transform; t != nullptr; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>() != nullptr) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const ScaleInputs inputs{Screen::width(), Screen::height(), referenceResolution, matchWidthOrHeight};
    // The key holds every input of the formula below, so the logarithms are redone only when one
    // changes.
    if (inputs == scaledFor_) return scale_;
    float logWidth = std::log2(static_cast<float>(inputs.width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(inputs.height) / referenceResolution.y);
    // Blending logarithms makes opposite ratios cancel: at match 0.5, width ratio 2 and height
    // ratio 0.5 give 2^0 = 1, not 1.25.
    scale_ = std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
    scaledFor_ = inputs;
    return scale_;
}

Vector2 Canvas::screenSizeInUnits() const {
    float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

void Canvas::PlaceOnScreen() {
    if (renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas()) PlaceRootOnScreen();
}

// Does not check that this canvas is a root; the caller must know it.
void Canvas::PlaceRootOnScreen() {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    Vector2 pivot = rect ? rect->pivot() : Vector2{0.5f, 0.5f};
    Vector3 position{static_cast<float>(Screen::width()) * pivot.x, static_cast<float>(Screen::height()) * pivot.y, 0};
    float scale = scaleFactor();
    Transform* t = transform();
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    // Divides out the parent's world scale; a near-zero parent scale would blow up the quotient,
    // so the plain scale is used.
    auto ratio = [scale](float parent) { return std::fabs(parent) > 1e-12f ? scale / parent : scale; };
    Vector3 localScale{ratio(parentScale.x), ratio(parentScale.y), ratio(parentScale.z)};
    // Written only when they change, so a still screen leaves the UI's cached world values alone.
    auto differs = [](Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() > 1e-8f; };
    if (differs(t->position(), position)) t->SetPosition(position);
    if (!(t->rotation() == Quaternion::identity())) t->SetRotation(Quaternion::identity());
    if (differs(t->localScale(), localScale)) t->SetLocalScale(localScale);
}

void Canvas::OnEnable() {
    _enableOrder = UiSystem::Get().NextEnableOrder();
    UiSystem::Get().Add(this);
    PlaceOnScreen();
}

void Canvas::OnDisable() { UiSystem::Get().Remove(this); }

}  // namespace engine
