/*
 * Runs a production pipeline out of coroutines and tweens. GenerateItem queues an input,
 * Processing reserves room and starts a countdown, and FinishOneInput turns the oldest input into
 * an output, which rides the conveyor and then jumps to the table. The count current rises when a
 * countdown starts, while current2 rises only when an output joins generatedItems. PopItem2 is the
 * way back: it lowers both counts, frees an input slot and wakes an idle machine. The lists
 * receiveItemsDummy and waitingFrom_ share indices, as do receiveItems and consumedFrom_, so each
 * pair must grow and shrink together.
 */
#include "game/production/factory.h"

#include <algorithm>

#include "game/core/saved_keys.h"
#include "game/production/all_factory_manager.h"
#include "game/production/factory_in_trigger.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/factory_setup.h"
#include "game/selling/drop_area.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/routine/scheduler.h"

using engine::GameObject;
using engine::PrefStore;
using engine::Ref;
using engine::Tween;

namespace {

// Whether the area still keeps the item in one of its slots.
bool HeldBy(IDropArea* area, const GameObject* item) {
    // An area that is null or not a DropArea counts as not holding the item.
    auto* drop = dynamic_cast<DropArea*>(area);
    if (drop == nullptr || item == nullptr) return false;
    return std::any_of(drop->items.begin(), drop->items.end(), [item](const Ref<GameObject>& i) { return i.get() == item; });
}

}  // namespace

std::string Factory::SiteId() const { return _creamFactorySetup ? _creamFactorySetup->MyId() : ""; }

float Factory::timeToPrepare() const {
    return PrefStore::GetFloat(SavedKeys::TimeKey(gameObject()->name(), SiteId()), SavedKeys::kTimeDefault);
}

void Factory::SetTimeToPrepare(float seconds) const {
    PrefStore::SetFloat(SavedKeys::TimeKey(gameObject()->name(), SiteId()), seconds);
}

void Factory::SaveCount() const { PrefStore::SetInt(SavedKeys::IceFactorySaved(SiteId()), current); }

void Factory::OnEnable() {
    // Found first, because RestorePipeline needs the setup for both the key of the saved count and
    // the variant of the outputs.
    _creamFactorySetup = GetComponentInParent<FactorySetup>();
    RestorePipeline();
    ShowCountdown(false);
}

void Factory::Start() {
    if (AllFactoryManager::instance) AllFactoryManager::instance->AddFactory(this);
}

// The goods a player left in the pipeline come back as outputs on the table, up to capacity; any
// beyond it (a machine whose capacity shrank) wait as inputs without an object. Only a fresh
// machine restores: re-enabling one that still holds its goods changes nothing.
void Factory::RestorePipeline() {
    if (current > 0 || !generatedItems.empty() || !receiveItemsDummy.empty()) return;
    int32_t saved = std::max(0, PrefStore::GetInt(SavedKeys::IceFactorySaved(SiteId()), 0));
    // With 5 saved and a capacity of 3, indices 0 to 2 become outputs on the table and 3 to 4
    // become waiting entries.
    int32_t onTable = std::min(saved, capacity);
    for (int32_t i = 0; i < onTable; ++i) {
        engine::Transform* slot = static_cast<size_t>(i) < posRef.size() ? posRef[static_cast<size_t>(i)].get() : nullptr;
        // The original input is unknown here, so a bouquet is restored as if its flower had level
        // 0.
        GameObject* output = MakeOutput(OutputIndex(nullptr), slot != nullptr ? slot : transform());
        if (output == nullptr) break;
        PushItem2(output);
        ++current;
    }
    for (int32_t i = onTable; i < saved; ++i) {
        // Null entries count as inputs like the others; the code that consumes them tests both the
        // object and its area.
        receiveItemsDummy.emplace_back(nullptr);
        waitingFrom_.emplace_back(nullptr);
    }
    SaveCount();
    if (!receiveItemsDummy.empty()) StartProcessingIfIdle();
}

bool Factory::processing() const { return iceCreamGeneration && engine::Routines().IsRunning(iceCreamGeneration); }

void Factory::GenerateItem(GameObject* input, IDropArea* from) {
    receiveItemsDummy.emplace_back(input);
    waitingFrom_.emplace_back(from);
    StartProcessingIfIdle();
}

// Called after a delivery, a restore and a removal from the table. The processing() test keeps it
// to one routine at a time, so calling it again does no harm.
void Factory::StartProcessingIfIdle() {
    if (processing() || current >= capacity || receiveItemsDummy.empty()) return;
    iceCreamGeneration = StartCoroutine(Processing());
}

engine::Routine Factory::Processing() {
    // A new run waits one period before its first countdown, so an input reaching an idle machine
    // is finished after about two periods; the next ones in the same run take about one each.
    co_await engine::WaitForSeconds{timeToPrepare()};
    for (;;) {
        // The countdown ends in the same frame as this wait, after it: the input under it is
        // still listed as waiting until then.
        while (countdown_.IsActive()) co_await engine::NextFrame{};
        if (receiveItemsDummy.empty() || current >= capacity) {
            // Clearing the handle makes processing() false, so a later delivery or removal can
            // start a new run.
            iceCreamGeneration = {};
            co_return;
        }
        // Room is taken before the countdown, so the input under it already counts against
        // capacity. It is saved at once too, and would come back as a finished output on the
        // table.
        ++current;
        SaveCount();
        // Read once, so the countdown and the wait below last equally long even if UpgradeTime
        // runs in between.
        const float seconds = timeToPrepare();
        ShowCountdown(true);
        Ref<engine::Image> image = timerImage;
        if (image) image->fillAmount = 1;
        Ref<Factory> self = this;
        countdown_ = Tween::Float(1, 0, seconds, [image](float fill) {
                         if (image) image->fillAmount = fill;
                     })
                         .SetEase(engine::Ease::Linear)
                         .SetTarget(this)
                         .OnComplete([self] {
                             if (self) self->FinishOneInput();
                         });
        co_await engine::WaitForSeconds{seconds};
    }
}

// Runs when the countdown ends. The input is only hidden, not destroyed, because its area may
// still keep it in a slot until PopItem frees one.
void Factory::FinishOneInput() {
    ShowCountdown(false);
    if (receiveItemsDummy.empty()) return;
    GameObject* input = receiveItemsDummy.front().get();
    if (input != nullptr) input->SetActive(false);
    receiveItems.emplace_back(input);
    consumedFrom_.push_back(waitingFrom_.front());
    SetInputText(waitingCount());
    GameObject* output = MakeOutput(OutputIndex(input), instantiatePos ? instantiatePos.get() : transform());
    if (output != nullptr) {
        if (targetPos) Tween::Move(output->transform(), targetPos->position(), moveDuration).SetEase(engine::Ease::Linear);
        // This routine waits the same moveDuration as the move above, so the jump begins as the
        // conveyor ride ends.
        StartCoroutine(ConveyorThenJump(output));
    }
    // Both lists drop their front entry, which keeps arrival order and leaves each remaining input
    // beside its own area.
    receiveItemsDummy.erase(receiveItemsDummy.begin());
    waitingFrom_.erase(waitingFrom_.begin());
}

// Bouquet templates are grouped by variant, kFlowerKinds to a group: variant 2 with a level 1
// flower gives 1 + 3 * 2 = 7. Other factory types use the variant itself as the index.
int32_t Factory::OutputIndex(const GameObject* input) const {
    int32_t variant = _creamFactorySetup ? _creamFactorySetup->Levelno() : 0;
    if (!_creamFactorySetup || _creamFactorySetup->factoryType != FactorySetup::FactoryType::Bouquets) return variant;
    const ProductScript* product = input != nullptr ? input->GetComponent<ProductScript>() : nullptr;
    return (product != nullptr ? product->levelNo : 0) + FactorySetup::kFlowerKinds * variant;
}

GameObject* Factory::GetPrefabItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= itemPrefabs.size()) return nullptr;
    return itemPrefabs[static_cast<size_t>(index)].get();
}

// A copy of output template `index` at `at`, carrying the site's variant.
GameObject* Factory::MakeOutput(int32_t index, engine::Transform* at) {
    GameObject* prefab = GetPrefabItem(index);
    if (prefab == nullptr) {
        engine::Log::Error("Factory ", name(), ": no output template ", index);
        return nullptr;
    }
    GameObject* output = engine::Instantiate(prefab, at->position(), engine::Quaternion::identity(), transform()->parent());
    // The level is the site's variant, not the template index, so the bouquet from template 7
    // carries level 2.
    if (auto* product = output->GetComponent<ProductScript>()) product->levelNo = _creamFactorySetup ? _creamFactorySetup->Levelno() : 0;
    return output;
}

engine::Routine Factory::ConveyorThenJump(Ref<GameObject> output) {
    co_await engine::WaitForSeconds{moveDuration};
    // The output may have been destroyed during the ride, hence the test after the wait.
    if (output) DoJumpToTarget(output.get());
}

void Factory::DoJumpToTarget(GameObject* output) { StartCoroutine(JumpToTable(output)); }

engine::Routine Factory::JumpToTable(Ref<GameObject> output) {
    co_await engine::NextFrame{};
    // Tested after the one-frame wait, since the output or the room on the table may have gone by
    // then.
    if (!output || current2 >= capacity) co_return;
    engine::Transform* t = output->transform();
    if (jumpPoint) t->SetPosition(jumpPoint->position());
    t->SetRotation(engine::Quaternion::identity());
    // Counted before the jump tween starts, so the product can already be taken while it is in the
    // air. The slot below relies on this: the first output raises current2 to 1 and lands in slot
    // 0.
    PushItem2(output.get());
    const float seconds = timeToPrepare();
    Tween::Rotate(t, engine::Vector3{0, 0, 360}, seconds).SetRelative().SetEase(engine::Ease::Linear);
    size_t slot = static_cast<size_t>(current2 - 1);
    if (slot < posRef.size() && posRef[slot])
        Tween::Jump(t, posRef[slot]->position(), 1, 1, seconds).SetEase(engine::Ease::Linear);
    else
        engine::Log::Error("Factory ", name(), ": no table slot ", slot);
}

// Only looks at the newest output; the caller must still call PopItem2 to take it off. Also null
// if that object is gone or has no ProductScript.
ProductScript* Factory::GetItemProductScript() {
    if (generatedItems.empty() || !generatedItems.back()) return nullptr;
    return generatedItems.back()->GetComponent<ProductScript>();
}

void Factory::PushItem2(GameObject* output) {
    generatedItems.emplace_back(output);
    ++current2;
}

// A product has left the table: the pipeline has room again, so an input already waiting starts
// at once instead of waiting for the next delivery.
void Factory::PopItem2() {
    if (generatedItems.empty()) return;
    generatedItems.pop_back();
    --current2;
    // Must come before the restart below, which refuses to run while current is still at capacity.
    PopItem();
    StartProcessingIfIdle();
}

// Frees a slot of the area that held the consumed input: each input remembers its own area, so a
// feeding rack and the input area keep their own counts.
void Factory::PopItem() {
    current = std::max(0, current - 1);
    // Outputs restored from a save have no consumed input, so for them only the count goes down.
    if (!receiveItems.empty()) {
        Ref<GameObject> consumed = receiveItems.back();
        Ref<IDropArea> from = consumedFrom_.back();
        receiveItems.pop_back();
        consumedFrom_.pop_back();
        // The area chooses which item it gives up, and it need not be the consumed one. Say A and
        // B fill slots 0 and 1 of the input area and only A is consumed: B comes out, but is kept
        // because it is still active, and A stays because a slot holds it. Once B is consumed and
        // its product taken, A comes out and both are destroyed.
        GameObject* freed = from ? from->RemoveItem() : nullptr;
        if (freed != nullptr && freed != consumed.get()) ForgetIfLoose(freed);
        if (consumed && !HeldBy(from.get(), consumed.get())) ForgetIfLoose(consumed.get());
    }
    SetInputText(static_cast<int32_t>(receiveItems.size()));
    SaveCount();
}

// A consumed input that neither a slot nor the factory's lists hold any more is gone for good.
void Factory::ForgetIfLoose(GameObject* input) {
    if (input->activeSelf()) return;  // still waiting on its slot
    // An input still listed here is dealt with by a later PopItem.
    if (std::find(receiveItems.begin(), receiveItems.end(), Ref<GameObject>(input)) != receiveItems.end()) return;
    engine::Destroy(input);
}

void Factory::UpgradeTime() {
    // The floor wins over the step: 0.12 - 0.05 would be 0.07, so 0.1 is saved. A countdown
    // already running keeps its old length.
    float seconds = std::max(kFastestTime, timeToPrepare() - kTimeStep);
    SetTimeToPrepare(seconds);
    engine::Log::Debug(">>>>>>TimeToPrepareUpgrade:", seconds);
}

void Factory::ShowCountdown(bool shown) {
    if (!timerImage) return;
    engine::Transform* display = timerImage->transform()->parent();
    (display != nullptr ? display->gameObject() : timerImage->gameObject())->SetActive(shown);
}

void Factory::SetInputText(int32_t count) {
    if (factoryInTrigger) factoryInTrigger->SetInfo(count, capacity);
}

// The labels are refreshed every frame, so a count written by another method lasts only until the
// next update. The max text follows the outputs on the table, not the whole pipeline.
void Factory::Update() {
    if (factoryOutTrigger) {
        factoryOutTrigger->EnableMaxText(current2 >= capacity);
        factoryOutTrigger->SetInfo(static_cast<int32_t>(generatedItems.size()), capacity);
    }
    SetInputText(waitingCount());
}
