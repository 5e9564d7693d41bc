// The inspector's write-back: a field edited on a live object goes into its entry in the scene
// file, every other byte of the file stays, and loading the file again gives the edited value.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/field_edit.h"
#include "platform/data/object_paths.h"
#include "platform/data/write_back.h"

namespace data_test {
namespace {

// The text holds what a parse and rewrite would lose: comments, uneven spacing and line breaks.
// Cow and Sheep have the same maxLevel of 3, so an edit must be placed by object path and not by
// matching the value.
const char* const kScene = R"({
  // Two pens; the second was copied from the first and then tuned.
  "objects": [
    {"name": "Pens", "children": [
      {"name": "Cow",   "components": [{"type": "Rules", "maxLevel": 3 /* was 2 */}]},
      {"name": "Sheep", "transform": {"position": [4, 0, 0]},
       "components": [{"type": "Rules", "maxLevel": 3}, {"type": "Feeder"}]}
    ]},
    {"template": "Pen", "name": "Placed"}
  ]
}
)";

// The scene's last entry places the template Pen, so it is registered before a test loads the
// scene.
class WriteBack : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Template("Pen", R"({"objects": [{"name": "Pen", "components": [{"type": "Rules"}]}]})");
    }
};

TEST_F(WriteBack, AnEditedFieldRoundTripsAndTheRestOfTheFileStays) {
    Load(kScene);
    GameObject* sheep = FindSceneObject("Pens/Sheep");
    ASSERT_NE(sheep, nullptr);
    // An empty string means success, here and from WriteBackFields; otherwise the result is the
    // error message.
    ASSERT_EQ(EditField(sheep->GetComponent<Rules>(), "maxLevel", Json(5), registry), "");
    std::string text = kScene;
    ASSERT_EQ(WriteBackFields(text, "assets/scenes/test.json", "Pens/Sheep",
                              {{"Rules", "maxLevel", FieldValues(sheep->GetComponent<Rules>(), registry)["maxLevel"]}}),
              "");
    std::string expected = kScene;
    // The 33 characters replaced are the whole searched text. It matches Sheep alone, because in
    // Cow's entry a comment stands between the 3 and the closing brace.
    expected.replace(expected.find("[{\"type\": \"Rules\", \"maxLevel\": 3}"), 33,
                     "[{\"type\": \"Rules\", \"maxLevel\": 5}");
    EXPECT_EQ(text, expected);

    // The edited objects go first, so that the lookups below find the ones built from the text and
    // not the live ones that already hold 5.
    Engine::Get().UnloadSceneObjects();
    Load(text);
    EXPECT_EQ(FindSceneObject("Pens/Sheep")->GetComponent<Rules>()->maxLevel, 5);
    EXPECT_EQ(FindSceneObject("Pens/Cow")->GetComponent<Rules>()->maxLevel, 3);
}

TEST_F(WriteBack, FieldsNotInTheFileAreAdded) {
    std::string text = kScene;
    // Cow has no Feeder component in the file, and write-back does not add one. That single
    // failure rejects the whole batch, including the three edits that succeed on their own below.
    ASSERT_EQ(WriteBackFields(text, "f", "Pens/Cow",
                              {{"Feeder", "portions", Json(2)},
                               {"Rules", "rate", Json(0.25)},
                               {"GameObject", "tag", Json("Pen")},
                               {"Transform", "position", Json::array({1, 0, 2})}}),
              "f: Pens/Cow Feeder.portions: no value at /objects/Pens/children/Cow/components/Feeder/portions");
    EXPECT_EQ(text, kScene);  // nothing written when one edit cannot be
    ASSERT_EQ(WriteBackFields(text, "f", "Pens/Cow",
                              {{"Rules", "rate", Json(0.25)},
                               {"GameObject", "tag", Json("Pen")},
                               {"Transform", "position", Json::array({1, 0, 2})}}),
              "");
    // A new field goes straight after the last value, so rate lands before the comment, which
    // stays. GameObject fields go into the object's own entry, and a missing transform is created
    // there with the position inside.
    EXPECT_NE(
        text.find(
            R"({"name": "Cow",   "components": [{"type": "Rules", "maxLevel": 3, "rate": 0.25 /* was 2 */}], "tag": "Pen", "transform": {"position": [1,0,2]}})"),
        std::string::npos)
        << text;
}

TEST_F(WriteBack, RefusesObjectsTheFileDoesNotWriteAsEntries) {
    // Three ways to have no entry to edit: an object placed from a template, a name that is
    // nowhere in the file, and a missing child of an object that is there. No scene is loaded, so
    // the answer comes from the text alone.
    for (const char* path : {"Placed", "Pens/Horse", "Pens/Cow/Calf"}) {
        std::string text = kScene;
        EXPECT_EQ(WriteBackFields(text, "f", path, {{"Rules", "maxLevel", Json(1)}}),
                  std::string("f: '") + path +
                      "' is not an entry of its own in this file (placed from a template, made by a grid or included "
                      "from a part): edit the template's or the part's file, or the placing entry's overrides");
        EXPECT_EQ(text, kScene);
    }
}

}  // namespace
}  // namespace data_test
