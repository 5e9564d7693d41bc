#include "game/workers/ai_grass_picker.h"

#include "game/production/fields_manager.h"
#include "game/production/resource_controller.h"
#include "platform/core/transform.h"

bool AiGrassPicker::HasSource() { return OwnBundle() != nullptr; }

// Before any bundle was seen, the fields' last position means nothing: the feeder stays home.
engine::Vector3 AiGrassPicker::CollectingTarget() {
    if (const engine::GameObject* bundle = OwnBundle()) {
        sawBundle_ = true;
        lastSeen_ = bundle->transform()->position();
    }
    return sawBundle_ ? lastSeen_ : Home();
}

// The first bundle of its kind on the last field that has one (a feeder of grass leaves the
// flowers a hive eats).
const engine::GameObject* AiGrassPicker::OwnBundle() const {
    FieldsManager* fields = FieldsManager::instance.get();
    if (fields == nullptr) return nullptr;
    const engine::GameObject* found = nullptr;
    for (const auto& controller : fields->_resourceControllers) {
        if (!controller) continue;
        for (const auto& bundle : controller->bundle)
            if (bundle && Carries(bundle->GetComponent<ProductScript>())) {
                found = bundle.get();
                break;
            }
    }
    return found;
}
