/*
 * Reparents first, so the destination counts in the new parent's space; slide and hop share
 * animateTime and therefore end together.
 */
#include "game/production/item.h"

#include "platform/tween/tween.h"

void Item::MoveBottle(engine::Vector3 destinationPosition, engine::Transform* parent) {
    transform()->SetParent(parent);
    engine::Tween::LocalMove(transform(), destinationPosition, animateTime).SetEase(engine::Ease::Linear);
    if (bottle)
        engine::Tween::LocalJump(bottle->transform(), engine::Vector3{}, jumpPower, 1, animateTime).SetEase(engine::Ease::Linear);
}
