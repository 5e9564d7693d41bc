#pragma once
// A factory's site: bought through its cash unlock zone, then the player picks the variant it makes
// (Levelno), which shows the machine, its logo and its upgrade station. The choice survives
// restarts, per site and farm.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/cash_unlock_system.h"
#include "game/progression/upgrade_trigger_script.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"

class FactorySetup : public engine::Component {
public:
    enum class FactoryType : int32_t { None = 0, IceCream = 1, Cloth = 2, Bouquets = 3 };

    static constexpr int32_t kFlowerKinds = 3;  // a bouquet variant takes three flower kinds

    FactoryType factoryType = FactoryType::None;
    int32_t ID = 0;
    int32_t unlockAmount = 5;
    engine::Ref<CashUnlockSystem> _cashUnlockSystem;
    engine::Ref<UpgradeTriggerScript> upgradeTriggerScript;  // the site's upgrade station, shown with the machine
    engine::Ref<engine::GameObject> selectionCanvas;  // the variant choice
    engine::Ref<engine::GameObject> factory;          // the machine
    std::vector<engine::Ref<engine::GameObject>> icecreamlogos;  // one per variant

    // Scene object name + ID + farm index.
    std::string MyId() const;
    // The chosen variant (0 until one is chosen).
    int32_t Levelno() const;
    void SetLevelno(int32_t value) const;

    void Start() override;
    // A designer edited the price: the zone shows it.
    void OnValidate() override {
        if (_cashUnlockSystem) _cashUnlockSystem->TakePrice(unlockAmount);
    }

    void EnableFactory(bool value);
    // The panel's choices.
    void SelectIcecream(int32_t id);
    void SelectIcecreamAd(int32_t id);
    void EnableSelectionCanvas(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("factoryType", &FactorySetup::factoryType);
        v.Field("ID", &FactorySetup::ID);
        v.Field("unlockAmount", &FactorySetup::unlockAmount, engine::AtLeast(0));
        v.Field("_cashUnlockSystem", &FactorySetup::_cashUnlockSystem);
        v.Field("upgradeTriggerScript", &FactorySetup::upgradeTriggerScript);
        v.Field("selectionCanvas", &FactorySetup::selectionCanvas);
        v.Field("factory", &FactorySetup::factory);
        v.Field("icecreamlogos", &FactorySetup::icecreamlogos);
    }

private:
    void Choose(int32_t id);
};

namespace engine {
template <> struct EnumNames<FactorySetup::FactoryType> {
    using T = FactorySetup::FactoryType;
    static constexpr EnumName<T> values[] = {
        {"None", T::None}, {"IceCream", T::IceCream}, {"Cloth", T::Cloth}, {"Bouquets", T::Bouquets}};
};
}  // namespace engine
