#pragma once
// A table station: a pay-to-unlock zone, then a selection panel of table variants; the chosen
// variant (saved per station and farm) is switched on, which books its first customers.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/cash_unlock_system.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"

class TableSetup : public engine::Component {
public:
    int32_t ID = 0;
    int32_t unlockAmount = 5;
    bool onRV = false;  // the zone is unlocked by a rewarded ad instead of cash
    engine::Ref<CashUnlockSystem> _cashUnlockSystem;
    engine::Ref<engine::GameObject> selectionCanvas;
    std::vector<engine::Ref<engine::GameObject>> tables;  // the variants, each holding a Table

    // Scene object name + ID + farm index, e.g. "Table01".
    std::string MyId() const;
    // The chosen variant, saved under "MyLevelno_" + MyId (0 when never chosen).
    int32_t Levelno() const;
    void SetLevelno(int32_t value) const;

    void Start() override;
    // A designer edited the price: the zone shows it.
    void OnValidate() override {
        if (_cashUnlockSystem) _cashUnlockSystem->TakePrice(unlockAmount);
    }

    void EnableTable(bool value);
    void SelectTable(int32_t id);
    // Chosen after a reward shown elsewhere: the same, then the ad-break timer starts over.
    void SelectTableAd(int32_t id);
    void EnableSelectionCanvas(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("ID", &TableSetup::ID);
        v.Field("unlockAmount", &TableSetup::unlockAmount, engine::AtLeast(0));
        v.Field("onRV", &TableSetup::onRV);
        v.Field("_cashUnlockSystem", &TableSetup::_cashUnlockSystem, engine::NotNull());
        v.Field("selectionCanvas", &TableSetup::selectionCanvas);
        v.Field("tables", &TableSetup::tables);
    }
};

// Groups the farm's table stations in the scene; it has no behaviour of its own.
class TablesManager : public engine::Component {
public:
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};
