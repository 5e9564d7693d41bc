// Objects by path and by pattern; what a loaded scene looks like from outside.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/object_paths.h"

namespace data_test {
namespace {

TEST(PathPatterns, MatchNamesAndSegments) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"Farm/Pen", "Farm/Pen", true},
        {"Farm/Pen", "Farm/Pen/Trough", false},
        {"Farm/*", "Farm/Pen", true},
        {"Farm/*", "Farm", false},
        {"Farm/Patch*", "Farm/Patch (12)", true},
        {"Farm/Patch*", "Farm/Pen", false},
        {"Farm/P?n", "Farm/Pen", true},
        {"Farm/*en*", "Farm/Hen house", true},
        {"**/Trough", "Farm/Pens/CowPen/Trough", true},
        {"**/Trough", "Trough", true},
        {"Farm/**", "Farm", true},
        {"Farm/**/Sign", "Farm/Pen/Sign", true},
        {"Farm/**/Sign", "Hud/Sign", false},
        {"**", "Anything/At/All", true},
        {"*", "Farm/Pen", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PathMatches(c.pattern, c.path), c.matches) << c.pattern << " ~ " << c.path;
}

// Adds nothing to DataTest; it gives these tests a suite name of their own.
class LoadedScene : public DataTest {};

TEST_F(LoadedScene, RootsWakeInFileOrderAndSwitchedOffOnesSleep) {
    auto roots = Load(R"json({"objects": [
        {"name": "B", "components": [{"type": "Life", "label": "b"}]},
        {"name": "A", "active": false, "components": [{"type": "Life", "label": "a"}],
         "children": [{"name": "Deep", "components": [{"type": "Life", "label": "deep"}]}]},
        {"name": "C", "children": [{"name": "Off", "active": false, "components": [{"type": "Life", "label": "off"}]},
                                   {"name": "On", "components": [{"type": "Life", "label": "on"}]}]}
    ]})json");
    ASSERT_EQ(roots.size(), 3u);
    // The log shows depth-first file order, with Awake and OnEnable of one object together before
    // the next object starts. A and Off are switched off and Deep sits under A, so none of the
    // three logs anything.
    EXPECT_EQ(g_life, (std::vector<std::string>{"b.Awake", "b.OnEnable", "on.Awake", "on.OnEnable"}));
    std::vector<std::string> names;
    for (GameObject* root : SceneAndPersistentRoots()) names.push_back(root->name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(roots[1]->membership(), SceneMembership::Scene);
    // An inactive root still counts as part of the scene and keeps its place among the roots; only
    // its callbacks are held back.
    EXPECT_FALSE(roots[1]->activeSelf());

    // Paths reach switched-off objects; plain searches do not.
    EXPECT_EQ(FindSceneObject("A/Deep"), roots[1]->transform()->Find("Deep")->gameObject());
    EXPECT_EQ(FindSceneObject("C/Off")->name(), "Off");
    EXPECT_EQ(GameObject::Find("C/Off"), nullptr);
    EXPECT_EQ(FindSceneObject("C/Nothing"), nullptr);
    // The six are B, A, Deep, C, Off and On. Passing true keeps those active in the hierarchy,
    // which leaves B, C and On; Deep drops out because of its parent, though its own flag is on.
    EXPECT_EQ(FindSceneObjects("**", false).size(), 6u);
    EXPECT_EQ(FindSceneObjects("**", true).size(), 3u);
    // Switching the parent on wakes the child for the first time. The last entry is Deep's because
    // the parent is handled before its children.
    roots[1]->SetActive(true);
    EXPECT_EQ(g_life.back(), "deep.OnEnable");
}

TEST_F(LoadedScene, TemplatesAreOutOfReachOfPaths) {
    Template("Cow", R"({"objects": [{"name": "Cow", "children": [{"name": "Head"}]}]})");
    std::string error;
    // Building the template first matters: the searches below would find nothing anyway if no Cow
    // had been made yet.
    ASSERT_NE(loader.Template("Cow", error), nullptr) << error;
    EXPECT_EQ(FindSceneObject("Cow"), nullptr);
    EXPECT_EQ(FindSceneObject("Cow/Head"), nullptr);
    EXPECT_TRUE(FindSceneObjects("**", false).empty());
}

}  // namespace
}  // namespace data_test
