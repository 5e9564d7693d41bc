/*
 * Builds tweens that change a graphic's fill, alpha or colour by handing Tween::To a getter, a
 * setter, the end value, the duration and the graphic as target. A null graphic is logged under
 * the calling function's name and gives back a default Tween.
 */
#include "platform/ui/image_tweens.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace engine {

namespace {
// The getters and setters hold handles, so they read and write nothing once the graphic is gone.
template <class T> bool Present(const T* graphic, const char* what) {
    if (graphic == nullptr) Log::Warning(what, ": the graphic to tween is missing");
    return graphic != nullptr;
}
}  // namespace

Tween DOFillAmount(Image* image, float to, float seconds) {
    if (!Present(image, "DOFillAmount")) return {};
    Ref<Image> ref = image;
    return Tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                     [ref](float v) {
                         // Stored unclamped, so an ease that overshoots can leave 0..1 here;
                         // Image::fill01 clamps on reading.
                         if (ref) ref->fillAmount = v;
                     },
                     to, seconds, image);
}

Tween DOFade(Graphic* graphic, float alpha, float seconds) {
    if (!Present(graphic, "DOFade")) return {};
    Ref<Graphic> ref = graphic;
    return Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float v) {
                         // Writes alpha alone, so red, green and blue set by other code during the
                         // fade are kept.
                         if (ref) ref->color.a = v;
                     },
                     alpha, seconds, graphic);
}

Tween DOColor(Graphic* graphic, Color to, float seconds) {
    if (!Present(graphic, "DOColor")) return {};
    Ref<Graphic> ref = graphic;
    return Tween::To([ref] { return ref ? ref->color : Color{}; },
                     [ref](Color v) {
                         // Writes all four channels, so a DOFade running on the same graphic
                         // competes for alpha.
                         if (ref) ref->color = v;
                     },
                     to, seconds, graphic);
}

}  // namespace engine
