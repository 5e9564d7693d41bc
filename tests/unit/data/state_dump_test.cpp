// The state dump (objects, run-time state, prefs) and settings assets by name.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/assets.h"
#include "platform/data/state_dump.h"
#include "platform/prefs/pref_store.h"

namespace data_test {
namespace {

// Keeps prefs in memory during each test, so nothing is read from or written to a stored file, and
// closes the store before the base fixture is torn down.
class StateDump : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrefStore::UseInMemory();
    }
    void TearDown() override {
        PrefStore::Close();
        DataTest::TearDown();
    }
};

TEST_F(StateDump, HoldsEveryObjectWithFieldsStateAndPrefs) {
    Template("Cow", R"({"objects": [{"name": "Cow"}]})");
    auto roots = Load(R"json({"objects": [
        {"name": "Farm", "transform": {"position": [1, 0, 0]}, "children": [
            {"name": "Pen", "active": false, "transform": {"position": [0, 0, 2]}, "components": [{"type": "Life", "label": "pen"}]}
        ]},
        {"name": "Hud", "components": [{"type": "Life", "label": "hud"}, {"type": "Kinds", "prefab": "template:Cow"}]}
    ]})json");
    ASSERT_EQ(roots.size(), 2u);
    // Two frames give Hud's Life two updates. Pen is switched off and stays at 0, which the state
    // checks below tell apart.
    Frames(2);
    PrefStore::SetInt("MainCash", 120);
    PrefStore::SetFloat("Time_Trough", 0.5f);
    PrefStore::SetString("timeTarget", "later");

    Json state = DumpState(registry, &loader);
    ASSERT_EQ(state["objects"].size(), 2u);
    const Json& pen = state["objects"][0]["children"][0];
    EXPECT_EQ(pen["path"], "Farm/Pen");
    EXPECT_EQ(pen["active"], false);
    EXPECT_EQ(pen["activeInHierarchy"], false);
    // Farm's (1, 0, 0) plus Pen's local (0, 0, 2) gives (1, 0, 2). The integers here equal the
    // dumped floats because Json compares numbers by value; the text form writes them as 1.0, 0.0
    // and 2.0.
    EXPECT_EQ(pen["transform"]["worldPosition"], Json::array({1, 0, 2}));
    // The comparison covers the whole component, so an extra or missing key fails it. Run-time
    // values stand apart under "state", away from the fields a file can set.
    EXPECT_EQ(pen["components"][0], (Json{{"type", "Life"}, {"enabled", true}, {"label", "pen"}, {"state", {{"updates", 0}}}}));
    const Json& hud = state["objects"][1];
    EXPECT_EQ(hud["components"][0]["state"]["updates"], 2);
    // The loaded template is written back as the reference the file used, not as the object's
    // contents.
    EXPECT_EQ(hud["components"][1]["prefab"], "template:Cow");
    EXPECT_EQ(hud["components"][1]["state"]["visits"], 0);
    // The float 0.5 has an exact binary form, so it equals the double here; a value such as 0.1f
    // would not.
    EXPECT_EQ(state["prefs"], (Json{{"MainCash", 120}, {"Time_Trough", 0.5}, {"timeTarget", "later"}}));

    // The text form reads back the same, with vectors kept on one line.
    std::string text = DumpText(state);
    EXPECT_EQ(Json::parse(text), state);
    EXPECT_NE(text.find("\"worldPosition\": [1.0, 0.0, 2.0]"), std::string::npos) << text;
}

// A saved text need not be UTF-8 (a script or a damaged store can write any bytes): the dump shows
// the bad bytes as U+FFFD instead of failing.
TEST_F(StateDump, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    // The byte D1 opens a two-byte UTF-8 sequence, but the text ends there, so it cannot be
    // decoded. EF BF BD in the expected text is U+FFFD in UTF-8.
    PrefStore::SetString("name", "Farm\xD1");
    std::string text = DumpText(DumpState(registry, &loader));
    EXPECT_NE(text.find("\"name\": \"Farm\xEF\xBF\xBD\""), std::string::npos) << text;
}

TEST_F(StateDump, ComponentsTheRegistryDoesNotKnowShowTheirType) {
    // Not added to the registry, so there is no description of its fields to dump. The entry holds
    // the type name alone, and the object is still dumped without an error.
    class Unlisted : public Component {};
    GameObject* object = GameObject::Create("Loose");
    object->AddComponent<Unlisted>();
    Json dumped = DumpObject(object, MakeWriteContext(registry, nullptr, true));
    EXPECT_EQ(dumped["components"], Json::array({Json{{"type", "Unlisted"}}}));
}

TEST_F(StateDump, AClassWithAFieldCalledTypeIsNamedByComponentInFilesAndDumps) {
    // The key "component" names the class here, which leaves "type" free to be Shelf's own field.
    auto roots = Load(R"json({"objects": [{"name": "Rack", "components": [{"component": "Shelf", "type": "pear"}]}]})json");
    ASSERT_EQ(roots.size(), 1u);
    Shelf* shelf = roots[0]->GetComponent<Shelf>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->type, Fruit::pear);
    // The dump has to use the same form: with the class under "type", the field's value would have
    // no key left and the file could not be loaded back.
    Json dumped = DumpObject(roots[0], MakeWriteContext(registry, nullptr, false));
    EXPECT_EQ(dumped["components"][0]["component"], "Shelf");
    EXPECT_EQ(dumped["components"][0]["type"], "pear");

    // Named the usual way, "type" is the class and the field keeps its default.
    auto plain = Load(R"json({"objects": [{"name": "Plain", "components": [{"type": "Shelf"}]}]})json");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->GetComponent<Shelf>()->type, Fruit::apple);
}

// The initial values are the defaults: a field that the file leaves out keeps what the record
// already holds.
struct Settings {
    std::string appName = "farm";
    int retries = 3;
    float interval = 1;
    std::vector<std::string> units;
    template <class V> static void Describe(V& v) {
        v.Field("appName", &Settings::appName);
        // Zero is accepted and -1 is refused.
        v.Field("retries", &Settings::retries, AtLeast(0));
        v.Field("interval", &Settings::interval);
        v.Field("units", &Settings::units);
    }
};

TEST_F(StateDump, SettingsLoadByNameIntoARecord) {
    assets->Put("settings/TernSettings.json", R"({"appName": "Farmstead", "units": ["a", "b"]})");
    assets->Put("settings/Broken.json", R"({"retries": -1})");
    assets->Put("settings/Typo.json", R"({"retrys": 1})");
    // Assets keeps its source globally, so the test sets it here and clears it at the end.
    Assets::Use(assets);
    Settings settings;
    ASSERT_TRUE(Assets::LoadSettings("TernSettings", settings).ok());
    EXPECT_EQ(settings.appName, "Farmstead");
    EXPECT_EQ(settings.retries, 3);
    EXPECT_EQ(settings.units, (std::vector<std::string>{"a", "b"}));

    Json raw;
    // Reads the same file as plain JSON, without a record, so no field names or ranges are
    // checked.
    ASSERT_TRUE(Assets::LoadJson("TernSettings", raw).ok());
    EXPECT_EQ(raw["appName"], "Farmstead");

    // One record goes through all the failing loads, so its default retries must still stand after
    // the file that gives -1.
    Settings untouched;
    EXPECT_EQ(Assets::LoadSettings("Broken", untouched).error, "assets/settings/Broken.json: /retries: must be at least 0, is -1");
    EXPECT_EQ(untouched.retries, 3) << "a broken file changes nothing";
    // A key that the record does not describe is an error and not ignored, so a misspelled setting
    // cannot pass unnoticed.
    EXPECT_EQ(Assets::LoadSettings("Typo", untouched).error, "assets/settings/Typo.json: /retrys: unknown field 'retrys' of Settings");
    EXPECT_EQ(Assets::LoadSettings("Missing", untouched).error, "assets/settings/Missing.json: no such file");
    // A name that leads out of the settings folder is refused as a name, which differs from the
    // missing-file error above.
    EXPECT_EQ(Assets::LoadJson("../scenes/x", raw).error, "settings/../scenes/x.json: not an asset name");
    Assets::Use(nullptr);
}

}  // namespace
}  // namespace data_test
