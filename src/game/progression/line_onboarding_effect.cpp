/*
 * Redraws on enabling and on every physics step; if an end or the renderer is missing, the points
 * stay unchanged.
 */
#include "game/progression/line_onboarding_effect.h"

#include "game/player/player_controller.h"

void LineOnboardingEffect::DrawLine() {
    if (!mainTarget || !line || !PlayerController::instance) return;
    line->SetPositions({PlayerController::instance->transform()->position(), mainTarget->position()});
}
