// Templates: loaded once as template objects, placed by copying, with overrides and grids.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/object_paths.h"

namespace data_test {
namespace {

// A pen: a feeder that points at its own trough, a kinds component that points into itself.
const char* kPen = R"json({"objects": [{
  "name": "Pen",
  "transform": {"position": [0, 0, 5]},
  "components": [{"type": "Life", "label": "pen"}],
  "children": [
    {"name": "Trough", "components": [{"type": "Feeder", "portions": 2}]},
    {"name": "Sign", "active": false, "components": [
      {"type": "Kinds", "object": "@Pen/Trough", "feeder": "@Pen/Trough:Feeder", "prefab": "template:Cow",
       "onClick": [{"target": "@Pen/Trough", "call": "AddPortions", "argument": 1}]}
    ]}
  ]
}]})json";

// Each test starts with two templates registered: Pen, and the Cow that Pen's Sign names as
// "template:Cow". A test that needs another one registers it before loading a scene that places
// it.
class Templates : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Template("Pen", kPen);
        Template("Cow", R"({"objects": [{"name": "Cow"}]})");
    }
};

TEST_F(Templates, TemplatesAreNeverSteppedNorFound) {
    // The entry gives nothing but the template's name, so source and copy are both called Pen. The
    // searches below therefore compare pointers to tell which of the two was found.
    auto roots = Load(R"({"objects": [{"template": "Pen"}]})");
    ASSERT_EQ(roots.size(), 1u);
    std::string error;
    GameObject* source = loader.Template("Pen", error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(source->membership(), SceneMembership::Template);
    EXPECT_FALSE(source->activeInHierarchy());
    Frames(3);
    EXPECT_EQ(source->GetComponent<Life>()->updates, 0);
    EXPECT_EQ(roots[0]->GetComponent<Life>()->updates, 3);
    // Only the copy wakes; searches see only the copy.
    EXPECT_EQ(g_life, (std::vector<std::string>{"pen.Awake", "pen.OnEnable", "pen.Start"}));
    // The source has a Feeder in its Trough as well, so a search that reached templates would give
    // 2 here.
    EXPECT_EQ(FindObjectsOfType<Feeder>(true).size(), 1u);
    EXPECT_EQ(GameObject::Find("Pen"), roots[0]);
    EXPECT_EQ(FindSceneObject("Pen"), roots[0]);
}

TEST_F(Templates, ReferencesInsideACopyPointAtTheCopy) {
    // The references in kPen use the template root's own name, as in "@Pen/Trough", while these
    // copies are called PenA and PenB. Looking that path up by name in the loaded scene would
    // therefore miss; each reference has to follow its own copy.
    auto roots = Load(R"({"objects": [{"template": "Pen", "name": "PenA"}, {"template": "Pen", "name": "PenB"}]})");
    ASSERT_EQ(roots.size(), 2u);
    for (GameObject* pen : roots) {
        GameObject* trough = pen->transform()->Find("Trough")->gameObject();
        auto* kinds = pen->transform()->Find("Sign")->gameObject()->GetComponent<Kinds>();
        EXPECT_EQ(kinds->object.get(), trough) << pen->name();
        EXPECT_EQ(kinds->feeder.get(), trough->GetComponent<Feeder>()) << pen->name();
        ASSERT_EQ(kinds->onClick.calls.size(), 1u);
        // The call was written with the object Trough as its target, yet it holds that object's
        // Feeder component.
        EXPECT_EQ(kinds->onClick.calls[0].target.get(), static_cast<Object*>(trough->GetComponent<Feeder>()));
        // A reference to another template stays one: it is how a spawner copies it.
        EXPECT_EQ(kinds->prefab->membership(), SceneMembership::Template);
        EXPECT_EQ(loader.TemplateName(kinds->prefab.get()), "Cow");
    }
    // PenB's call adds its argument 1 to PenB's trough, 2 + 1 = 3. If the copies shared a target,
    // PenA's 2 would not hold.
    roots[1]->transform()->Find("Sign")->gameObject()->GetComponent<Kinds>()->onClick.Invoke();
    EXPECT_EQ(roots[0]->transform()->Find("Trough")->gameObject()->GetComponent<Feeder>()->portions, 2);
    EXPECT_EQ(roots[1]->transform()->Find("Trough")->gameObject()->GetComponent<Feeder>()->portions, 3);
}

TEST_F(Templates, OverridesReachAnyFieldOfAnyObjectInside) {
    // Override paths start below the copy's root, so "Trough" and not "CowPen/Trough"; an override
    // without a path goes to the root itself. "@Farm/Barn" points outside the copy, at a sibling
    // listed after the pen, so it can be settled only once that later entry exists.
    auto roots = Load(R"json({"objects": [
      {"name": "Farm", "children": [
        {"template": "Pen", "name": "CowPen", "tag": "Pen", "active": true,
         "transform": {"position": [10, 0, 0]},
         "overrides": [
           {"path": "Trough", "type": "Feeder", "field": "portions", "value": 9},
           {"path": "Sign", "type": "GameObject", "field": "active", "value": true},
           {"path": "Sign", "type": "Transform", "field": "scale", "value": [3, 3, 3]},
           {"path": "Sign", "type": "Kinds", "field": "slot", "value": {"label": "milk"}},
           {"path": "Sign", "type": "Kinds", "field": "object", "value": "@Farm/Barn"},
           {"type": "Life", "field": "label", "value": "cows"}
         ]},
        {"name": "Barn"}
      ]}
    ]})json");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* pen = roots[0]->transform()->Find("CowPen")->gameObject();
    GameObject* sign = pen->transform()->Find("Sign")->gameObject();
    EXPECT_EQ(pen->tag(), "Pen");
    // The entry's position replaces the template's (0, 0, 5); if it were added, z would be 5.
    EXPECT_EQ(pen->transform()->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(pen->transform()->Find("Trough")->gameObject()->GetComponent<Feeder>()->portions, 9);
    // This needs Sign's own flag, false in the template, and active parents above it.
    EXPECT_TRUE(sign->activeInHierarchy());
    EXPECT_EQ(sign->transform()->localScale(), Vector3(3, 3, 3));
    auto* kinds = sign->GetComponent<Kinds>();
    EXPECT_EQ(kinds->slot.label, "milk");
    EXPECT_EQ(kinds->object.get(), roots[0]->transform()->Find("Barn")->gameObject());
    // Fields the overrides leave alone keep the template's values.
    EXPECT_EQ(kinds->feeder.get(), pen->transform()->Find("Trough")->gameObject()->GetComponent<Feeder>());
    EXPECT_EQ(pen->GetComponent<Life>()->label, "cows");

    // The template itself is untouched.
    std::string error;
    GameObject* source = loader.Template("Pen", error);
    EXPECT_EQ(source->transform()->Find("Trough")->gameObject()->GetComponent<Feeder>()->portions, 2);
    EXPECT_EQ(source->transform()->localPosition(), Vector3(0, 0, 5));
}

TEST_F(Templates, AGridEntryPlacesEveryCopy) {
    Template("Patch", R"({"objects": [{"name": "Patch", "components": [{"type": "Feeder"}]}]})");
    auto roots = Load(R"json({"objects": [{"name": "Field", "children": [
        {"template": "Patch", "transform": {"position": [1, 0, 2]},
         "grid": {"rows": 20, "columns": 20, "spacing": [0.5, 2]},
         "overrides": [{"type": "Feeder", "field": "portions", "value": 3}]}
    ]}]})json");
    ASSERT_EQ(roots.size(), 1u);
    Transform* field = roots[0]->transform();
    ASSERT_EQ(field->childCount(), 400);
    EXPECT_EQ(FindSceneObjects("Field/Patch*", true).size(), 400u);
    struct Case {
        int index;
        Vector3 position;
    };
    // Copies are numbered row by row, so index = row * 20 + column, and each sits at the entry's
    // position plus (column * 0.5, 0, row * 2). Index 20 is row 1, column 0: (1, 0, 4). Index 399
    // is row 19, column 19: x = 1 + 9.5 = 10.5 and z = 2 + 38 = 40.
    for (Case c : {Case{0, {1, 0, 2}}, Case{1, {1.5f, 0, 2}}, Case{20, {1, 0, 4}}, Case{399, {10.5f, 0, 40}}}) {
        GameObject* patch = field->GetChild(c.index)->gameObject();
        EXPECT_EQ(patch->name(), "Patch (" + std::to_string(c.index) + ")");
        EXPECT_EQ(patch->transform()->localPosition(), c.position) << patch->name();
        EXPECT_EQ(patch->GetComponent<Feeder>()->portions, 3);
    }
}

TEST_F(Templates, TemplatesNestAndCopyWithoutReadingFilesAgain) {
    Template("Farm", R"json({"objects": [{"name": "Farm", "children": [
        {"template": "Pen", "name": "Pen1"},
        {"template": "Pen", "name": "Pen2", "overrides": [{"path": "Trough", "type": "Feeder", "field": "portions", "value": 5}]}
    ]}]})json");
    std::string error;
    // This load has to come before the files are removed below. It brings in Pen too, since Farm
    // places it twice.
    GameObject* farm = loader.Template("Farm", error);
    ASSERT_NE(farm, nullptr) << error;
    // Pen1 was itself placed from a template, but inside another template it counts as part of
    // that template and not of the scene.
    EXPECT_EQ(farm->transform()->Find("Pen1/Sign")->gameObject()->membership(), SceneMembership::Template);

    // Once loaded, files are never read again: copies come from the template objects.
    assets->Remove("templates/Farm.json");
    assets->Remove("templates/Pen.json");
    auto roots = Load(R"({"objects": [{"template": "Farm"}, {"template": "Farm", "name": "Farm2"}]})");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->transform()->Find("Pen2/Trough")->gameObject()->GetComponent<Feeder>()->portions, 5);
    auto* sign = roots[1]->transform()->Find("Pen2/Sign")->gameObject()->GetComponent<Kinds>();
    // The reference has been through two copies by now, Pen into Farm and Farm into the scene, and
    // has to end at Farm2's own Pen2, not at Pen1 or at the template.
    EXPECT_EQ(sign->object.get(), roots[1]->transform()->Find("Pen2/Trough")->gameObject());
    // Copied in code, the way a spawner does, references move with the copy too.
    GameObject* third = Instantiate(farm);
    EXPECT_EQ(third->transform()->Find("Pen1/Sign")->gameObject()->GetComponent<Kinds>()->object.get(),
              third->transform()->Find("Pen1/Trough")->gameObject());
}

TEST_F(Templates, InstanceChildrenAreAddedToEachCopy) {
    auto roots = Load(R"json({"objects": [
        {"template": "Pen", "grid": {"rows": 1, "columns": 2}, "children": [{"name": "Flag", "components": [{"type": "Feeder"}]}]}
    ]})json");
    ASSERT_EQ(roots.size(), 2u);
    for (GameObject* pen : roots) EXPECT_NE(pen->transform()->Find("Flag"), nullptr) << pen->name();
    // Neither a position nor a spacing is given, so the second column lands one unit along x from
    // the template's own (0, 0, 5).
    EXPECT_EQ(roots[1]->transform()->localPosition(), Vector3(1, 0, 5));
}

TEST_F(Templates, TemplatesSurviveSceneChangesAndReloadAfterAnEngineReset) {
    std::string error;
    GameObject* first = loader.Template("Pen", error);
    ASSERT_NE(first, nullptr);
    Engine::Get().UnloadSceneObjects();
    // Unloading the scene leaves templates alone: the same object comes back, not a fresh load.
    EXPECT_EQ(loader.Template("Pen", error), first);
    Engine::Get().Reset();
    GameObject* again = loader.Template("Pen", error);
    ASSERT_NE(again, nullptr) << error;
    // After a reset the pointer is not compared with the first one, as a new object could get the
    // old address. The name shows that the loader knows the new object as Pen.
    EXPECT_EQ(loader.TemplateName(again), "Pen");
}

}  // namespace
}  // namespace data_test
