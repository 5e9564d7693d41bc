/*
 * Hands the configured scene number to the asynchronous scene loader.
 */
#include "game/core/boot_scene_loader.h"

#include "platform/data/scene_manager.h"

void BootSceneLoader::Start() { engine::SceneManager::LoadSceneAsync(bootScene); }
