#pragma once
// An animal pen: bought through its own unlock zone, then the player picks the animal that lives in
// it; from then on its feeding trough and collection spot work. The choice survives restarts, per
// pen and farm.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/cash_unlock_system.h"
#include "game/progression/unlocking_dependencies.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class AnimalFoodTrigger;
class FoodCollectTrigger;

class AnimalFoodSetupController : public engine::Component {
public:
    enum class Animal : int32_t { none = 0, cow = 1, hen = 2, sheep = 3, bee = 4, fish = 5 };

    static constexpr const char* kRewardPlacement = "Unlock_By_Ad";

    Animal animal = Animal::none;  // what the pen was authored for; nothing reads it
    int32_t ID = 0;
    bool unlocked = false;
    bool onRVAd = false;  // the pen's zone unlocks by waiting instead of paying
    int32_t unlockAmount = 5;
    engine::Ref<engine::GameObject> animalSetupGb;              // the whole pen interior
    std::vector<engine::Ref<engine::GameObject>> allAnimals;   // by animal index
    engine::Ref<AnimalFoodTrigger> animalFoodTrigger;
    engine::Ref<CashUnlockSystem> animalUnlockTrigger;
    engine::Ref<FoodCollectTrigger> foodCollectTrigger;
    std::vector<engine::Ref<engine::GameObject>> animatingGbs;  // animated open when bought
    engine::Ref<engine::GameObject> unlockParticles;
    engine::Ref<engine::GameObject> selectionCanvas;  // the animal choice
    engine::Ref<engine::TextGraphic> fishCash;
    engine::Ref<UnlockingDependencies> unlockingDependencies;

    // Scene object name + ID + farm index.
    std::string MyId() const;
    // The chosen animal (0 until one is chosen).
    int32_t Levelno() const;
    void SetLevelno(int32_t value) const;
    int32_t UnlockAmount() const;
    void SetUnlockAmount(int32_t value) const;

    void Awake() override;
    void Start() override;
    // A designer edited the price: the zone shows it.
    void OnValidate() override {
        if (animalUnlockTrigger) animalUnlockTrigger->TakePrice(unlockAmount);
    }

    void Init();
    void CheckUnlocking();
    void SetTriggers();
    void UnlockedAnimateSetup();
    void PreUnlockedSettings();
    void PreLockedSettings();
    void EnableCow();
    engine::GameObject* GetGow() const;
    // Bound to the zone's unlock actions: the pen is bought, the choice panel opens.
    void SetUnlocked();
    void PlayUnlockParticle();
    void EnableSelectionCanvas(bool value);
    // The panel's choices.
    void SelectCow(int32_t id);
    void SelectCowAd(int32_t id);
    // What the ad choice does with the ad's answer.
    void CowAdResult(int32_t id, bool rewarded);
    void SelectUnlockLogic();
    void AnimateSetup();
    void MoveAway_Player();
    void SetCashAmount(int32_t cash);
    bool IsUnlocked() const { return unlocked; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("animal", &AnimalFoodSetupController::animal);
        v.Field("ID", &AnimalFoodSetupController::ID);
        v.State("unlocked", &AnimalFoodSetupController::unlocked);
        v.Field("onRVAd", &AnimalFoodSetupController::onRVAd);
        v.Field("unlockAmount", &AnimalFoodSetupController::unlockAmount);
        v.Field("animalSetupGb", &AnimalFoodSetupController::animalSetupGb);
        v.Field("allAnimals", &AnimalFoodSetupController::allAnimals);
        v.Field("animalFoodTrigger", &AnimalFoodSetupController::animalFoodTrigger);
        v.Field("animalUnlockTrigger", &AnimalFoodSetupController::animalUnlockTrigger);
        v.Field("foodCollectTrigger", &AnimalFoodSetupController::foodCollectTrigger);
        v.Field("animatingGbs", &AnimalFoodSetupController::animatingGbs);
        v.Field("unlockParticles", &AnimalFoodSetupController::unlockParticles);
        v.Field("selectionCanvas", &AnimalFoodSetupController::selectionCanvas);
        v.Field("fishCash", &AnimalFoodSetupController::fishCash);
        v.State("unlockingDependencies", &AnimalFoodSetupController::unlockingDependencies);
    }

private:
    void ChooseAnimal(int32_t id);
    std::string UnlockItemEvent(const char* prefix) const;
};

namespace engine {
template <> struct EnumNames<AnimalFoodSetupController::Animal> {
    using T = AnimalFoodSetupController::Animal;
    static constexpr EnumName<T> values[] = {{"none", T::none}, {"cow", T::cow},   {"hen", T::hen},
                                             {"sheep", T::sheep}, {"bee", T::bee}, {"fish", T::fish}};
};
}  // namespace engine
