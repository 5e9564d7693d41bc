// Crop and grass fields: locked fields hide what they grow, the panel's choices show the chosen kind
// and fill its bundle pool, and the choice comes back on the next start, per farm.
#include "game/production/field.h"

#include <set>

#include "carry_scene.h"
#include "scene_fixture.h"
#include "game/core/object_pool.h"
#include "game/production/fields_manager.h"
#include "game/production/resource_controller.h"
#include "game/progression/unlocking_dependencies.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// Builds crop and grass fields by hand, lets them start, makes a choice and reads the result back
// from the stored level, the active objects and the shared bundle pool. The kind is one index used
// throughout: it picks the pool entry, the crop visual in each patch and the grass object, so all
// three are built with this count. Choices pass through the PrefStore, which is why the test of a
// returning field writes its keys before the field exists. The last test reaches a grass field
// through scene JSON and its authored actions instead.
constexpr int kKinds = 3;

class FieldTest : public game_test::CarryTest {
protected:
    // The manager and the pool are made before any field. No test hands them to a field, so a
    // field has to find them by itself when it starts.
    void SetUp() override {
        CarryTest::SetUp();
        fields = GameObject::Create("FieldsManager")->AddComponent<FieldsManager>();
        pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
        pool->poolParnet = GameObject::Create("PoolParent")->transform();
        for (int kind = 0; kind < kKinds; ++kind) {
            // Entries are pushed in order of kind, so the bundle of kind 2 is entry 2, the index
            // that PoolSize reads.
            GameObject* bundle = engine::Engine::Get().CreateObject("Bundle", nullptr, engine::SceneMembership::Template);
            bundle->AddComponent<ProductScript>()->type = ProductScript::Type::grass;
            ObjectPool::PoolSettings settings;
            settings.objectToPool = bundle;
            // A filled pool therefore holds 5 bundles of the chosen kind, the number the tests
            // compare with.
            settings.amountToPool = 5;
            pool->poolSettings.push_back(settings);
        }
    }

    // The names matter because they become parts of the stored keys. A crop field with ID 1 on
    // farm 0 keeps its choice under MyLevelno_CropField10, and its zone keeps its purchase under
    // unlock_CropFieldZone10. The zone gets neither ID nor price here, so a test can see the field
    // pass them on.
    template <class F> F* MakeField(const std::string& name, int id) {
        GameObject* go = GameObject::Create(name);
        F* field = go->AddComponent<F>();
        field->ID = id;
        field->unlockAmount = 250;
        GameObject* zone = GameObject::Create(name + "Zone", go->transform());
        field->_cashUnlockSystem = zone->AddComponent<CashUnlockSystem>();
        field->selectionCanvas = GameObject::Create(name + "Panel");
        field->selectionCanvas->SetActive(false);
        return field;
    }

    CorpSetup* MakeCropField(int id = 1) {
        CorpSetup* field = MakeField<CorpSetup>("CropField", id);
        GameObject* patches = GameObject::Create("Patches", field->transform());
        patches->AddComponent<VegetablesController>();
        // Three patches, each with one visual per kind in order, so that crops[k] is the visual of
        // kind k.
        for (int i = 0; i < 3; ++i) {
            GameObject* patch = GameObject::Create("Patch", patches->transform());
            auto* crop = patch->AddComponent<VegetableScript>();
            for (int kind = 0; kind < kKinds; ++kind) crop->crops.emplace_back(GameObject::Create("Crop", patch->transform()));
        }
        field->corpPatch = patches;
        field->areaTrigger = GameObject::Create("CuttingArea", field->transform());
        return field;
    }

    GrassFieldSetup* MakeGrassField(int id = 1) {
        GrassFieldSetup* field = MakeField<GrassFieldSetup>("GrassField", id);
        for (int kind = 0; kind < kKinds; ++kind) {
            GameObject* food = GameObject::Create("Grass" + std::to_string(kind), field->transform());
            // Everything starts hidden, so an active grass object can only be the result of a
            // choice.
            food->SetActive(false);
            field->foodFactory.emplace_back(food);
        }
        field->grassTrigger = GameObject::Create("GrassArea", field->transform());
        return field;
    }

    // Every crop patch shows exactly the visual of `kind`.
    static bool ShowsKind(const CorpSetup* field, int kind) {
        for (const auto& food : field->_foodScript) {
            auto* crop = dynamic_cast<VegetableScript*>(food.get());
            // A visual must be active exactly when its index is the kind asked for, so a patch
            // that shows two crops fails just as one that shows none.
            for (int k = 0; k < kKinds; ++k)
                if (crop->crops[static_cast<size_t>(k)]->activeSelf() != (k == kind)) return false;
        }
        // With no patches the loops check nothing, so an empty list counts as a failure rather
        // than a match.
        return !field->_foodScript.empty();
    }
    size_t PoolSize(int kind) const { return pool->poolSettings[static_cast<size_t>(kind)].pooledObjects.size(); }

    FieldsManager* fields = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(FieldTest, ALockedCropFieldHidesItsPatchesAndHandsItsZoneItsPrice) {
    CorpSetup* field = MakeCropField(3);
    Seconds(0.1f);
    EXPECT_FALSE(field->corpPatch->activeSelf());
    EXPECT_FALSE(field->areaTrigger->activeSelf());
    // The zone was made without an ID or a price; the 3 and the 250 can only have come from the
    // field.
    EXPECT_EQ(field->_cashUnlockSystem->ID, 3);
    EXPECT_EQ(field->_cashUnlockSystem->UnlockAmount(), 250);
    EXPECT_EQ(field->_foodScript.size(), 3u);  // inactive patches included
    ASSERT_EQ(fields->_fields.size(), 1u);
    // No kind is chosen yet, so no bundles are made for kind 0 although it is the default level.
    EXPECT_EQ(PoolSize(0), 0u);
}

TEST_F(FieldTest, ChoosingACropShowsItAndFillsItsPool) {
    for (bool rewarded : {false, true}) {
        // The two passes use different IDs, so the second field reads its own key and does not
        // start with the choice stored by the first.
        CorpSetup* field = MakeCropField(rewarded ? 2 : 1);
        Seconds(0.1f);
        field->EnableSelectionCanvas(true);
        if (rewarded)
            field->SelectCropAd(2);
        else
            field->SelectCrop(2);
        // The key is the field's name, its ID and then the farm's number, here 0: for ID 1 it
        // reads MyLevelno_CropField10.
        EXPECT_EQ(PrefStore::GetInt("MyLevelno_CropField" + std::to_string(field->ID) + "0"), 2);
        EXPECT_EQ(field->Levelno(), 2);
        EXPECT_TRUE(field->corpPatch->activeSelf());
        EXPECT_TRUE(field->areaTrigger->activeSelf());
        EXPECT_FALSE(field->selectionCanvas->activeSelf());
        EXPECT_TRUE(ShowsKind(field, 2));
        // The pool is counted two frames after the choice, so a fill that takes a frame to run is
        // included.
        Frames(2);
        // At least 5 rather than exactly 5, because both passes share one pool and the second
        // starts with the bundles of the first.
        EXPECT_GE(PoolSize(2), 5u) << (rewarded ? "rewarded" : "plain");
    }
}

TEST_F(FieldTest, ABoughtCropFieldComesBackWithItsKind) {
    // Both keys have to be stored before the field is made, since it takes them up when it starts.
    // The first marks the zone as bought, the second holds kind 1; the closing 10 in each is ID 1
    // and farm 0.
    PrefStore::SetInt("unlock_CropFieldZone10", 1);
    PrefStore::SetInt("MyLevelno_CropField10", 1);
    CorpSetup* field = MakeCropField();
    Seconds(0.1f);
    EXPECT_TRUE(field->corpPatch->activeSelf());
    EXPECT_TRUE(ShowsKind(field, 1));
    EXPECT_EQ(PoolSize(1), 5u);
    // The kind is known already, so the player is not asked again.
    EXPECT_FALSE(field->selectionCanvas->activeSelf());
}

TEST_F(FieldTest, AGrassFieldShowsTheChosenKindsObjectAndItsTrigger) {
    GrassFieldSetup* field = MakeGrassField();
    Seconds(0.1f);
    // The trigger was created active, so it is the locked field that switched it off.
    EXPECT_FALSE(field->grassTrigger->activeSelf());
    field->EnableSelectionCanvas(true);
    field->SelectGrass(1);
    EXPECT_EQ(field->Levelno(), 1);
    EXPECT_TRUE(field->foodFactory[1]->activeSelf());
    EXPECT_FALSE(field->foodFactory[0]->activeSelf());
    EXPECT_TRUE(field->grassTrigger->activeSelf());
    EXPECT_FALSE(field->selectionCanvas->activeSelf());
    Frames(2);
    EXPECT_EQ(PoolSize(1), 5u);
}

TEST_F(FieldTest, TheRewardedGrassChoiceIsMadeWhateverTheAdSays) {
    GrassFieldSetup* field = MakeGrassField();
    Seconds(0.1f);
    field->EnableSelectionCanvas(true);
    field->SelectGrassAd(2);  // no ad network here: the answer is "not rewarded", at once
    EXPECT_EQ(field->Levelno(), 2);
    EXPECT_TRUE(field->foodFactory[2]->activeSelf());
    EXPECT_TRUE(field->grassTrigger->activeSelf());
    EXPECT_FALSE(field->selectionCanvas->activeSelf());
}

TEST_F(FieldTest, EachFarmKeepsItsOwnChoice) {
    GrassFieldSetup* field = MakeGrassField();
    Seconds(0.1f);
    // The choice is made on farm 0 and goes under the id GrassField10.
    field->SelectGrass(2);
    scene.upgrades->MainUpgradeLevel = 1;
    // The last digit follows the farm while the 1 before it is the field's ID, so changing the
    // farm makes the same field read another key.
    EXPECT_EQ(field->MyId(), "GrassField11");
    // Nothing is stored for farm 1, which reads as kind 0.
    EXPECT_EQ(field->Levelno(), 0);
    scene.upgrades->MainUpgradeLevel = 0;
    // Back on farm 0 the 2 is still there: reading the other farm's level did not overwrite it.
    EXPECT_EQ(field->Levelno(), 2);
}

TEST_F(FieldTest, ARandomFieldsKindIsOneOfTheFields) {
    EXPECT_EQ(fields->GetRandomResourceLevel(), 0);  // no field yet
    // Both fields have ID 1 and still keep separate levels, because the name is part of the key.
    MakeCropField(1)->SetLevelno(1);
    MakeGrassField(1)->SetLevelno(2);
    Seconds(0.1f);
    std::set<int> seen;
    // If both fields are equally likely, 50 draws miss one of them with a chance of 2 x 0.5^50, so
    // luck does not decide the result. Comparing whole sets also rejects a kind that no field has.
    for (int i = 0; i < 50; ++i) seen.insert(fields->GetRandomResourceLevel());
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

// As a scene file wires it: the zone's one-time action opens the panel, the panel's button chooses.
class FieldSceneTest : public game_test::SceneTest {};

TEST_F(FieldSceneTest, TheZonesUnlockActionOpensThePanelWhoseButtonChoosesTheKind) {
    UseScenes({{"Farm0", R"({"objects": [
      {"name": "Fields", "components": [{"type": "FieldsManager"}]},
      {"name": "GrassField", "components": [{"type": "GrassFieldSetup", "ID": 1, "unlockAmount": 200,
        "_cashUnlockSystem": "@GrassField/Zone:CashUnlockSystem", "selectionCanvas": "@Panel",
        "grassTrigger": "@GrassField/Area", "foodFactory": ["@GrassField/Grass", "@GrassField/Lush"]}],
       "children": [
        {"name": "Zone", "components": [{"type": "CashUnlockSystem"}, {"type": "UnlockingDependencies",
          "onUnlockActions": [{"target": "@GrassField:GrassFieldSetup", "call": "EnableSelectionCanvas", "argument": true}]}]},
        {"name": "Area", "active": false}, {"name": "Grass", "active": false}, {"name": "Lush", "active": false}]},
      {"name": "Panel", "active": false, "children": [
        {"name": "GrassButton", "components": [{"type": "UnlockingDependencies", "onUnlockActions": [
          {"target": "@GrassField:GrassFieldSetup", "call": "SelectGrass", "argument": 1}]}]}]}
    ]})"}});
    // The actions are only names in the JSON (target, call, argument). The dispatcher that turns
    // them into method calls has to be in place before the zone is unlocked.
    Registry().InstallAsEventDispatcher();
    LoadNow(0);
    Seconds(0.1f);
    GameObject* field = GameObject::Find("GrassField");
    ASSERT_NE(field, nullptr);
    // Unlocking is the only step taken here. The panel starts inactive, so finding it active
    // afterwards shows that the zone's action ran and passed its argument true.
    field->transform()->Find("Zone")->gameObject()->GetComponent<CashUnlockSystem>()->SetUnlocked();
    GameObject* panel = field->GetComponent<GrassFieldSetup>()->selectionCanvas.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeSelf());
    // The button's click: an authored list like any other (buttons live in the platform's registry).
    panel->transform()->Find("GrassButton")->gameObject()->GetComponent<UnlockingDependencies>()->OnUnlockActions();
    EXPECT_FALSE(panel->activeSelf());
    // The button's argument 1 is the index into foodFactory, whose second entry is Lush.
    EXPECT_EQ(field->GetComponent<GrassFieldSetup>()->Levelno(), 1);
    EXPECT_TRUE(field->transform()->Find("Lush")->gameObject()->activeSelf());
    EXPECT_TRUE(field->transform()->Find("Area")->gameObject()->activeSelf());
}

}  // namespace
