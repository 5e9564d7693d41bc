// Broken files: each gives one exact error naming the file, the JSON path and what was expected, and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/json_parse.h"
#include "platform/data/object_paths.h"

namespace data_test {
namespace {

// One faulty scene and the error it must give. error leaves out the file prefix, which the test
// puts in front from kFile; what only labels a failure in the output. The members point at string
// literals, so the table owns nothing. A new case should hold one fault only, since the whole
// error text is compared.
struct BrokenCase {
    const char* what;
    const char* scene;
    const char* error;
};

// Put before each error of the table, which therefore starts with the JSON path or with the
// message itself. Errors inside a template begin with that template's own path, so the tests for
// those spell it out instead.
const char* const kFile = "assets/scenes/test.json: ";

// Paths count list entries from 0, so components/3 is the fourth component. Column 14 in the first
// case is one past the 13 characters of the text. The cases that place Pen rely on the template
// from SetUp. For the object cap, 100000 x 100000 x 2 gives 20000000000; in the last case 49999 x
// 2 = 99998 leaves room for the first copy's Sign and Post, and the second copy's Sign is number
// 100001, hence the path children/0.
const BrokenCase kBroken[] = {
    {"not JSON", R"({"objects": [)",
     "invalid JSON: parse error at line 1, column 14: syntax error while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"not an object", "[]", "expected an object {\"objects\": [...]}, got a list"},
    {"no objects", "{}", "a file needs \"objects\""},
    {"unknown top-level key", R"({"objects": [], "object": []})",
     "/object: unknown key 'object' (a file holds \"objects\")"},
    {"objects not a list", R"({"objects": {}})", "/objects: expected a list of objects, got an object"},
    {"object without name", R"({"objects": [{"tag": "x"}]})", "/objects/0: an object needs a \"name\""},
    {"name not a string", R"({"objects": [{"name": 3}]})", "/objects/0/name: expected a string, got an integer"},
    {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "/objects/0/postion: unknown key 'postion' of an object (expected name, tag, active, layer, transform, "
     "components, children)"},
    {"grid without template", R"({"objects": [{"name": "A", "grid": {}}]})",
     "/objects/0/grid: 'grid' needs a \"template\""},
    {"unknown component type",
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Feeder"}, {"type": "Feeder"}, {"type": "Feeder"}, {"type": "CowPenn"}]}]})",
     "/objects/1/components/3/type: unknown component type 'CowPenn'"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"portions": 1}]}]})",
     "/objects/0/components/0: a component needs a \"type\""},
    {"transform as a component", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
     "/objects/0/components/0/type: 'Transform' is given by the object's \"transform\" entry, not as a component"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Feeder", "portion": 1}]}]})",
     "/objects/0/components/0/portion: unknown field 'portion' of Feeder"},
    {"run-time state authored", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "visits": 1}]}]})",
     "/objects/0/components/0/visits: 'visits' is run-time state of Kinds, not an authored field"},
    {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Feeder", "portions": "two"}]}]})",
     "/objects/0/components/0/portions: expected an integer, got a string ('two')"},
    {"fraction for an int", R"({"objects": [{"name": "A", "components": [{"type": "Feeder", "portions": 1.5}]}]})",
     "/objects/0/components/0/portions: expected an integer, got a number with a fraction"},
    {"int out of range", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "small": 300}]}]})",
     "/objects/0/components/0/small: expected an integer from 0 to 255, got 300"},
    {"bool as number", R"({"objects": [{"name": "A", "active": 1}]})",
     "/objects/0/active: expected true or false, got an integer"},
    {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "fruit": "banana"}]}]})",
     "/objects/0/components/0/fruit: unknown Fruit 'banana' (expected one of: apple, pear, plum)"},
    {"enum number without a member", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "fruit": 7}]}]})",
     "/objects/0/components/0/fruit: no Fruit has the number 7"},
    {"short vector", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
     "/objects/0/transform/position: expected [x, y, z], got a list"},
    {"vector element not a number", R"({"objects": [{"name": "A", "transform": {"scale": [1, "x", 1]}}]})",
     "/objects/0/transform/scale/1: expected a number, got a string ('x')"},
    {"unknown transform key", R"({"objects": [{"name": "A", "transform": {"rotate": [0, 0, 0]}}]})",
     "/objects/0/transform/rotate: unknown field 'rotate' of Transform (expected position, rotation, scale)"},
    {"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "tint": "#GG0000"}]}]})",
     "/objects/0/components/0/tint: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1), got a "
     "string ('#GG0000')"},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Clouds"}]})", "/objects/0/layer: unknown layer 'Clouds'"},
    {"unknown layer in a mask",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "mask": ["UI", "Sky"]}]}]})",
     "/objects/0/components/0/mask/1: unknown layer 'Sky'"},
    {"array of the wrong length",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "weights": [1, 2]}]}]})",
     "/objects/0/components/0/weights: expected a list of 3 elements, got a list"},
    {"unknown field in a record",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "slots": [{}, {"cont": 1}]}]}]})",
     "/objects/0/components/0/slots/1/cont: unknown field 'cont' of Slot"},
    {"unresolved reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "object": "@Farm/CowPen/Trough"}]}]})",
     "/objects/0/components/0/object: unresolved reference '@Farm/CowPen/Trough': no object at 'Farm/CowPen/Trough'"},
    {"reference without @", R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "object": "A"}]}]})",
     "/objects/0/components/0/object: expected a reference ('@path', '@path:Component' or 'template:Name'), got a "
     "string ('A')"},
    {"reference to a missing component",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "feeder": "@A"}]}]})",
     "/objects/0/components/0/feeder: '@A' has no Feeder"},
    {"reference to a component of another class",
     R"({"objects": [{"name": "A", "components": [{"type": "Life"}, {"type": "Kinds", "feeder": "@A:Life"}]}]})",
     "/objects/0/components/1/feeder: '@A:Life' is a Life, not a Feeder"},
    {"component where an object is wanted",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "Kinds", "object": "@A:Feeder"}]}]})",
     "/objects/0/components/1/object: expected a reference to an object, got one to a component ('@A:Feeder')"},
    {"reference naming an unknown type",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "anything": "@A:Trough"}]}]})",
     "/objects/0/components/0/anything: unknown component type 'Trough' in reference '@A:Trough'"},
    {"reference to a missing template",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "prefab": "template:Cow"}]}]})",
     "/objects/0/components/0/prefab: unknown template 'Cow'"},
    {"call without target",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "onClick": [{"call": "Feed"}]}]}]})",
     "/objects/0/components/0/onClick/0: a call needs a \"target\""},
    {"unknown operation",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "Kinds", "onClick": [{"target": "@A:Feeder", "call": "SelectCoww"}]}]}]})",
     "/objects/0/components/1/onClick/0/call: no operation 'SelectCoww' on '@A:Feeder'"},
    {"operation missing its argument",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "Kinds", "onClick": [{"target": "@A", "call": "AddPortions"}]}]}]})",
     "/objects/0/components/1/onClick/0: 'AddPortions' takes an int argument"},
    {"argument for an operation without one",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "Kinds", "onClick": [{"target": "@A", "call": "Feed", "argument": 1}]}]}]})",
     "/objects/0/components/1/onClick/0/argument: 'Feed' takes no argument"},
    {"argument of the wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "onClick": [{"target": "@A", "call": "SetActive", "argument": "yes"}]}]}]})",
     "/objects/0/components/0/onClick/0/argument: expected true or false, got a string ('yes')"},
    {"object argument of the wrong class",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "Kinds", "onClick": [{"target": "@A", "call": "Pair", "argument": "@A:Kinds"}]}]}]})",
     "/objects/0/components/1/onClick/0/argument: 'Pair' takes a Feeder, and '@A:Kinds' is none"},
    {"rule: at least", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "maxLevel": 0}]}]})",
     "/objects/0/components/0/maxLevel: must be at least 1, is 0"},
    {"rule: at most", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "maxLevel": 11}]}]})",
     "/objects/0/components/0/maxLevel: must be at most 10, is 11"},
    {"rule: at least, fraction", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "rate": 0.05}]}]})",
     "/objects/0/components/0/rate: must be at least 0.1, is 0.05"},
    {"rule: list too short", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "prices": [1, 2]}]}]})",
     "/objects/0/components/0/prices: needs at least 3 elements, has 2"},
    {"rule: every element", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "prices": [1, -2, 3]}]}]})",
     "/objects/0/components/0/prices/1: must be at least 0, is -2"},
    {"rule: empty string", R"({"objects": [{"name": "A", "components": [{"type": "Rules", "id": ""}]}]})",
     "/objects/0/components/0/id: needs at least 1 characters, has 0"},
    {"rule: inside a record",
     R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "slots": [{"count": -1}]}]}]})",
     "/objects/0/components/0/slots/0/count: must be at least 0, is -1"},
    {"rule: reference left out", R"({"objects": [{"name": "A", "components": [{"type": "NeedsTarget"}]}]})",
     "/objects/0/components/0/target: must refer to an object, is empty"},
    {"rule: null in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder"}, {"type": "NeedsTarget", "target": "@A", "feeders": ["@A", null]}]}]})",
     "/objects/0/components/1/feeders/1: must refer to an object, is empty"},
    {"missing template", R"({"objects": [{"name": "A"}, {"template": "Cow"}]})",
     "/objects/1/template: unknown template 'Cow' (no file assets/templates/Cow.json)"},
    {"template name leaving the folder", R"({"objects": [{"template": "../secrets"}]})",
     "/objects/0/template: bad template name '../secrets'"},
    {"components on an instance", R"({"objects": [{"template": "Pen", "components": []}]})",
     "/objects/0/components: a template instance cannot add components (give them to the template or to a child)"},
    {"override of a missing object",
     R"({"objects": [{"template": "Pen", "overrides": [{"path": "Trof", "type": "Feeder", "field": "portions", "value": 1}]}]})",
     "/objects/0/overrides/0/path: template Pen has no object 'Trof'"},
    {"override of a missing component",
     R"({"objects": [{"template": "Pen", "overrides": [{"type": "Feeder", "field": "portions", "value": 1}]}]})",
     "/objects/0/overrides/0/type: the root of template Pen has no Feeder"},
    {"override of an unknown field",
     R"({"objects": [{"template": "Pen", "overrides": [{"path": "Trough", "type": "Feeder", "field": "portion", "value": 1}]}]})",
     "/objects/0/overrides/0/field: unknown field 'portion' of Feeder"},
    {"override with a wrong value",
     R"({"objects": [{"template": "Pen", "overrides": [{"path": "Trough", "type": "Feeder", "field": "portions", "value": true}]}]})",
     "/objects/0/overrides/0/value: expected an integer, got a bool"},
    {"override breaking a rule",
     R"({"objects": [{"template": "Pen", "overrides": [{"path": "Trough", "type": "Rules", "field": "maxLevel", "value": 0}]}]})",
     "/objects/0/overrides/0/value: must be at least 1, is 0"},
    {"override without a value",
     R"({"objects": [{"template": "Pen", "overrides": [{"type": "GameObject", "field": "active"}]}]})",
     "/objects/0/overrides/0: an override needs \"value\""},
    {"grid of zero rows", R"({"objects": [{"template": "Pen", "grid": {"rows": 0, "columns": 2}}]})",
     "/objects/0/grid/rows: expected an integer from 1 to 100000, got 0"},
    {"number beyond double range",
     R"({"objects": [{"name": "A", "components": [{"type": "Feeder", "portions": 1e400}]}]})",
     "/objects/0/components/0/portions: number overflow parsing '1e400'"},
    {"negative number beyond double range",
     R"({"objects": [{"name": "A", "transform": {"position": [0, -2e308, 0]}}]})",
     "/objects/0/transform/position/1: number overflow parsing '-2e308'"},
    // rows x columns overflows an int; each copy of Pen is two objects.
    {"grid beyond the object cap", R"({"objects": [{"template": "Pen", "grid": {"rows": 100000, "columns": 100000}}]})",
     "/objects/0/grid: the file would create 20000000000 objects, more than the 100000 one file may"},
    {"grid children beyond the object cap",
     R"({"objects": [{"template": "Pen", "grid": {"rows": 1, "columns": 49999}, "children": [{"name": "Sign"}, {"name": "Post"}]}]})",
     "/objects/0/children/0: the file would create 100001 objects, more than the 100000 one file may"},
};

// Text nested `depth` deep: `open` repeated, the innermost value, `close` repeated.
std::string Nested(const std::string& before, const std::string& open, const std::string& inner,
                   const std::string& close, const std::string& after, int depth) {
    // With "x", "[", "1", "]", "y" and depth 2 the result is x[[1]]y; depth 0 gives before, inner
    // and after alone. Plain loops build it, so the helper's own stack use does not grow with the
    // depth.
    std::string text = before;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    // As many closers as openers keep the text well-formed, so that its depth is the fault being
    // tested. When open holds several brackets, close must undo them in reverse order, as "]}"
    // does.
    for (int i = 0; i < depth; ++i) text += close;
    return text + after;
}

// The pointer of the first container past the depth limit: `step` repeated.
std::string DeepPointer(const std::string& base, const std::string& step, size_t levels) {
    // Base "/objects/0" with step "/children/0" and 2 levels gives
    // /objects/0/children/0/children/0; with 0 levels the base comes back unchanged.
    std::string pointer = base;
    for (size_t i = 0; i < levels; ++i) pointer += step;
    return pointer;
}

// Adds to the data fixture a small template for the broken scenes to place, so that they reach the
// checks of instances, overrides and grids.
class BrokenFiles : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Pen is two objects, a number the grid cases multiply by. Its root carries no component,
        // and the child Trough has the Feeder and the Rules that the overrides address. Changing
        // this shape changes the errors expected in kBroken.
        Template("Pen", R"({"objects": [{"name": "Pen", "children": [{"name": "Trough", "components": [{"type": "Feeder"}, {"type": "Rules"}]}]}]})");
    }
};

// Runs the whole table against one loader, so a failed load must not disturb the next one either.
// The object count after each case is held against the one taken before the first.
TEST_F(BrokenFiles, EachGivesItsErrorAndLeavesNothingBehind) {
    std::string error;
    // Loading Pen beforehand puts its template objects into the count below. Otherwise the first
    // scene that places it would raise the count, which would look like a leak. The check is fatal
    // because without Pen the cases that use it would fail with the wrong error.
    ASSERT_NE(loader.Template("Pen", error), nullptr) << error;
    Frame();
    size_t before = Engine::Get().ObjectCount();
    for (const BrokenCase& c : kBroken) {
        EXPECT_EQ(LoadError(c.scene), std::string(kFile) + c.error) << c.what;
        // The half-built objects are templates (invisible) until they go at the end of the frame.
        EXPECT_TRUE(SceneAndPersistentRoots().empty()) << c.what;
        // Lets the half-built objects go. Without this frame they would still be in the count and
        // pile up from case to case.
        Frame();
        EXPECT_EQ(Engine::Get().ObjectCount(), before) << c.what;
    }
}

// Nesting far deeper than any farm (a hundred thousand levels once overflowed the stack) stops at
// the documented depth with the path of the first container too deep.
TEST_F(BrokenFiles, DeepNestingStopsAtTheDepthLimit) {
    struct Case {
        const char* what;
        // Strings of their own, since these texts are put together at run time, unlike the
        // literals in BrokenCase.
        std::string scene, pointer;
    };
    // With the limit of 64 this is 60. The outer object is level 1, the objects list 2 and
    // /objects/0 level 3; each /children/0 adds a list and an object. So 60 / 2 + 1 = 31 steps
    // reach 3 + 62 = 65, the first level too deep.
    const size_t inside = kMaxJsonDepth - 4;  // the levels of the file around the deep value
    // In the first case the weights list is level 6 and each /0 adds one, so 64 - 5 = 59 steps
    // give 6 + 59 = 65. Such a value is also wrong for the field, which wants a list of 3
    // elements, but the depth error has to come first.
    const Case cases[] = {
        {"lists in a field",
         Nested(R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "weights": )", "[", "1", "]", "}]}]}",
                100000),
         DeepPointer("/objects/0/components/0/weights", "/0", kMaxJsonDepth - 5)},
        {"children in children", Nested(R"({"objects": [)", R"({"name": "A", "children": [)", "", "]}", "]}", 100000),
         DeepPointer("/objects/0", "/children/0", inside / 2 + 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadError(c.scene),
                  std::string(kFile) + c.pointer + ": nested deeper than 64 levels of lists and objects")
            << c.what;
        Frame();
    }
    // As deep as the limit allows still loads.
    std::string deepest =
        Nested(R"({"objects": [)", R"({"name": "A", "children": [)", "", "]}", "]}", int(kMaxJsonDepth / 2 - 1));
    // 64 / 2 - 1 = 31 objects, each with its children list, take 62 levels; with the outer object
    // and the objects list that is exactly 64. Together with the cases above this pins the limit
    // from both sides.
    EXPECT_EQ(LoadError(deepest), "");
}

// Each template placing the next: a chain of thousands once overflowed the stack.
TEST_F(BrokenFiles, ALongChainOfTemplatesStopsAtTheTemplateDepthLimit) {
    // Far above the limit of 32, so the chain is cut long before its end.
    const int chain = 3000;
    for (int i = 0; i < chain; ++i)
        Template("Link" + std::to_string(i),
                 R"({"objects": [{"name": "L", "children": [{"template": "Link)" + std::to_string(i + 1) + R"("}]}]})");
    // Link3000 places nothing further, so the short run at the end of the test can succeed.
    Template("Link" + std::to_string(chain), R"({"objects": [{"name": "End"}]})");
    // Link0 is the first of the 32 allowed and Link31 the last. The error belongs to Link31.json,
    // because that is the file which places the one too many, Link32.
    std::string deepest = "Link" + std::to_string(kMaxTemplateDepth - 1);
    EXPECT_EQ(LoadError(R"({"objects": [{"template": "Link0"}]})"),
              "assets/templates/" + deepest +
                  ".json: /objects/0/children/0/template: templates placed inside one another more than 32 deep");
    Frame();
    // Starts at 3000 - 32 + 1 = 2969: Link2969 to Link3000 are exactly 32 templates, as deep as
    // allowed. The failed load above stopped at Link31, so none of these was reached before and
    // the full depth is really tested.
    EXPECT_EQ(
        LoadError(R"({"objects": [{"template": "Link)" + std::to_string(chain - kMaxTemplateDepth + 1) + R"("}]})"),
        "");
}

// A template's reference to a template loads it too: a chain of references has the same limit.
TEST_F(BrokenFiles, ALongChainOfTemplateReferencesStopsAtTheTemplateDepthLimit) {
    const int chain = 3000;
    // The loop includes chain itself, and std::min makes the last template refer to itself:
    // Ref2999 names Ref3000, and so does Ref3000. That ends the chain without a second kind of
    // template, since a reference to oneself is allowed.
    for (int i = 0; i <= chain; ++i)
        Template("Ref" + std::to_string(i),
                 R"({"objects": [{"name": "R", "components": [{"type": "Kinds", "prefab": "template:Ref)" +
                     std::to_string(std::min(i + 1, chain)) + R"("}]}]})");
    // Counted like placed templates: Ref0 is the first and Ref31 the 32nd, whose reference to
    // Ref32 is refused. The error quotes that reference in place of a JSON path.
    EXPECT_EQ(
        LoadError(R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "prefab": "template:Ref0"}]}]})"),
        "assets/templates/Ref" + std::to_string(kMaxTemplateDepth - 1) +
            ".json: templates referring to one another more than 32 deep (at 'template:Ref32')");
    Frame();
    // Ref2969 to Ref3000 are 32 templates. The last one's reference to itself must not count as a
    // 33rd, or this load would fail.
    EXPECT_EQ(LoadError(R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "prefab": "template:Ref)" +
                        std::to_string(chain - kMaxTemplateDepth + 1) + R"("}]}]})"),
              "");
}

// Templates that are broken or that place themselves name their own file.
TEST_F(BrokenFiles, BrokenTemplatesNameTheirOwnFile) {
    // A template text, the name it is registered under and the error that loading it must give.
    // Unlike in BrokenCase, error is the whole text, since the file differs from case to case: it
    // is the one holding the fault, not the scene that places the template.
    struct TemplateCase {
        const char* what;
        const char* name;
        const char* text;
        const char* error;
    };
    // In the cycle cases the error sits at the placement that closes the ring: Hen places Coop and
    // Coop places Hen again, so Coop.json is named although the load began with Hen. Torn breaks
    // off after 22 characters, hence column 23.
    const TemplateCase cases[] = {
        {"two roots", "Two", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
         "assets/templates/Two.json: /objects: a template file holds exactly one object, this one holds 2"},
        {"bad field", "Bad", R"({"objects": [{"name": "Bad", "components": [{"type": "Feeder", "portions": null}]}]})",
         "assets/templates/Bad.json: /objects/0/components/0/portions: expected an integer, got null"},
        {"places itself", "Loop", R"({"objects": [{"name": "Loop", "children": [{"template": "Loop"}]}]})",
         "assets/templates/Loop.json: /objects/0/children/0/template: template cycle: Loop -> Loop"},
        {"places itself through another", "Hen",
         R"({"objects": [{"name": "Hen", "children": [{"template": "Coop"}]}]})",
         "assets/templates/Coop.json: /objects/0/children/0/template: template cycle: Hen -> Coop -> Hen"},
        {"invalid JSON", "Torn", R"({"objects": [{"name": )",
         "assets/templates/Torn.json: invalid JSON: parse error at line 1, column 23: syntax error while parsing value "
         "- unexpected end of input; expected '[', '{', or a literal"},
        {"number beyond double range", "Huge",
         R"({"objects": [{"name": "Huge", "transform": {"scale": [1e999, 1, 1]}}]})",
         "assets/templates/Huge.json: /objects/0/transform/scale/0: number overflow parsing '1e999'"},
    };
    // The other half of the ring in the Hen case, registered before the loop because it has no row
    // of its own.
    Template("Coop", R"({"objects": [{"name": "Coop", "children": [{"template": "Hen"}]}]})");
    for (const TemplateCase& c : cases) {
        Template(c.name, c.text);
        // The scene only places the template, so the message must come through with the template's
        // file in front and without the scene's own path.
        EXPECT_EQ(LoadError(std::string(R"({"objects": [{"template": ")") + c.name + "\"}]}"), c.error) << c.what;
        std::string error;
        // Asked directly after the failed scene load, the loader must fail again with the same
        // text: a broken template must not be kept as if it had loaded.
        EXPECT_EQ(loader.Template(c.name, error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        Frame();
    }
}

// A template may refer to itself: that is not a cycle. Like every reference inside a copied tree,
// the copy's then points at the copy.
TEST_F(BrokenFiles, ATemplateReferringToItselfIsFine) {
    // A reference only points at the template, while a placement would need a copy inside each
    // copy without end. That is why this loads and Loop in the test above is refused.
    Template("Spawner", R"({"objects": [{"name": "Spawner", "components": [{"type": "Kinds", "prefab": "template:Spawner"}]}]})");
    auto roots = Load(R"({"objects": [{"template": "Spawner"}]})");
    ASSERT_EQ(roots.size(), 1u);
    std::string error;
    GameObject* source = loader.Template("Spawner", error);
    EXPECT_EQ(source->GetComponent<Kinds>()->prefab.get(), source);
    // In the placed copy the reference is moved to the copy's own root; left alone, it would still
    // lead to the template.
    EXPECT_EQ(roots[0]->GetComponent<Kinds>()->prefab.get(), roots[0]);
}

}  // namespace
}  // namespace data_test
