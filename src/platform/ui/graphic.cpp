/*
 * Gives UI graphics their lookups (rect, root canvas, whether they catch the pointer) and keeps
 * one shared table from picture name to native size. SetNativeSize reads that table, so a
 * picture's size must have been set before the call can succeed. A text graphic's string is also
 * turned into coloured runs here.
 */
#include "platform/ui/graphic.h"

#include <string>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return Canvas::RootOf(transform()); }
bool Graphic::CatchesPointer() const { return raycastTarget && isActiveAndEnabled() && rectTransform() != nullptr; }

namespace {
std::unordered_map<std::string, Vector2>& SpriteSizeTable() {
    static std::unordered_map<std::string, Vector2> table;
    return table;
}
}  // namespace

void SpriteSizes::Set(const std::string& sprite, Vector2 size) { SpriteSizeTable()[sprite] = size; }
void SpriteSizes::Clear() { SpriteSizeTable().clear(); }
bool SpriteSizes::Find(const std::string& sprite, Vector2& size) {
    auto it = SpriteSizeTable().find(sprite);
    if (it == SpriteSizeTable().end()) return false;
    size = it->second;
    return true;
}

bool Image::SetNativeSize() {
    Vector2 size;
    if (!SpriteSizes::Find(sprite, size)) {
        Log::Warning("SetNativeSize on '", name(), "': no size is known for picture '", sprite, "'");
        return false;
    }
    RectTransform* rect = rectTransform();
    if (rect == nullptr) {
        Log::Warning("SetNativeSize on '", name(), "': the object has no RectTransform");
        return false;
    }
    // With equal anchors the stretch term is zero and sizeDelta is the whole size. With anchors
    // still at 0 and 1 in a 400-wide parent, a 64-wide picture would come out 464 wide.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
    return true;
}

std::vector<TextRun> TextGraphic::runs() const {
    // Plain text gives one run even when it is empty; ParseRichText gives none for empty text.
    if (!richText) return {TextRun{text, color}};
    return ParseRichText(text, color);
}

}  // namespace engine
