/*
 * Gives the data tests their shared parts. Each component's Describe hands its fields, with any
 * rules, to a visitor, and RegisterTestComponents enters the classes in a registry under the names
 * the JSON uses. DataTest owns that registry, the in-memory assets and the loader, so a test loads
 * text through Load and inspects the live objects it gets back. Operations append to g_calls and
 * lifecycle methods to g_life; both are inline globals with one copy for the whole program, so
 * SetUp must empty them before each test.
 */
#pragma once
// Components with a field of every authorable kind, operations of every argument kind and declared
// rules, and a fixture with a registry and an in-memory assets folder.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_rules.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_loader.h"
#include "platform/tween/animation_curve.h"
#include "support/engine_fixture.h"

namespace data_test {

using namespace engine;

enum class Fruit { apple, pear, plum };
enum class Size : uint8_t { small = 1, large = 2 };  // no names: authored as numbers

}  // namespace data_test

namespace engine {
// A specialization has to be declared in a namespace that encloses its template, which is why
// data_test closes above and opens again below. Through this table "pear" in a file becomes
// Fruit::pear and is dumped as "pear" again.
template <> struct EnumNames<data_test::Fruit> {
    static constexpr EnumName<data_test::Fruit> values[] = {
        {"apple", data_test::Fruit::apple}, {"pear", data_test::Fruit::pear}, {"plum", data_test::Fruit::plum}};
};
}  // namespace engine

namespace data_test {

// Not derived from Component, so a Ref<IFeeder> has to find its object through a base that the
// component class merely adds. "@Farm/Pen" in Kinds.anyFeeder resolves to the Feeder on Pen this
// way.
struct IFeeder {
    virtual ~IFeeder() = default;
    virtual int Portions() const = 0;
};

// A plain record rather than a component: its Describe has no base to call, and Kinds holds it
// both as a single field and as list elements.
struct Slot {
    int count = 0;
    std::string label;
    Ref<GameObject> where;
    template <class V> static void Describe(V& v) {
        v.Field("count", &Slot::count, AtLeast(0));
        v.Field("label", &Slot::label);
        v.Field("where", &Slot::where);
    }
};

// What the last operation call received.
struct CallLog {
    std::vector<std::string> calls;
    // Taken by value and moved, so the temporary strings the operations build are not copied.
    void Add(std::string entry) { calls.push_back(std::move(entry)); }
};
inline CallLog g_calls;

class Feeder : public Component, public IFeeder {
public:
    int portions = 1;
    int Portions() const override { return portions; }

    void Feed() { g_calls.Add(name() + ".Feed()"); }
    void AddPortions(int n) {
        // The entry holds the argument, not the total: from portions 1, AddPortions(2) leaves 3
        // and logs "AddPortions(2)".
        portions += n;
        g_calls.Add(name() + ".AddPortions(" + std::to_string(n) + ")");
    }
    // std::to_string writes six decimals, so a rate of 1.5 is logged as "1.500000" and expected
    // strings must be spelled that way.
    void SetRate(float rate) { g_calls.Add(name() + ".SetRate(" + std::to_string(rate) + ")"); }
    void SetOpen(bool open) { g_calls.Add(name() + ".SetOpen(" + (open ? "true" : "false") + ")"); }
    void SetLabel(const std::string& label) { g_calls.Add(name() + ".SetLabel(" + label + ")"); }
    // A null target is a legal argument and is logged as "null" instead of being dereferenced.
    void Follow(GameObject* target) { g_calls.Add(name() + ".Follow(" + (target ? target->name() : "null") + ")"); }
    void Pair(Feeder* other) { g_calls.Add(name() + ".Pair(" + (other ? other->name() : "null") + ")"); }
    // Const and returning a value, unlike the operations above, so registering it also covers that
    // signature. The log entry shows the call was made; the result is not logged.
    int Count() const {
        g_calls.Add(name() + ".Count()");
        return portions;
    }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("portions", &Feeder::portions);
    }
};

// One field of every kind the files can hold.
class Kinds : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    // The sample file stores 200 here, which fits an unsigned byte but not a signed one.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Fruit fruit = Fruit::apple;
    Size size = Size::small;
    Vector2 flat;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    // The same C++ type as count; the LayerMaskField marker in Describe is what lets files write
    // layer names. Layer n is bit n, so ["Default", "UI"], layers 0 and 5, gives 1 + 32 = 33.
    int32_t mask = 0;
    Ref<GameObject> object;
    Ref<Feeder> feeder;
    Ref<IFeeder> anyFeeder;
    Ref<Transform> place;
    Ref<Object> anything;
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> objects;
    // The braces zero the elements; a std::array of floats without them would start with
    // indeterminate values.
    std::array<float, 3> weights{};
    std::vector<std::string> names;
    Slot slot;
    std::vector<Slot> slots;
    EventList onClick;
    AnimationCurve curve;
    int visits = 0;  // run-time state

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("flag", &Kinds::flag);
        v.Field("count", &Kinds::count);
        v.Field("big", &Kinds::big);
        v.Field("small", &Kinds::small);
        v.Field("speed", &Kinds::speed);
        v.Field("precise", &Kinds::precise);
        v.Field("label", &Kinds::label);
        v.Field("fruit", &Kinds::fruit);
        v.Field("size", &Kinds::size);
        v.Field("flat", &Kinds::flat);
        v.Field("offset", &Kinds::offset);
        v.Field("turn", &Kinds::turn);
        v.Field("tint", &Kinds::tint);
        v.Field("mask", &Kinds::mask, LayerMaskField());
        v.Field("object", &Kinds::object);
        v.Field("feeder", &Kinds::feeder);
        v.Field("anyFeeder", &Kinds::anyFeeder);
        v.Field("place", &Kinds::place);
        v.Field("anything", &Kinds::anything);
        v.Field("prefab", &Kinds::prefab);
        v.Field("objects", &Kinds::objects);
        v.Field("weights", &Kinds::weights);
        v.Field("names", &Kinds::names);
        v.Field("slot", &Kinds::slot);
        v.Field("slots", &Kinds::slots);
        v.Field("onClick", &Kinds::onClick);
        v.Field("curve", &Kinds::curve);
        // Described with State instead of Field, which keeps it out of the authored dump.
        v.State("visits", &Kinds::visits);
    }
};

// Declared preconditions.
class Rules : public Component {
public:
    int maxLevel = 2;
    float rate = 0.5f;
    std::vector<int> prices{10, 20, 30};
    std::string id = "x";
    int validated = 0;  // edits told to it
    void OnValidate() override { ++validated; }
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        // Both bounds are inclusive at the low end shown by the tests: 0 is refused with "must be
        // at least 1, is 0", while 7 is taken. The default of 2 already lies in range.
        v.Field("maxLevel", &Rules::maxLevel, AtLeast(1), AtMost(10));
        v.Field("rate", &Rules::rate, AtLeast(0.1));
        // MinSize counts elements, so [1] is refused for having 1 where 3 are needed. The default
        // list has exactly 3.
        v.Field("prices", &Rules::prices, MinSize(3), AtLeast(0));
        v.Field("id", &Rules::id, MinSize(1));
    }
};

// Declares NotNull on a single reference and on a list of references, the two shapes in which a
// reference field occurs here.
class NeedsTarget : public Component {
public:
    Ref<GameObject> target;
    std::vector<Ref<Feeder>> feeders;
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("target", &NeedsTarget::target, NotNull());
        v.Field("feeders", &NeedsTarget::feeders, NotNull());
    }
};

// Records its lifecycle, to see when loaded objects wake.
inline std::vector<std::string> g_life;
// The entries start with label, a field read from the file. A label authored as "A" gives
// "A.Awake" only if the field was filled before Awake ran; otherwise the entry would begin with
// the default "L".
class Life : public Component {
public:
    std::string label = "L";
    void Awake() override { g_life.push_back(label + ".Awake"); }
    void OnEnable() override { g_life.push_back(label + ".OnEnable"); }
    void Start() override { g_life.push_back(label + ".Start"); }
    // Counted rather than logged, so running frames does not fill g_life with repeated entries.
    void Update() override { ++updates; }
    void OnDestroy() override { g_life.push_back(label + ".OnDestroy"); }
    int updates = 0;
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("label", &Life::label);
        v.State("updates", &Life::updates);
    }
};

// A class with a field called "type", as drop areas have: files name it with "component".
class Shelf : public Component {
public:
    Fruit type = Fruit::apple;
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("type", &Shelf::type);
    }
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Add<Shelf>();
    // The strings are the names that "call" uses in event lists. A lambda takes the component
    // first and then the argument, if there is one: AddTwice with 3 calls AddPortions(6). Double
    // logs nothing, so its effect shows only in portions.
    registry.Add<Feeder>()
        .Operation("Feed", &Feeder::Feed)
        .Operation("AddPortions", &Feeder::AddPortions)
        .Operation("SetRate", &Feeder::SetRate)
        .Operation("SetOpen", &Feeder::SetOpen)
        .Operation("SetLabel", &Feeder::SetLabel)
        .Operation("Follow", &Feeder::Follow)
        .Operation("Pair", &Feeder::Pair)
        .Operation("Count", &Feeder::Count)
        .Operation("Double", [](Feeder& f) { f.portions *= 2; })
        .Operation("AddTwice", [](Feeder& f, int n) { f.AddPortions(2 * n); });
    registry.Add<Kinds>();
    registry.Add<Rules>();
    registry.Add<NeedsTarget>();
    registry.Add<Life>();
}

class DataTest : public testing_support::EngineTest {
protected:
    // Members are built in declaration order, so registry and assets must stay declared above
    // loader, which is constructed from both.
    DataTest() : assets(std::make_shared<MemoryAssets>()), loader(registry, assets) { RegisterTestComponents(registry); }

    void SetUp() override {
        EngineTest::SetUp();
        g_calls = {};
        g_life.clear();
        // Invoking an EventList reaches the operations through the installed registry. Each test
        // has its own fixture and registry, so it is installed anew every time.
        registry.InstallAsEventDispatcher();
    }

    // Loads a scene from text; fails the test with the loader's error.
    std::vector<GameObject*> Load(const std::string& text) {
        SceneLoadResult result = loader.LoadText(text, "assets/scenes/test.json");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // this function. The test therefore runs on after a failed load, and callers check the
        // number of roots before indexing.
        EXPECT_TRUE(result.ok()) << result.error;
        return result.roots;
    }
    // For text that is meant to be refused: the message is returned without failing the test.
    std::string LoadError(const std::string& text) { return loader.LoadText(text, "assets/scenes/test.json").error; }
    // Asset keys leave out the "assets/" folder: Template("Pen", text) stores
    // "templates/Pen.json".
    void Template(const std::string& name, const std::string& text) { assets->Put("templates/" + name + ".json", text); }

    ComponentRegistry registry;
    std::shared_ptr<MemoryAssets> assets;
    SceneLoader loader;
};

}  // namespace data_test
