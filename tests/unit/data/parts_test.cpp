// Scene parts: a file of objects that scenes include where the entry stands, references resolving
// between the part and the scene both ways, with overrides from the including entry.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/object_paths.h"

namespace data_test {
namespace {

// Two roots: a feeder that points into the scene (at an object every including scene must have)
// and a kinds component that points at the part's own feeder.
const char* kBase = R"json({"objects": [
  {"name": "Game", "components": [{"type": "Feeder", "portions": 4}],
   "children": [{"name": "Counter", "components": [{"type": "Kinds", "object": "@Farm/Barn", "feeder": "@Game:Feeder"}]}]},
  {"name": "Sun", "components": [{"type": "Life", "label": "sun"}]}
]})json";

// Puts the part Base in place before each test, so a scene can include it by name. Base refers to
// @Farm/Barn, so a scene that includes it must have that object or the load fails.
class Parts : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Part("Base", kBase);
    }
    // The name given here is the one an include entry uses: Base is stored as parts/Base.json,
    // which error texts show as assets/parts/Base.json.
    void Part(const std::string& name, const std::string& text) { assets->Put("parts/" + name + ".json", text); }
};

TEST_F(Parts, APartsObjectsStandWhereItIsIncludedAndReferToTheSceneBothWays) {
    auto roots = Load(R"json({"objects": [
      {"name": "First"},
      {"include": "Base"},
      {"name": "Farm", "children": [
        {"name": "Barn", "components": [{"type": "Kinds", "feeder": "@Game:Feeder", "object": "@Sun"}]}]}
    ]})json");
    // The one include entry expands to Base's two roots, so three entries in the file become four
    // roots, with Game and Sun between First and Farm.
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0]->name(), "First");
    EXPECT_EQ(roots[1]->name(), "Game");
    EXPECT_EQ(roots[2]->name(), "Sun");
    EXPECT_EQ(roots[3]->name(), "Farm");
    GameObject* barn = FindSceneObject("Farm/Barn");
    auto* counter = FindSceneObject("Game/Counter")->GetComponent<Kinds>();
    // Farm comes after the include in the file, so this reference can only resolve once the
    // objects of the whole scene exist. A bare path such as @Farm/Barn gives the object; a suffix
    // as in @Game:Feeder gives that component on it.
    EXPECT_EQ(counter->object.get(), barn);
    EXPECT_EQ(counter->feeder.get(), roots[1]->GetComponent<Feeder>());
    EXPECT_EQ(barn->GetComponent<Kinds>()->feeder.get(), roots[1]->GetComponent<Feeder>());
    EXPECT_EQ(barn->GetComponent<Kinds>()->object.get(), roots[2]);
    // Included objects wake as the scene's own, in file order.
    EXPECT_EQ(g_life, (std::vector<std::string>{"sun.Awake", "sun.OnEnable"}));
}

// Two kinds of path meet here. An override's path starts at the included part's own roots
// (Fence/Post), while a reference starts at the scene's root (@Farm/Gate:Feeder), even when it is
// the value of an override.
TEST_F(Parts, OverridesNameObjectsFromThePartsRootsAndPartsNest) {
    // References always start at a root of the scene, wherever the part stands.
    Part("Gate", R"({"objects": [{"name": "Gate", "components": [{"type": "Feeder", "portions": 4}]}]})");
    // Yard includes Gate in its turn and changes its portions from 4 to 6 on the way, so the scene
    // sees Gate only through Yard.
    Part("Yard", R"json({"objects": [
      {"name": "Fence", "components": [{"type": "Feeder"}],
       "children": [{"name": "Post", "components": [{"type": "Kinds", "object": "@Farm/Barn"}]}]},
      {"include": "Gate", "overrides": [{"path": "Gate", "type": "Feeder", "field": "portions", "value": 6}]},
      {"name": "Sun"}
    ]})json");
    auto roots = Load(R"json({"objects": [
      {"name": "Farm", "children": [
        {"name": "Barn"},
        {"include": "Yard", "overrides": [
          {"path": "Fence", "type": "Feeder", "field": "portions", "value": 7},
          {"path": "Fence/Post", "type": "Kinds", "field": "feeder", "value": "@Farm/Gate:Feeder"},
          {"path": "Sun", "type": "GameObject", "field": "active", "value": false},
          {"path": "Sun", "type": "Transform", "field": "position", "value": [1, 2, 3]}]}]}
    ]})json");
    // An include inside a children list adds the part's roots as children there, so Farm stays the
    // only root.
    ASSERT_EQ(roots.size(), 1u);
    Transform* farm = roots[0]->transform();
    // The four are Barn, then Fence, Gate and Sun from Yard. Gate comes from the nested include
    // and still stands directly under Farm, with no object in between for either part.
    ASSERT_EQ(farm->childCount(), 4);
    EXPECT_EQ(farm->Find("Fence")->gameObject()->GetComponent<Feeder>()->portions, 7);
    // The inner include's override holds over the part's own value.
    auto* gate = farm->Find("Gate")->gameObject()->GetComponent<Feeder>();
    EXPECT_EQ(gate->portions, 6);
    auto* post = farm->Find("Fence/Post")->gameObject()->GetComponent<Kinds>();
    EXPECT_EQ(post->object.get(), farm->Find("Barn")->gameObject());
    // The part's Post names no feeder. The scene's override supplies one, and it points at an
    // object that comes from another part.
    EXPECT_EQ(post->feeder.get(), gate);
    GameObject* sun = farm->Find("Sun")->gameObject();
    // The types GameObject and Transform in an override address the object's own flag and
    // placement, so Sun can be changed without having a component in its list.
    EXPECT_FALSE(sun->activeSelf());
    EXPECT_EQ(sun->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(Parts, BrokenIncludesNameTheFileAndPlaceOfTheFault) {
    // Loop includes Loop2, which includes Loop again. The fault is reported where the circle
    // closes, so the error names Loop2.json and the child entry there, not the scene that started
    // it.
    Part("Loop", R"({"objects": [{"include": "Loop2"}]})");
    Part("Loop2", R"({"objects": [{"name": "X", "children": [{"include": "Loop"}]}]})");
    Part("BadField", R"({"objects": [{"name": "X", "components": [{"type": "Feeder", "portions": "many"}]}]})");
    // The text stops after 22 characters, so the parser reports column 23, one past the end.
    Part("Torn", R"({"objects": [{"name": )");
    // Holder is itself well formed, and Base exists. What is refused is a template holding an
    // include, and the error appears once a scene uses the template.
    Template("Holder", R"({"objects": [{"name": "Holder", "children": [{"include": "Base"}]}]})");
    struct Case {
        const char* what;
        const char* scene;
        const char* error;
    };
    // The file at the start of each error is the one that holds the faulty entry: the scene for a
    // bad include or override, the part for a bad field or reference inside it. Scenes that test
    // overrides also contain Farm/Barn, so that Base's own reference resolves and the override is
    // the only fault.
    const Case cases[] = {
        {"no such part", R"({"objects": [{"include": "Nope"}]})",
         "assets/scenes/test.json: /objects/0/include: unknown part 'Nope' (no file assets/parts/Nope.json)"},
        {"a name leaving the folder", R"({"objects": [{"include": "../scenes/test"}]})",
         "assets/scenes/test.json: /objects/0/include: bad part name '../scenes/test'"},
        {"not a name", R"({"objects": [{"include": 3}]})",
         "assets/scenes/test.json: /objects/0/include: expected a string, got an integer"},
        {"a key an include does not have", R"({"objects": [{"include": "Base", "name": "X"}]})",
         "assets/scenes/test.json: /objects/0/name: unknown key 'name' of an include (expected include, overrides)"},
        {"a cycle", R"({"objects": [{"include": "Loop"}]})",
         "assets/parts/Loop2.json: /objects/0/children/0/include: include cycle: Loop -> Loop2 -> Loop"},
        {"a bad field inside the part", R"({"objects": [{"include": "BadField"}]})",
         "assets/parts/BadField.json: /objects/0/components/0/portions: expected an integer, got a string ('many')"},
        {"a part that is not JSON", R"({"objects": [{"include": "Torn"}]})",
         "assets/parts/Torn.json: invalid JSON: parse error at line 1, column 23: syntax error while parsing value "
         "- unexpected end of input; expected '[', '{', or a literal"},
        {"a reference the scene does not satisfy", R"({"objects": [{"include": "Base"}]})",
         "assets/parts/Base.json: /objects/0/children/0/components/0/object: unresolved reference '@Farm/Barn': no "
         "object at 'Farm/Barn'"},
        {"an override without a path", R"json({"objects": [{"name": "Farm", "children": [{"name": "Barn"}]},
           {"include": "Base", "overrides": [{"type": "Feeder", "field": "portions", "value": 1}]}]})json",
         "assets/scenes/test.json: /objects/1/overrides/0: an override of a part needs a \"path\" from one of its roots"},
        {"an override of an object the part lacks", R"json({"objects": [{"name": "Farm", "children": [{"name": "Barn"}]},
           {"include": "Base", "overrides": [{"path": "Moon", "type": "Feeder", "field": "portions", "value": 1}]}]})json",
         "assets/scenes/test.json: /objects/1/overrides/0/path: part Base has no object 'Moon'"},
        {"an override of a component the object lacks", R"json({"objects": [{"name": "Farm", "children": [{"name": "Barn"}]},
           {"include": "Base", "overrides": [{"path": "Sun", "type": "Feeder", "field": "portions", "value": 1}]}]})json",
         "assets/scenes/test.json: /objects/1/overrides/0/type: 'Sun' in part Base has no Feeder"},
        {"a template including a part", R"({"objects": [{"template": "Holder"}]})",
         "assets/templates/Holder.json: /objects/0/children/0/include: a template cannot include a scene part (place a "
         "template instead)"},
    };
    Frame();
    // The baseline is taken after a frame, as the later counts are, so both are read at the same
    // point. One baseline serves all cases, so an object left behind by one case shows up in the
    // checks that follow.
    size_t before = Engine::Get().ObjectCount();
    for (const Case& c : cases) {
        EXPECT_EQ(LoadError(c.scene), c.error) << c.what;
        EXPECT_TRUE(SceneAndPersistentRoots().empty()) << c.what;
        Frame();
        // The roots alone would miss an object that was built but never placed in the scene; the
        // engine's total count catches it.
        EXPECT_EQ(Engine::Get().ObjectCount(), before) << c.what;
    }
}

}  // namespace
}  // namespace data_test
