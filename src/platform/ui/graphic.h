#pragma once
// Something a canvas draws: a colour, and whether it catches the pointer. Images and texts are
// graphics; a graphic needs a RectTransform on its object to be drawn or hit.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // catches the pointer

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas above, or null
    // Active, enabled, catching the pointer and with a rect.
    bool CatchesPointer() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("color", &Graphic::color);
        v.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
