#pragma once
// Images: a picture (by name) tinted by a colour, optionally filled in part (bars, radial rings).
// Panels are plain objects with an Image; an InputBlocker is an invisible image that swallows taps.
#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"

namespace engine {

enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// Native pixel sizes of pictures by name, filled in by whoever loads the pictures.
class SpriteSizes {
public:
    static void Set(const std::string& sprite, Vector2 size);
    static bool Find(const std::string& sprite, Vector2& size);
    static void Clear();
};

class Image : public Graphic {
public:
    std::string sprite;  // picture name; empty draws a flat rect
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1 of the fill shown
    // Where the fill starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Sizes the rect to the picture's native size (anchors collapse to anchorMin). False, with a
    // warning, when the picture's size is unknown.
    bool SetNativeSize();
    float fill01() const { return Mathf::Clamp01(fillAmount); }

    template <class V> static void Describe(V& v) {
        Graphic::Describe(v);
        v.Field("sprite", &Image::sprite);
        v.Field("preserveAspect", &Image::preserveAspect);
        v.Field("fillMethod", &Image::fillMethod);
        v.Field("fillAmount", &Image::fillAmount);
        v.Field("fillOrigin", &Image::fillOrigin);
        v.Field("fillClockwise", &Image::fillClockwise);
    }
};

class InputBlocker final : public Image {
public:
    InputBlocker() { color = Color::clear(); }
};

}  // namespace engine
