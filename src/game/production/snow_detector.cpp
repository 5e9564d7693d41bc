/*
 * Turns trigger contacts into a particle emission rate, chosen by the other collider's tag, and
 * ties the sickle's visibility to this component being enabled.
 */
#include "game/production/snow_detector.h"

#include "platform/core/transform.h"

void SnowDetector::Start() {
    mainObject = transform()->parent();
    instance = this;
}

void SnowDetector::OnEnable() {
    if (sickle) sickle->SetActive(true);
}

void SnowDetector::OnDisable() {
    if (sickle) sickle->SetActive(false);
}

void SnowDetector::Spray(bool onSnow, float rate) {
    isOnSnow = onSnow;
    if (grassCuttingParticle) grassCuttingParticle->emission.rateOverTime = rate;
}

void SnowDetector::OnTriggerStay(engine::Collider* other) {
    // Grass sets isOnSnow as well, but with rate 0, so touching it stops the spray.
    if (other->CompareTag("Snow"))
        Spray(true, kSnowSpray);
    else if (other->CompareTag("grass"))
        Spray(true, 0);
}

// Entering a collider triggers nothing; leaving grass changes nothing.
void SnowDetector::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("Snow")) Spray(false, 0);
}
