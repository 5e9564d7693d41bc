// Every field kind reads from its file form, dumps back to it, and loads again to the same values.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/data/state_dump.h"

namespace data_test {
namespace {

// Shared by the reading and the dumping test, which expect these exact values. Some are picked to
// show a wrong width or a lost default: 9000000000 does not fit 32 bits, 200 does not fit a signed
// byte, and the entries in "slots" each leave out keys.
const char* kEveryKind = R"json({
  "objects": [
    {
      "name": "Farm", "tag": "Ground", "layer": "Water",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [
        {
          "type": "Kinds",
          "enabled": false,
          "flag": true, "count": -7, "big": 9000000000, "small": 200,
          "speed": 0.1, "precise": 0.125, "label": "Hello \"farm\"",
          "fruit": "pear", "size": 2,
          "flat": [1.5, -2], "offset": [0, 0.5, 10], "turn": [30, 45, 0],
          "tint": "#FF8000", "mask": ["Default", "UI"],
          "object": "@Farm/Pen", "feeder": "@Farm/Pen:Feeder", "anyFeeder": "@Farm/Pen",
          "place": "@Farm/Pen", "anything": "@Farm/Pen:Feeder", "prefab": null,
          "objects": ["@Farm", "@Farm/Pen", null],
          "weights": [0.25, 0.5, 0.25],
          "names": ["a", "b"],
          "slot": {"count": 3, "label": "first", "where": "@Farm/Pen"},
          "slots": [{"count": 1}, {"label": "second", "where": "@Farm"}],
          "onClick": [
            {"target": "@Farm/Pen:Feeder", "call": "AddPortions", "argument": 2},
            {"target": "@Farm/Pen", "call": "SetActive", "argument": false}
          ],
          "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2, "inTangent": 0.5}]}
        }
      ],
      "children": [
        {"name": "Pen", "active": true, "components": [{"type": "Feeder", "portions": 4}]}
      ]
    }
  ]
})json";

class FieldKinds : public DataTest {};

TEST_F(FieldKinds, ReadsEveryKindFromItsFileForm) {
    auto roots = Load(kEveryKind);
    ASSERT_EQ(roots.size(), 1u);
    GameObject* farm = roots[0];
    // The path is relative to the transform it is called on, so "Pen" means the child of Farm.
    GameObject* pen = farm->transform()->Find("Pen")->gameObject();
    auto* k = farm->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);

    EXPECT_EQ(farm->tag(), "Ground");
    // "Water" is the name of layer 4; the object stores the number.
    EXPECT_EQ(farm->layer(), 4);
    EXPECT_EQ(farm->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(farm->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(farm->transform()->localScale(), Vector3(2, 2, 2));

    EXPECT_FALSE(k->enabled());
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_EQ(k->big, 9000000000LL);
    EXPECT_EQ(k->small, 200);
    // 0.1 has no exact binary form, so this allows a few units of rounding, as EXPECT_FLOAT_EQ
    // does.
    EXPECT_FLOAT_EQ(k->speed, 0.1f);
    EXPECT_DOUBLE_EQ(k->precise, 0.125);
    EXPECT_EQ(k->label, "Hello \"farm\"");
    EXPECT_EQ(k->fruit, Fruit::pear);
    EXPECT_EQ(k->size, Size::large);
    EXPECT_EQ(k->flat, Vector2(1.5f, -2));
    EXPECT_EQ(k->offset, Vector3(0, 0.5f, 10));
    EXPECT_EQ(k->turn, Quaternion::Euler(30, 45, 0));
    EXPECT_FLOAT_EQ(k->tint.r, 1);
    // The middle pair of "#FF8000" is hex 80, which is 128 of 255, about 0.502. Six digits carry
    // no alpha, so alpha is expected to be 1.
    EXPECT_FLOAT_EQ(k->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(k->tint.b, 0);
    EXPECT_FLOAT_EQ(k->tint.a, 1);
    // Default is layer 0 and UI layer 5, so the mask is 1 + 32 = 33.
    EXPECT_EQ(k->mask, (1 << 0) | (1 << 5));

    EXPECT_EQ(k->object.get(), pen);
    EXPECT_EQ(k->feeder.get(), pen->GetComponent<Feeder>());
    // IFeeder is the second base of Feeder, so its address can differ from the component's. The
    // cast makes the same adjustment before the pointers are compared.
    EXPECT_EQ(k->anyFeeder.get(), static_cast<IFeeder*>(pen->GetComponent<Feeder>()));
    // The file gives only the object, "@Farm/Pen"; the field's type picks the Transform on it.
    EXPECT_EQ(k->place.get(), pen->transform());
    EXPECT_EQ(k->anything.get(), static_cast<Object*>(pen->GetComponent<Feeder>()));
    EXPECT_EQ(k->prefab.get(), nullptr);
    // The null entry keeps its place in the list, so the size is 3 and not 2.
    ASSERT_EQ(k->objects.size(), 3u);
    EXPECT_EQ(k->objects[0].get(), farm);
    EXPECT_EQ(k->objects[1].get(), pen);
    EXPECT_EQ(k->objects[2].get(), nullptr);
    EXPECT_EQ(k->weights, (std::array<float, 3>{0.25f, 0.5f, 0.25f}));
    EXPECT_EQ(k->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k->slot.count, 3);
    EXPECT_EQ(k->slot.label, "first");
    EXPECT_EQ(k->slot.where.get(), pen);
    ASSERT_EQ(k->slots.size(), 2u);
    EXPECT_EQ(k->slots[0].count, 1);
    EXPECT_EQ(k->slots[0].label, "");  // a record in a list starts from its defaults
    EXPECT_EQ(k->slots[1].where.get(), farm);
    ASSERT_EQ(k->onClick.calls.size(), 2u);
    EXPECT_EQ(k->onClick.calls[0].target.get(), static_cast<Object*>(pen->GetComponent<Feeder>()));
    EXPECT_EQ(k->onClick.calls[1].target.get(), static_cast<Object*>(pen));
    ASSERT_EQ(k->curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(k->curve.keys[1].value, 2);
    EXPECT_FLOAT_EQ(k->curve.keys[1].inTangent, 0.5f);
    // Time 1 is the last key, where the curve must give that key's own value.
    EXPECT_FLOAT_EQ(k->curve.Evaluate(1), 2);
}

TEST_F(FieldKinds, DumpLoadsBackToTheSameValues) {
    auto roots = Load(kEveryKind);
    ASSERT_EQ(roots.size(), 1u);
    // With false the context writes the authored form; the last check of this test relies on it to
    // leave out run-time state.
    WriteContext authored = MakeWriteContext(registry, &loader, false);
    Json first = DumpObject(roots[0], authored);
    // The first copy must be gone before the second load, or paths such as "@Farm/Pen" would match
    // objects from both. It is dumped beforehand because it cannot be read afterwards.
    Destroy(roots[0]);
    Frame();

    // DumpObject gives one object, while the loader wants a scene, so it is wrapped in an
    // "objects" list.
    Json scene = {{"objects", Json::array({first})}};
    auto again = Load(scene.dump());
    ASSERT_EQ(again.size(), 1u);
    Json second = DumpObject(again[0], authored);
    // Comparing the text also catches changes in how a number is written; the indent makes a
    // mismatch easier to read.
    EXPECT_EQ(first.dump(2), second.dump(2));

    // The forms stay the authored ones, not raw numbers.
    const Json& kinds = second["components"][0];
    EXPECT_EQ(kinds["fruit"], "pear");
    EXPECT_EQ(kinds["size"], 2);
    // Widening 0.1f to a double would print 0.10000000149011612, so the float has to be written in
    // its short form.
    EXPECT_EQ(kinds["speed"].dump(), "0.1");
    EXPECT_EQ(kinds["tint"], "#FF8000");
    EXPECT_EQ(kinds["mask"], Json::array({"Default", "UI"}));
    EXPECT_EQ(kinds["feeder"], "@Farm/Pen:Feeder");
    // Authored as "@Farm/Pen" but dumped with the component named, so the first dump differs from
    // the source text here and only the two dumps can be compared.
    EXPECT_EQ(kinds["place"], "@Farm/Pen:Transform");
    EXPECT_EQ(kinds["turn"], Json::array({30, 45, 0}));
    EXPECT_EQ(second["layer"], "Water");
    EXPECT_FALSE(kinds.contains("visits")) << "run-time state is not part of the authored form";
}

TEST_F(FieldKinds, ColoursReadInEveryNotation) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Eight hex digits end in alpha, so "#00000080" is black at 128/255. Three digits pairs or
    // three numbers leave alpha at 1.
    const Case cases[] = {
        {R"("#FFFFFF")", {1, 1, 1, 1}},
        {R"("#00000080")", {0, 0, 0, 128 / 255.0f}},
        {R"("#ff0000")", {1, 0, 0, 1}},
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}},
        {"[0.1, 0.2, 0.3, 0.4]", {0.1f, 0.2f, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        // The hex cases carry their own quotes, so text goes in as a finished JSON value.
        auto roots = Load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "tint": )") + c.text +
                          "}]}]}");
        ASSERT_EQ(roots.size(), 1u) << c.text;
        Color got = roots[0]->GetComponent<Kinds>()->tint;
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.text;
        WriteContext ctx = MakeWriteContext(registry, &loader, false);
        Json dumped = DumpComponent(roots[0]->GetComponent<Kinds>(), ctx)["tint"];
        auto back = Load(std::string(R"({"objects": [{"name": "B", "components": [{"type": "Kinds", "tint": )") + dumped.dump() +
                         "}]}]}");
        ASSERT_EQ(back.size(), 1u);
        // Compared exactly, and with the colour that was read rather than the expected one. 0.1 is
        // 25.5 steps of 255, so a dump rounded to hex digits would not come back equal.
        EXPECT_EQ(back[0]->GetComponent<Kinds>()->tint, got) << "dumped as " << dumped.dump();
    }
}

TEST_F(FieldKinds, LayersAndMasksByNameOrNumber) {
    // Must come before Load, which looks up the name "Ground" used by object B.
    LayerMask::SetLayerName(8, "Ground");
    auto roots = Load(R"json({"objects": [
        {"name": "A", "layer": 8, "components": [{"type": "Kinds", "mask": 257}]},
        {"name": "B", "layer": "Ground", "components": [{"type": "Kinds", "mask": ["Ground", "Default"]}]},
        {"name": "C", "components": [{"type": "Kinds", "mask": 8}]}
    ]})json");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->layer(), 8);
    EXPECT_EQ(roots[1]->layer(), 8);
    EXPECT_EQ(roots[0]->GetComponent<Kinds>()->mask, 257);
    // Layers 8 and 0 give 256 + 1 = 257, whichever name is listed first.
    EXPECT_EQ(roots[1]->GetComponent<Kinds>()->mask, 257);
    WriteContext ctx = MakeWriteContext(registry, &loader, false);
    // Object A was authored with the number 8, yet the dump prefers the name once the layer has
    // one.
    EXPECT_EQ(DumpObject(roots[0], ctx)["layer"], "Ground");
    EXPECT_EQ(DumpComponent(roots[0]->GetComponent<Kinds>(), ctx)["mask"], Json::array({"Default", "Ground"}));
    // Layer 3 has no name, so only the number can say it.
    EXPECT_EQ(DumpComponent(roots[2]->GetComponent<Kinds>(), ctx)["mask"], 8);
    // Layer names are shared by the whole program, so "Ground" would otherwise stay on layer 8 for
    // later tests.
    LayerMask::ResetNames();
}

TEST_F(FieldKinds, MissingKeysKeepCodeDefaults) {
    // Only rate is authored, so the other fields of Rules and the object's own active flag and tag
    // must keep what they start with.
    auto roots = Load(R"({"objects": [{"name": "A", "components": [{"type": "Rules", "rate": 2}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* rules = roots[0]->GetComponent<Rules>();
    EXPECT_EQ(rules->maxLevel, 2);
    EXPECT_FLOAT_EQ(rules->rate, 2);
    EXPECT_EQ(rules->prices, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(roots[0]->activeSelf());
    EXPECT_EQ(roots[0]->tag(), "Untagged");
}

}  // namespace
}  // namespace data_test
