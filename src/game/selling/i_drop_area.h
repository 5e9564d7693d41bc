#pragma once
// Every place carried items are set down into numbered slots and taken out again: racks, tables,
// truck beds, factory inputs. Carriers talk to them only through this interface.
#include <cstdint>
#include <vector>

#include "game/carry/product_script.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

// What kind of place an area is (separately, each area accepts one product type).
enum class DropAreaType : int32_t { none = 0, rack = 1, table = 2, Factory = 3 };

namespace engine {
template <> struct EnumNames<DropAreaType> {
    static constexpr EnumName<DropAreaType> values[] = {{"none", DropAreaType::none},
                                                        {"rack", DropAreaType::rack},
                                                        {"table", DropAreaType::table},
                                                        {"Factory", DropAreaType::Factory}};
};
}  // namespace engine

class IDropArea {
public:
    virtual ~IDropArea() = default;

    // The slot point the item goes to, or null when the area is full.
    virtual engine::Transform* AddItem(engine::GameObject* obj) = 0;
    // The area's own transform; dropped items are parented to it.
    virtual engine::Transform* GetParent() = 0;
    // The item taken from the highest occupied slot, or null when the area is empty.
    virtual engine::GameObject* RemoveItem() = 0;
    virtual void AddCustomers(engine::GameObject* customer) = 0;
    virtual engine::GameObject* ReleaseCustomer(engine::GameObject* customer) = 0;
    virtual void StartTask() = 0;
    virtual bool HasItem() = 0;
    // Where visitors stand or sit to use the area.
    virtual std::vector<engine::Ref<engine::Transform>> GetStandingPositions() = 0;
    virtual bool isFull() = 0;
    // True for areas that pay the moment an item is dropped in (trucks).
    virtual bool CanGenerateCash() = 0;
    virtual int32_t GetCustomerCapacity() = 0;
    virtual int32_t GetCurrentCustomerCount() = 0;
    virtual bool CheckCustomer(engine::GameObject* customer) = 0;
    virtual void SitCustomerToTable(engine::GameObject* gb) = 0;
    // The one item type the area accepts.
    virtual ProductScript::Type GetAreaType() = 0;
    virtual DropAreaType GetDropAreaTypeAreaType() = 0;
    // The local scale an item takes when it lands in the area.
    virtual engine::Vector3 GetItemScale() = 0;
    virtual void SetTableEatTarget(int32_t val) = 0;
    virtual int32_t GetTableEatTarget() = 0;
    virtual void EatingProcess() = 0;
    virtual int32_t GetCapacity() = 0;
    virtual void CompleteTask() = 0;
    // Switches the area's trigger volumes off and on, so whoever stands inside enters afresh.
    virtual void ActiveArea() = 0;
    // Where items fly to in a factory input; asked only of areas of kind Factory.
    virtual engine::Transform* GetItemEntryLocation() = 0;
    // Whether customers may come to take from it: not a factory's input, nor a rack that feeds a
    // factory (what lies there waits for the machine).
    virtual bool ServesCustomers() { return GetDropAreaTypeAreaType() != DropAreaType::Factory; }
};
