#include "game/player/camera_dynamics.h"

// The rigs keep their follow offsets on themselves.
void CameraDynamics::Start() {
    if (!stackingController) stackingController = StackingController::OfPlayer();
    if (cineCamera) tempPos = cineCamera->followOffset;
    if (grassCineCamera) tempPosGrass = grassCineCamera->followOffset;
}
