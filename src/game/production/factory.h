#pragma once
// A factory machine: it takes the oldest waiting input every timeToPrepare seconds under a
// countdown, sends one product along its conveyor for moveDuration seconds, and jumps it onto the
// next slot of its output table, where carriers pull it. Goods anywhere in that pipeline (under the
// countdown, on the conveyor, on the table) never exceed capacity; an input's slot in the area that
// delivered it is freed only when a product leaves the table. The pipeline count is saved on every
// change and comes back on the table when the machine is enabled again.
#include <cstdint>
#include <string>
#include <vector>

#include "game/carry/product_script.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class FactorySetup;
class FactoryInTrigger;
class FactoryOutTrigger;

class Factory : public engine::Component {
public:
    static constexpr float kTimeStep = 0.05f;    // one UpgradeTime
    static constexpr float kFastestTime = 0.1f;  // timeToPrepare never drops below

    std::vector<engine::Ref<engine::GameObject>> itemPrefabs;  // outputs, by GetPrefabItem's index
    engine::Ref<engine::Transform> instantiatePos;  // where an output appears, at the conveyor's start
    engine::Ref<engine::Transform> targetPos;       // the conveyor's end
    engine::Ref<engine::Transform> itemEntryPoint;  // where delivered inputs fly to
    engine::Ref<engine::Transform> jumpPoint;       // where an output starts its jump to the table
    engine::Ref<engine::Transform> factoryModel;
    float moveDuration = 5;  // seconds on the conveyor
    int32_t current = 0;     // goods in the pipeline
    int32_t current2 = 0;    // outputs on the table
    int32_t capacity = 3;    // pipeline limit, and the output slots in use
    engine::Ref<engine::Image> timerImage;  // its parent object is the countdown display
    std::vector<engine::Ref<engine::GameObject>> receiveItems;       // consumed inputs, newest last
    std::vector<engine::Ref<engine::GameObject>> receiveItemsDummy;  // waiting inputs, oldest first
    std::vector<engine::Ref<engine::GameObject>> generatedItems;     // outputs on the table, newest last
    std::vector<engine::Ref<engine::Transform>> posRef;              // the table slots, in filling order
    engine::Ref<FactoryInTrigger> factoryInTrigger;
    engine::Ref<FactoryOutTrigger> factoryOutTrigger;
    engine::Ref<FactorySetup> _creamFactorySetup;
    engine::RoutineHandle iceCreamGeneration;  // the processing routine; empty when idle

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Seconds per input, saved per machine and site.
    float timeToPrepare() const;
    void SetTimeToPrepare(float seconds) const;

    // An input accepted by the input area or a feeding rack, with the area that holds it.
    void GenerateItem(engine::GameObject* input, IDropArea* from);
    // The newest output on the table, still there (null when the table is empty).
    ProductScript* GetItemProductScript();
    // The newest output has been taken from the table.
    void PopItem2();
    void PopItem();
    void PushItem2(engine::GameObject* output);
    bool IsGeneratedItemEmpty() const { return generatedItems.empty(); }
    int32_t GetLimit() const { return capacity; }
    void UpgradeTime();
    void DoJumpToTarget(engine::GameObject* output);
    virtual engine::GameObject* GetPrefabItem(int32_t index);

    bool processing() const;
    int32_t waitingCount() const { return static_cast<int32_t>(receiveItemsDummy.size()); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("itemPrefabs", &Factory::itemPrefabs);
        v.Field("instantiatePos", &Factory::instantiatePos);
        v.Field("targetPos", &Factory::targetPos);
        v.Field("itemEntryPoint", &Factory::itemEntryPoint);
        v.Field("jumpPoint", &Factory::jumpPoint);
        v.Field("factoryModel", &Factory::factoryModel);
        v.Field("moveDuration", &Factory::moveDuration, engine::AtLeast(0));
        v.State("current", &Factory::current);
        v.State("current2", &Factory::current2);
        v.Field("capacity", &Factory::capacity, engine::AtLeast(1));
        v.Field("timerImage", &Factory::timerImage);
        v.State("receiveItems", &Factory::receiveItems);
        v.State("receiveItemsDummy", &Factory::receiveItemsDummy);
        v.State("generatedItems", &Factory::generatedItems);
        v.Field("posRef", &Factory::posRef);
        v.Field("factoryInTrigger", &Factory::factoryInTrigger);
        v.Field("factoryOutTrigger", &Factory::factoryOutTrigger);
        v.State("_creamFactorySetup", &Factory::_creamFactorySetup);
    }

private:
    engine::Routine Processing();
    engine::Routine ConveyorThenJump(engine::Ref<engine::GameObject> output);
    engine::Routine JumpToTable(engine::Ref<engine::GameObject> output);
    void StartProcessingIfIdle();
    void FinishOneInput();
    int32_t OutputIndex(const engine::GameObject* input) const;
    engine::GameObject* MakeOutput(int32_t index, engine::Transform* at);
    void ShowCountdown(bool shown);
    void ForgetIfLoose(engine::GameObject* input);
    std::string SiteId() const;
    void SaveCount() const;
    void RestorePipeline();
    void SetInputText(int32_t count);

    // The area each input came from, beside receiveItemsDummy and receiveItems: taking a product
    // frees a slot of the area that held the consumed input.
    std::vector<engine::Ref<IDropArea>> waitingFrom_;
    std::vector<engine::Ref<IDropArea>> consumedFrom_;
    engine::Tween countdown_;
};

class IceCreamFactory : public Factory {
public:
    template <class V> static void Describe(V& v) { Factory::Describe(v); }
};

class ClothFactory : public Factory {
public:
    template <class V> static void Describe(V& v) { Factory::Describe(v); }
};
