#pragma once
// Text labels. `Text` is the plain UI label; `RichTextLabel` the rich-text label used for prices and
// captions, on a canvas or, without one, in the world where its Transform puts it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class TextGraphic : public Graphic {
public:
    std::string text;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // tags are markup, not text

    std::string plainText() const { return richText ? StripRichText(text) : text; }
    std::vector<TextRun> runs() const;

    template <class V> static void Describe(V& v) {
        Graphic::Describe(v);
        v.Field("text", &TextGraphic::text);
        v.Field("fontSize", &TextGraphic::fontSize);
        v.Field("alignment", &TextGraphic::alignment);
        v.Field("richText", &TextGraphic::richText);
    }
};

class Text final : public TextGraphic {};

class RichTextLabel final : public TextGraphic {
public:
    RichTextLabel() {
        fontSize = 36;
        alignment = TextAnchor::MiddleCenter;
    }
    // Not under a canvas: drawn in the world at its Transform; a font size of 10 is one world unit tall.
    bool isWorldSpace() const { return canvas() == nullptr; }
};

}  // namespace engine
