#pragma once
// A field bought through its own unlock zone, on which the player chooses what grows: a crop field
// (CorpSetup) covered with cuttable patches, or a grass field (GrassFieldSetup) that shows the
// object kept for the chosen grass kind. The choice survives restarts, per farm.
#include <cstdint>
#include <string>
#include <vector>

#include "game/production/food.h"
#include "game/progression/cash_unlock_system.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

class Field : public engine::Component {
public:
    int32_t ID = 0;            // number of the field within its scene object name
    int32_t unlockAmount = 5;  // price handed to the unlock zone
    engine::Ref<CashUnlockSystem> _cashUnlockSystem;
    engine::Ref<engine::GameObject> selectionCanvas;  // the panel that picks the kind

    // Scene object name + ID + farm index.
    std::string MyId() const;
    // The chosen kind: selects the crop visual, the bundle pool and the food source.
    int32_t Levelno() const;
    void SetLevelno(int32_t value);

    void Start() override;
    virtual void Init() {}
    // A designer edited the price: the zone shows it.
    void OnValidate() override {
        if (_cashUnlockSystem) _cashUnlockSystem->TakePrice(unlockAmount);
    }
    void EnableSelectionCanvas(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("ID", &Field::ID);
        v.Field("unlockAmount", &Field::unlockAmount);
        v.Field("_cashUnlockSystem", &Field::_cashUnlockSystem);
        v.Field("selectionCanvas", &Field::selectionCanvas);
    }

protected:
    bool Unlocked() const { return _cashUnlockSystem && _cashUnlockSystem->IsUnlocked(); }
    // The kind was chosen on the panel: hide it.
    void CloseSelection() { EnableSelectionCanvas(false); }
};

class CorpSetup final : public Field {
public:
    engine::Ref<engine::GameObject> corpPatch;    // holds the patches
    engine::Ref<engine::GameObject> areaTrigger;  // the field's cutting area
    std::vector<engine::Ref<Food>> _foodScript;   // every patch, inactive ones included

    void Init() override;
    void EnableCropArea(bool value);
    void OpenCrop();
    void SelectCrop(int32_t id);
    // The rewarded choice; the reward is given before this is called.
    void SelectCropAd(int32_t id);

    template <class V> static void Describe(V& v) {
        Field::Describe(v);
        v.Field("corpPatch", &CorpSetup::corpPatch);
        v.Field("areaTrigger", &CorpSetup::areaTrigger);
        v.State("_foodScript", &CorpSetup::_foodScript);
    }
};

struct GrassColors {
    engine::Color topColorEnable;
    engine::Color bottomColorEnable;

    template <class V> static void Describe(V& v) {
        v.Field("topColorEnable", &GrassColors::topColorEnable);
        v.Field("bottomColorEnable", &GrassColors::bottomColorEnable);
    }
};

class GrassFieldSetup final : public Field {
public:
    std::vector<GrassColors> _grassColors;                 // read by no behaviour
    std::vector<engine::Ref<engine::GameObject>> foodFactory;  // one per grass kind, index = Levelno
    engine::Ref<engine::GameObject> grassPatchIOS;             // read by no behaviour
    engine::Ref<engine::GameObject> grassPatchAndroid;         // read by no behaviour
    engine::Ref<engine::GameObject> grassTrigger;              // the field's trigger area
    std::string grassMaterial;  // library material shared by the field's grass patches
    std::vector<engine::Ref<GrassScript>> _grassScripts;
    engine::Ref<engine::GameObject> newGrass;  // read by no behaviour
    std::string grassMaterialNew;              // read by no behaviour

    void Init() override;
    // Shows the chosen kind's object and fills its bundle pool (colours are not touched).
    void SetColors();
    void SelectGrass(int32_t id);
    // Asks for a rewarded video; whatever its outcome, the kind is chosen.
    void SelectGrassAd(int32_t id);
    void EnableGrass(bool value);

    template <class V> static void Describe(V& v) {
        Field::Describe(v);
        v.Field("_grassColors", &GrassFieldSetup::_grassColors);
        v.Field("foodFactory", &GrassFieldSetup::foodFactory);
        v.Field("grassPatchIOS", &GrassFieldSetup::grassPatchIOS);
        v.Field("grassPatchAndroid", &GrassFieldSetup::grassPatchAndroid);
        v.Field("grassTrigger", &GrassFieldSetup::grassTrigger);
        v.Field("grassMaterial", &GrassFieldSetup::grassMaterial);
        v.State("_grassScripts", &GrassFieldSetup::_grassScripts);
        v.Field("newGrass", &GrassFieldSetup::newGrass);
        v.Field("grassMaterialNew", &GrassFieldSetup::grassMaterialNew);
    }

private:
    void ChooseGrass(int32_t id);
};
