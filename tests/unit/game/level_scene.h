/*
 * Builds a level's managers in memory and hands them back as plain pointers, so a test can reach
 * each one without searching the scene. Build makes the HUD first, then the upgrades, the hints
 * and the economy, and adds the game manager last so that the others exist when it starts. The
 * pointers are borrowed: they dangle once the scene is unloaded or the engine is reset, and a new
 * Build is needed. Callers run a frame after Build when they need the start-up work done.
 */
#pragma once
// A level scene built in code: the HUD, the economy, the catalogue, the onboarding hints and the
// game manager, wired as a scene file would wire them.
#include <string>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/progression/onboarding_controller.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/joystick.h"
#include "platform/ui/text.h"

namespace game_test {

struct LevelScene {
    // Null until Build fills them in; game stays null unless Build is asked for a game manager.
    UiManager* ui = nullptr;
    EconomyManager* economy = nullptr;
    UpgradesManager* upgrades = nullptr;
    OnBoardingController* onboarding = nullptr;
    GameManager* game = nullptr;
    engine::Joystick* joystick = nullptr;

    engine::GameObject* Hint(const std::string& name) const {
        // A linear search that returns null for an unknown name. It needs a built scene, since
        // onboarding is dereferenced unchecked.
        for (const auto& entry : onboarding->onboardingsContainer)
            if (entry.name == name) return entry.onboardingObject.get();
        return nullptr;
    }

    // Hint names the economy and the start-up use, each with an inactive object, plus a repeating one.
    static LevelScene Build(int farm = 0, bool withGameManager = false) {
        using engine::GameObject;
        LevelScene s;
        GameObject* canvas = GameObject::Create("Canvas");
        // Each text sits under a holder of its own, so a counter can start hidden through its
        // parent while the text object itself stays active. Cash starts visible, the bottle and
        // grass counters hidden.
        auto label = [&](const std::string& name, bool parentActive) {
            GameObject* holder = GameObject::Create(name + "Holder", canvas->transform());
            holder->SetActive(parentActive);
            return GameObject::Create(name, holder->transform())->AddComponent<engine::Text>();
        };
        s.ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        s.ui->mainCashText = label("Cash", true);
        s.ui->milkBottleCount = label("BottleCount", false);
        s.ui->grassCount = label("GrassCount", false);
        s.joystick = GameObject::Create("Joystick", canvas->transform())->AddComponent<engine::Joystick>();
        s.ui->variableJoystick = s.joystick;
        s.ui->inAppPanel = GameObject::Create("InAppPanel", canvas->transform());
        s.ui->inAppPanel->SetActive(false);

        s.upgrades = GameObject::Create("Upgrades")->AddComponent<UpgradesManager>();
        s.upgrades->MainUpgradeLevel = farm;
        s.upgrades->GameUpgrades = {GameUpgrades{"MilkLevel", LevelName::MilkLevel, {}},
                                    GameUpgrades{"CropLevel", LevelName::CropLevel, {}}};

        s.onboarding = GameObject::Create("OnBoarding")->AddComponent<OnBoardingController>();
        for (const char* name : {"PickCash", "firstFish", "FirstPickMilk", "UnlockTableArea"}) {
            GameObject* hint = GameObject::Create(std::string(name) + "Arrow");
            hint->SetActive(false);
            // The name is wrapped in std::string because comparing two const char* would compare
            // addresses, not letters.
            s.onboarding->onboardingsContainer.push_back({name, hint, std::string(name) == "UnlockTableArea"});
        }
        s.economy = GameObject::Create("Economy")->AddComponent<EconomyManager>();
        if (withGameManager) s.game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        return s;
    }
};

}  // namespace game_test
