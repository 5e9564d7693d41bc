#pragma once
// Every item that can be carried, delivered or sold: bundles of grass, crops and flowers, milk,
// eggs, wool, honey, ice cream, cloth, bouquets and the live animals carried off as goods. It knows
// the item's type and level and performs every flight of the item; carriers decide when it moves.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"

class CashGenrator;
class IDropArea;
class ResourceController;
class StackingController;

class ProductScript : public engine::Component {
public:
    // Authored data stores the number: never reorder.
    enum class Type : int32_t {
        none = 0,
        grass = 1,
        milkBottle = 2,
        iceCream = 3,
        coffee = 4,
        chicken = 5,
        becon = 6,
        egg = 7,
        crops = 8,
        whoolBall = 9,
        cloth = 10,
        honey = 11,
        flower = 12,
        Bouquet = 13,
        // Food a food generator makes for fish; carried on the bundle stack, taken only from the
        // generator's pile (never by touch), so troughs and carriers can tell it from grass.
        fishFood = 14,
    };
    enum class PackingType : int32_t { NonPackable = 0, Packable = 1 };

    // Grass, crop and flower bundles ride a carrier's bundle stack; everything else the product stack.
    static bool IsBundleType(Type type) { return type == Type::grass || type == Type::crops || type == Type::flower; }

    engine::Ref<engine::GameObject> packedObject;    // shown once a customer has taken the item
    engine::Ref<engine::GameObject> unpackedObject;  // shown while the item sits on a rack
    PackingType packingType = PackingType::NonPackable;
    int32_t levelNo = 0;                   // level of the station that produced it
    std::vector<int32_t> cashBundlesInfo;  // per level: cash notes one sale yields
    Type type = Type::none;
    float positionOffset = 0;  // the height the item takes in a stack
    float stackDuration = 0.5f;    // flight onto a stack, to a drop area or to the bin
    float deStackDuration = 0.5f;  // flight from a stack to an animal
    float initialDelay = 0.5f;     // after the first start, before a bundle can be picked up

    void Start() override;
    void OnEnable() override;

    // Flights. Destinations of the local ones are local positions under the item's new parent.
    void MoveGrass_ToPlayer(engine::Vector3 destination, StackingController* stackingController);
    void MoveProduct_ToPlayer(engine::Vector3 destination, StackingController* stackingController);
    void MoveGrass_ToCow(engine::Vector3 destination, float delay, engine::GameObject* ObjToEnable);
    void MoveItemToDropArea(engine::Vector3 destination, IDropArea* dropArea);
    void MoveProduct_ToBin(engine::Vector3 destination);

    void SetLevelNo(int32_t level) { levelNo = level; }
    int32_t GetLevelNo() const { return levelNo; }
    // Notes one sale of this item yields at its level; 0, with an error, when the authored table
    // has no entry for the level.
    int32_t CashBundles() const;
    // A sale that pays at once, into the level's main cash pile.
    void GenerateCash();
    // A sale paid into the given pile (a rack's, a table's, a truck's).
    void GenerateCash(CashGenrator* pile);
    void SetGrassController(ResourceController* controller);
    ResourceController* GetGrassController() const;
    void PackTheObject();
    void UnpackObject();
    // Switches the item's colliders off (only the solid ones when asked): carried items touch nothing.
    void DisableColliders(bool solidOnly = false);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("packedObject", &ProductScript::packedObject);
        v.Field("unpackedObject", &ProductScript::unpackedObject);
        v.Field("packingType", &ProductScript::packingType);
        v.Field("levelNo", &ProductScript::levelNo);
        v.Field("cashBundlesInfo", &ProductScript::cashBundlesInfo);
        v.Field("type", &ProductScript::type);
        v.Field("positionOffset", &ProductScript::positionOffset);
        v.Field("stackDuration", &ProductScript::stackDuration);
        v.Field("deStackDuration", &ProductScript::deStackDuration);
        v.Field("initialDelay", &ProductScript::initialDelay);
        v.State("_gC", &ProductScript::_gC);
        v.State("_myScale", &ProductScript::_myScale);
        v.State("isReusing", &ProductScript::isReusing);
    }

private:
    engine::Routine FirstStart();
    void ShowPacked(bool packed);

    engine::Ref<ResourceController> _gC;  // the field that spawned this bundle
    engine::Vector3 _myScale{1, 1, 1};
    bool isReusing = false;  // started once already: a pooled item handed out again
};

namespace engine {
template <> struct EnumNames<ProductScript::Type> {
    using T = ProductScript::Type;
    static constexpr EnumName<T> values[] = {
        {"none", T::none},           {"grass", T::grass},   {"milkBottle", T::milkBottle}, {"iceCream", T::iceCream},
        {"coffee", T::coffee},       {"chicken", T::chicken}, {"becon", T::becon},         {"egg", T::egg},
        {"crops", T::crops},         {"whoolBall", T::whoolBall}, {"cloth", T::cloth},     {"honey", T::honey},
        {"flower", T::flower},       {"Bouquet", T::Bouquet}, {"fishFood", T::fishFood}};
};
template <> struct EnumNames<ProductScript::PackingType> {
    static constexpr EnumName<ProductScript::PackingType> values[] = {
        {"NonPackable", ProductScript::PackingType::NonPackable}, {"Packable", ProductScript::PackingType::Packable}};
};
}  // namespace engine
