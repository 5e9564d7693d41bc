// Editing a live object's field (scenario `set`, the inspector) goes through the scene files'
// rules: a good value is taken, a bad one refused with the loader's message and the field keeps
// what it held. Only a taken value is told to the component.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/data/field_edit.h"
#include "platform/data/json_parse.h"

namespace data_test {
namespace {

class FieldEdit : public DataTest {};

TEST_F(FieldEdit, TakesGoodValuesAndRefusesBadOnesWithTheLoadersMessage) {
    std::vector<GameObject*> roots = Load(R"({"objects": [
        {"name": "Farm", "components": [{"type": "Rules"}, {"type": "Kinds"}]},
        {"name": "Pen", "components": [{"type": "Feeder"}]}]})");
    GameObject* farm = roots[0];
    auto* rules = farm->GetComponent<Rules>();
    auto* kinds = farm->GetComponent<Kinds>();
    const struct {
        const char* what;
        Object* target;
        const char* field;
        const char* value;
        const char* problem;  // empty: taken
    } cases[] = {
        {"a number in range", rules, "maxLevel", "7", ""},
        {"below the rule's least", rules, "maxLevel", "0", "must be at least 1, is 0"},
        {"the wrong kind", rules, "maxLevel", "\"lots\"", "expected an integer, got a string ('lots')"},
        {"a list too short for the rule", rules, "prices", "[1]", "needs at least 3 elements, has 1"},
        {"a reference to a live object", kinds, "feeder", "\"@Pen\"", ""},
        {"a reference to nothing", kinds, "object", "\"@Nowhere\"",
         "unresolved reference '@Nowhere': no object at 'Nowhere'"},
        {"an enum by name", kinds, "fruit", "\"plum\"", ""},
        {"an unknown field", rules, "maxLevle", "1", "unknown field 'maxLevle' of Rules"},
        {"the object's own field", farm, "tag", "\"Player\"", ""},
        {"its transform", farm->transform(), "position", "[1, 2, 3]", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditField(c.target, c.field, ParseJson(c.value, "v"), registry), c.problem) << c.what;
    EXPECT_EQ(rules->validated, 1) << "told of the one value it took, not of the refused ones";
    EXPECT_EQ(rules->maxLevel, 7);  // the refused values left the taken one
    EXPECT_EQ(rules->prices, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(kinds->feeder.get(), roots[1]->GetComponent<Feeder>());
    EXPECT_EQ(kinds->fruit, Fruit::plum);
    EXPECT_EQ(farm->tag(), "Player");
    EXPECT_EQ(farm->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(FieldValues(rules, registry)["maxLevel"], 7);
}

}  // namespace
}  // namespace data_test
