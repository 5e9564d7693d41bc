#include "game/workers/ai_grass_picker.h"

#include "game/production/fields_manager.h"

bool AiGrassPicker::HasSource() {
    FieldsManager* fields = FieldsManager::instance.get();
    return fields != nullptr && fields->GetAllBundlesCount() > 0;
}

// Before any bundle was seen, the fields' last position means nothing: the feeder stays home.
engine::Vector3 AiGrassPicker::CollectingTarget() {
    FieldsManager* fields = FieldsManager::instance.get();
    if (fields == nullptr) return Home();
    if (fields->GetAllBundlesCount() > 0) sawBundle_ = true;
    return sawBundle_ ? fields->GetBundlePosition() : Home();
}
