#include "game/production/factory_out_trigger.h"

#include <string>

#include "game/production/factory.h"

// Found on waking, so the factory's first frame (which fills the labels) already sees it.
void FactoryOutTrigger::Awake() { _factory = GetComponentInParent<Factory>(); }

void FactoryOutTrigger::SetInfo(int32_t current, int32_t target) {
    if (infoText) infoText->text = std::to_string(current) + "/" + std::to_string(target);
}

void FactoryOutTrigger::EnableMaxText(bool value) {
    if (maxText && maxText->activeSelf() != value) maxText->SetActive(value);
}
