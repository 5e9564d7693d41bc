#include "app/autoplay/perception.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "game/carry/recycle_bin_controller.h"
#include "game/carry/stacking_controller.h"
#include "game/core/economy_manager.h"
#include "game/core/object_pool.h"
#include "game/core/ui_manager.h"
#include "game/player/joystick_controls.h"
#include "game/player/player_controller.h"
#include "game/production/animal_food_setup_controller.h"
#include "game/production/animal_food_trigger.h"
#include "game/production/animal_yard.h"
#include "game/production/factory.h"
#include "game/production/factory_in_trigger.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/factory_setup.h"
#include "game/production/field.h"
#include "game/production/food_collect_trigger.h"
#include "game/production/fields_manager.h"
#include "game/production/food.h"
#include "game/production/food_generator.h"
#include "game/production/resource_controller.h"
#include "game/progression/cash_unlock_system.h"
#include "game/progression/next_level_gate_script.h"
#include "game/progression/increase_income.h"
#include "game/progression/upgrade_area_trigger.h"
#include "game/progression/upgrade_canvas_script.h"
#include "game/progression/upgrade_option_script.h"
#include "game/progression/upgrade_trigger_script.h"
#include "game/rewards/cash_reward_3d.h"
#include "game/rewards/counter_script.h"
#include "game/rewards/rv_rewards.h"
#include "game/rewards/timer_ad.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/drop_area.h"
#include "game/selling/rack.h"
#include "game/selling/rack_setup.h"
#include "game/selling/idle_customer_manager.h"
#include "game/selling/queue_counter.h"
#include "game/selling/table.h"
#include "game/selling/table_setup.h"
#include "game/selling/truck_manager.h"
#include "game/selling/truck_script.h"
#include "game/progression/unlocking_dependencies.h"
#include "game/workers/helper.h"
#include "game/workers/worker_role.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/data/scene_manager.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace autoplay {

using engine::GameObject;
using engine::Vector3;

namespace {

// New objects that matter (a station switched on, items put out) are caught this often at least.
constexpr double kCatalogueSeconds = 30;
constexpr float kStandSearch = 3;  // how far from a volume's centre a walkable point may lie
constexpr float kPanelCover = 0.9f;  // a backdrop covers this much of the screen's width and height

uint64_t KeyOf(engine::ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

// The number a price label shows ("1,250$" reads 1250); -1 when it shows none ("AD").
int LabelNumber(const std::string& text) {
    long long value = -1;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            value = std::min<long long>((value < 0 ? 0 : value * 10) + (c - '0'), std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

template <class T> std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

// The panel's free choice the bot would take (the highest option not played by an ad); -1 when the
// panel offers none.
int FreeChoice(const GameObject* panel) {
    int choice = -1;
    if (panel == nullptr) return choice;
    for (const engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true)) {
        if (button->onClick.calls.empty()) continue;
        const engine::EventCall& call = button->onClick.calls.front();
        if (call.operation.ends_with("Ad") || call.argument.kind != engine::EventArgument::Kind::Int) continue;
        choice = std::max(choice, call.argument.intValue);
    }
    return choice;
}

// The bundle kind a field's choice `kind` grows: the product of that pool's template.
ItemType PoolYield(int kind) {
    ObjectPool* pool = ObjectPool::SharedInstance.get();
    if (pool == nullptr || kind < 0 || static_cast<size_t>(kind) >= pool->poolSettings.size()) return ItemType::none;
    const auto& bundle = pool->poolSettings[static_cast<size_t>(kind)].objectToPool;
    const ProductScript* product = bundle ? bundle->GetComponent<ProductScript>() : nullptr;
    return product ? product->type : ItemType::none;
}

ItemType ProductOf(const engine::GameObject* item) {
    const ProductScript* product = item ? item->GetComponent<ProductScript>() : nullptr;
    return product ? product->type : ItemType::none;
}

// The food of kind `kind` a food generator piles up (its level), if one does.
ItemType FeederYield(const std::vector<engine::Ref<FoodGenerator>>& feeders, int kind) {
    for (const auto& feeder : feeders)
        if (feeder && feeder->level == kind && feeder->foodPrefab)
            if (const auto* product = feeder->foodPrefab->GetComponent<ProductScript>()) return product->type;
    return ItemType::none;
}

// What a pen's animal eats: the bundle kinds its trough has a portion for, as a field's pool or a
// food generator makes them.
std::vector<ItemType> Eats(const AnimalFoodSetupController& pen, const std::vector<engine::Ref<FoodGenerator>>& feeders) {
    std::vector<ItemType> foods;
    if (!pen.animalFoodTrigger) return foods;
    const auto& portions = pen.animalFoodTrigger->foodPrefabs;
    for (size_t kind = 0; kind < portions.size(); ++kind) {
        if (!portions[kind]) continue;
        ItemType food = PoolYield(static_cast<int>(kind));
        if (food == ItemType::none) food = FeederYield(feeders, static_cast<int>(kind));
        if (food != ItemType::none && std::find(foods.begin(), foods.end(), food) == foods.end()) foods.push_back(food);
    }
    return foods;
}

// What the pen's animal `choice` puts on its spot.
ItemType PenYield(const AnimalFoodSetupController& pen, int choice) {
    if (!pen.foodCollectTrigger || choice < 0) return ItemType::none;
    const auto& products = pen.foodCollectTrigger->foodPrefabs;
    return static_cast<size_t>(choice) < products.size() ? ProductOf(products[static_cast<size_t>(choice)].get()) : ItemType::none;
}

ItemType AcceptedBy(const engine::GameObject* variant) {
    const DropArea* area = variant ? variant->GetComponent<DropArea>() : nullptr;
    return area ? area->type : ItemType::none;
}

// The centre of a UI element on the screen; false when it has no rect there.
bool ScreenCentre(const GameObject* object, engine::Vector2& out) {
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return false;
    out = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return true;
}

// A button that only hides its panel, or declines (the rate-us prompt's "not now").
bool Closes(const engine::EventCall& call) {
    return (call.operation == "SetActive" && call.argument.kind == engine::EventArgument::Kind::Bool &&
            !call.argument.boolValue) ||
           call.operation == "OnRejectRateus";
}

int LabelOf(const engine::TextGraphic* label) { return label ? LabelNumber(label->text) : -1; }

// The upgrade panel when it shows; the bot reads it row by row, not as a choice of buttons.
const GameObject* OpenUpgradePanel() {
    const UpgradeCanvasScript* canvas = UpgradeCanvasScript::instance.get();
    const GameObject* panel = canvas ? canvas->panel.get() : nullptr;
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

bool Inside(const engine::Transform* object, const GameObject* ancestor) {
    for (const engine::Transform* up = object; up != nullptr; up = up->parent())
        if (up->gameObject() == ancestor) return true;
    return false;
}

// The truck cycle a zone starts once bought: the bay its unlock reactions switch on. A player reads
// it from the bay's sign and the road behind the zone.
const TruckManager* BayOpenedBy(const CashUnlockSystem& zone) {
    const auto* reactions = zone.GetComponent<UnlockingDependencies>();
    if (reactions == nullptr) return nullptr;
    for (const engine::EventCall& call : reactions->onNextEnableGbs.calls) {
        const engine::Object* target = call.target.get();
        const auto* object = dynamic_cast<const GameObject*>(target);
        if (object == nullptr)
            if (const auto* component = dynamic_cast<const engine::Component*>(target))
                object = component->gameObject();
        if (const TruckManager* bay = object ? object->GetComponent<TruckManager>() : nullptr) return bay;
    }
    return nullptr;
}

// The first object of kind T among those a zone's unlock reactions switch on once it is bought:
// what a player reads from the zone's sign and what stands behind it.
template <class T>
const T* SwitchedOnBy(const CashUnlockSystem& zone) {
    const auto* reactions = zone.GetComponent<UnlockingDependencies>();
    if (reactions == nullptr) return nullptr;
    for (const engine::EventCall& call : reactions->onNextEnableGbs.calls)
        if (const auto* object = dynamic_cast<const GameObject*>(call.target.get()))
            if (const T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

// The yard a zone lets its animals out in once bought (a player sees the empty yard behind it).
const AnimalYard* YardOpenedBy(const CashUnlockSystem& zone) { return SwitchedOnBy<AnimalYard>(zone); }

// What a yard's animals are once picked up: the product of its animal template.
ItemType YardYield(const AnimalYard& yard) {
    const ProductScript* animal = yard.animalPrefab ? yard.animalPrefab->GetComponent<ProductScript>() : nullptr;
    return animal ? animal->type : ItemType::none;
}

// The worker a zone hires once bought (a player reads it from the hire zone's sign and pop-up).
const Helper* WorkerHiredBy(const CashUnlockSystem& zone) { return SwitchedOnBy<Helper>(zone); }

// What a worker carries: its role's product (bundles, for a feeder).
ItemType CarriedBy(const Helper& worker) {
    const WorkerRole* role = worker.GetComponentInChildren<WorkerRole>(true);
    return role ? role->type : ItemType::none;
}

// What the bay's trucks ask for: the product of its truck template.
ItemType TruckDemand(const TruckManager& bay) {
    const TruckScript* truck = bay.truckPrefab ? bay.truckPrefab->GetComponent<TruckScript>() : nullptr;
    return truck ? truck->type : ItemType::none;
}

bool CoversScreen(const GameObject* object) {
    const auto* rect = object->GetComponent<engine::RectTransform>();
    const auto* image = object->GetComponent<engine::Image>();
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || image == nullptr || !object->activeInHierarchy() || !rect->GetScreenCorners(corners)) return false;
    float width = std::fabs(corners[2].x - corners[0].x), height = std::fabs(corners[2].y - corners[0].y);
    return width >= kPanelCover * static_cast<float>(engine::Screen::width()) &&
           height >= kPanelCover * static_cast<float>(engine::Screen::height());
}

// Whether objects cover the screen, each worked out once per look: the buttons of a screen share
// their ancestors and the siblings before them.
class Backdrops {
public:
    bool Covers(const GameObject* object) {
        auto [at, added] = known_.try_emplace(object, false);
        if (added) at->second = CoversScreen(object);
        return at->second;
    }

private:
    std::unordered_map<const GameObject*, bool> known_;
};

// A button shows on a panel when something above it (or beside a branch above it, drawn before
// it) is a backdrop over the whole screen: a HUD button that is always there does not count, nor
// does one that a panel drawn after it covers.
bool OnPanel(const engine::Button* button, Backdrops& backdrops) {
    const engine::Transform* branch = button->transform();
    for (const engine::Transform* up = branch->parent(); up != nullptr; branch = up, up = up->parent()) {
        if (backdrops.Covers(up->gameObject())) return true;
        for (int i = 0; i < up->childCount() && up->GetChild(i) != branch; ++i)
            if (backdrops.Covers(up->GetChild(i)->gameObject())) return true;
    }
    return false;
}

}  // namespace

bool Perception::FarmerPosition(Vector3& out) {
    PlayerController* farmer = PlayerController::instance.get();
    if (farmer == nullptr) return false;
    out = farmer->transform()->position();
    return true;
}

FarmView Perception::Look() {
    FarmView view;
    view.time = engine::Time::timeAsDouble();
    PlayerController* farmer = PlayerController::instance.get();
    engine::Scene scene = engine::SceneManager::GetActiveScene();
    // From the level's first frame on: before it the stations have not restored what was bought
    // (a resumed game's fields would seem bought at once) and the HUD does not show the balance.
    view.playing = farmer != nullptr && farmer->started() && farmer->gameObject()->activeInHierarchy() &&
                   UiManager::instance && scene.buildIndex >= 2;
    LookAtAd(view);
    if (!view.playing) {
        LookAtForm(view);
        return view;
    }
    view.farm = scene.buildIndex - 2;
    if (catalogue_.farmer != farmer->id() || view.time - catalogue_.madeAt >= kCatalogueSeconds) MakeCatalogue(farmer->id(), view.time);

    if (engine::Camera* camera = engine::Camera::main()) view.cameraYaw = JoyStickControls::CameraYaw(camera->transform());
    view.steerable = UiManager::instance->variableJoystick && UiManager::instance->variableJoystick->gameObject()->activeInHierarchy();
    if (UiManager::instance->mainCashText) view.cash = std::max(0, LabelNumber(UiManager::instance->mainCashText->text));
    if (EconomyManager::instance) view.noteValue = EconomyManager::instance->baseCashAmount;
    LookAtFarmer(view);
    LookAtZones(view);
    LookAtFields(view);
    LookAtPens(view);
    LookAtFeeders(view);
    LookAtFactories(view);
    LookAtOutlets(view);
    LookAtCounters(view);
    LookAtPiles(view);
    LookAtItems(view);
    LookAtPanel(view);
    LookAtUpgrades(view);
    LookAtUpgradePanel(view);
    LookAtRewards(view);
    LookAtWorkers(view);
    if (RecycleBinController* bin = RecycleBinController::instance.get(); bin && bin->gameObject()->activeInHierarchy()) {
        Spot spot;
        if (SpotOf(bin->gameObject(), spot)) view.bin = spot;
    }
    return view;
}

void Perception::MakeCatalogue(engine::ObjectId farmer, double now) {
    catalogue_ = {};
    spots_.clear();
    names_.clear();
    catalogue_.farmer = farmer;
    catalogue_.madeAt = now;
    catalogue_.fields = RefsOf(engine::FindObjectsOfType<Field>(true));
    for (const auto& field : catalogue_.fields) catalogue_.patches.push_back(RefsOf(field->GetComponentsInChildren<VegetableScript>(true)));
    catalogue_.racks = RefsOf(engine::FindObjectsOfType<RackSetup>(true));
    catalogue_.tables = RefsOf(engine::FindObjectsOfType<TableSetup>(true));
    catalogue_.counters = RefsOf(engine::FindObjectsOfType<QueueCounter>(true));
    catalogue_.pens = RefsOf(engine::FindObjectsOfType<AnimalFoodSetupController>(true));
    catalogue_.feeders = RefsOf(engine::FindObjectsOfType<FoodGenerator>(true));
    catalogue_.factories = RefsOf(engine::FindObjectsOfType<FactorySetup>(true));
    catalogue_.piles = RefsOf(engine::FindObjectsOfType<CashGenrator>(true));
    catalogue_.buttons = RefsOf(engine::FindObjectsOfType<engine::Button>(true));
    catalogue_.yards = RefsOf(engine::FindObjectsOfType<AnimalYard>(true));
    // A yard's animals come and go: they are read from the yard at every look.
    for (ProductScript* product : engine::FindObjectsOfType<ProductScript>()) {
        const engine::Transform* parent = product->transform()->parent();
        if (parent != nullptr && parent->GetComponent<AnimalYard>() != nullptr) continue;
        if (!ProductScript::IsBundleType(product->type) && product->gameObject()->CompareTag("product"))
            catalogue_.products.emplace_back(product);
    }
    catalogue_.zones = CatalogueZones();
    catalogue_.stations = RefsOf(engine::FindObjectsOfType<UpgradeTriggerScript>(true));
    catalogue_.upgradeAreas = RefsOf(engine::FindObjectsOfType<UpgradeAreaTrigger>(true));
    catalogue_.incomeButtons = RefsOf(engine::FindObjectsOfType<IncreaseIncome>(true));
    catalogue_.dailyCash = RefsOf(engine::FindObjectsOfType<CounterScript>(true));
    catalogue_.workers = RefsOf(engine::FindObjectsOfType<Helper>(true));
}

const std::string& Perception::NameOf(const GameObject* object) {
    auto [it, fresh] = names_.try_emplace(KeyOf(object->id()));
    if (fresh) it->second = object->transform()->Path();
    return it->second;
}

bool Perception::SpotOf(const GameObject* object, Spot& out) {
    auto isOn = [](const engine::Collider* c) { return c->isTrigger() && c->enabled(); };
    // Most stations have one collider: the list of them is made only when the first one is not it.
    const engine::Collider* trigger = object->GetComponent<engine::Collider>();
    if (trigger != nullptr && !isOn(trigger)) {
        trigger = nullptr;
        for (const engine::Collider* collider : object->GetComponents<engine::Collider>())
            if (isOn(collider)) {
                trigger = collider;
                break;
            }
    }
    if (trigger == nullptr) return false;
    engine::Aabb bounds = trigger->bounds();
    auto& cached = spots_[KeyOf(trigger->id())];
    if (cached.bounds.min == bounds.min && cached.bounds.max == bounds.max && cached.spot.half.x > 0) {
        out = cached.spot;
        return true;
    }
    Spot spot;
    spot.centre = {(bounds.min.x + bounds.max.x) * 0.5f, 0, (bounds.min.z + bounds.max.z) * 0.5f};
    spot.half = {(bounds.max.x - bounds.min.x) * 0.5f, (bounds.max.z - bounds.min.z) * 0.5f};
    // Stations stand in their own volumes: the farmer goes to the walkable point nearest the centre.
    Vector3 stand;
    spot.stand = engine::Navigation::SamplePosition(spot.centre, kStandSearch, &stand) && spot.Contains(stand) ? stand : spot.centre;
    spot.stand.y = 0;
    cached = {bounds, spot};
    out = spot;
    return true;
}

void Perception::LookAtFarmer(FarmView& view) const {
    PlayerController* farmer = PlayerController::instance.get();
    view.farmer.position = farmer->transform()->position();
    if (StackingController* stacks = StackingController::OfPlayer()) {
        view.farmer.capacity = stacks->GetStackLimit();
        for (const auto& item : stacks->grassStack)
            if (item) view.farmer.bundles.push_back(item->type);
        for (const auto& item : stacks->productStack)
            if (item) view.farmer.products.push_back(item->type);
    }
}

std::vector<Perception::Zone> Perception::CatalogueZones() {
    std::vector<Zone> zones;
    auto add = [&](CashUnlockSystem* zone, const GameObject* owner, Station leadsTo, std::vector<ItemType> input,
                   ItemType output) {
        if (zone != nullptr) zones.push_back({zone, NameOf(owner), leadsTo, std::move(input), output});
    };
    for (const auto& field : catalogue_.fields) {
        // What it will grow: the kind the bot will choose on its panel.
        if (field) add(field->_cashUnlockSystem.get(), field->gameObject(), Station::Field, {}, PoolYield(FreeChoice(field->selectionCanvas.get())));
    }
    for (const auto& rack : catalogue_.racks) {
        if (!rack) continue;
        ItemType sells = ItemType::none;
        if (rack->groupNo >= 0 && static_cast<size_t>(rack->groupNo) < rack->_rackGroups.size()) {
            const RackGroup& group = rack->_rackGroups[static_cast<size_t>(rack->groupNo)];
            if (!group.racks.empty()) sells = AcceptedBy(group.racks.front().get());
        }
        add(rack->_cashUnlockSystem.get(), rack->gameObject(), Station::Rack, {sells}, ItemType::none);
    }
    for (const auto& table : catalogue_.tables) {
        if (!table) continue;
        ItemType serves = table->tables.empty() ? ItemType::none : AcceptedBy(table->tables.front().get());
        add(table->_cashUnlockSystem.get(), table->gameObject(), Station::Table, {serves}, ItemType::none);
    }
    for (const auto& pen : catalogue_.pens) {
        if (!pen) continue;
        add(pen->animalUnlockTrigger.get(), pen->gameObject(), Station::Pen, Eats(*pen, catalogue_.feeders),
            PenYield(*pen, FreeChoice(pen->selectionCanvas.get())));
        // A feeder that stands with the pen (shown with its animal) comes with the purchase.
        if (!zones.empty() && zones.back().zone.get() == pen->animalUnlockTrigger.get())
            zones.back().ownFood = !pen->gameObject()->GetComponentsInChildren<FoodGenerator>(true).empty();
    }
    for (const auto& site : catalogue_.factories) {
        const Factory* machine = site ? MachineOf(*site) : nullptr;
        if (machine == nullptr) continue;
        std::vector<ItemType> takes;
        if (machine->factoryInTrigger) takes.push_back(machine->factoryInTrigger->type);
        add(site->_cashUnlockSystem.get(), site->gameObject(), Station::Factory, takes, MakesOf(*machine));
    }
    // A counter is bought through the zone beside its queue (under the queue's object).
    for (const auto& counter : catalogue_.counters) {
        if (!counter || !counter->queue) continue;
        GameObject* station = counter->queue->gameObject();
        add(station->GetComponentInChildren<CashUnlockSystem>(true), station, Station::Counter, {counter->productType}, ItemType::none);
    }
    for (NextLevelGateScript* gate : engine::FindObjectsOfType<NextLevelGateScript>(true))
        if (gate->cashSystem) add(gate->cashSystem->GetComponent<CashUnlockSystem>(), gate->gameObject(), Station::Gate, {}, ItemType::none);
    // Zones that open a loading bay, then those of stations the bot does not know: it never chooses
    // these, but it must not stop in them.
    for (CashUnlockSystem* zone : engine::FindObjectsOfType<CashUnlockSystem>(true)) {
        bool owned = std::any_of(zones.begin(), zones.end(), [zone](const Zone& z) { return z.zone.get() == zone; });
        if (owned) continue;
        if (const TruckManager* bay = BayOpenedBy(*zone))
            add(zone, bay->gameObject(), Station::Truck, {TruckDemand(*bay)}, ItemType::none);
        else if (const AnimalYard* yard = YardOpenedBy(*zone))  // takes nothing: its animals are the products
            add(zone, yard->transform()->parent() ? yard->transform()->parent()->gameObject() : yard->gameObject(),
                Station::Yard, {}, YardYield(*yard));
        else if (const Helper* worker = WorkerHiredBy(*zone))
            add(zone, worker->gameObject(), Station::Worker, {CarriedBy(*worker)}, ItemType::none);
        else
            add(zone, zone->gameObject(), Station::Unknown, {}, ItemType::none);
    }
    return zones;
}

void Perception::LookAtZones(FarmView& view) {
    for (const Zone& known : catalogue_.zones) {
        const CashUnlockSystem* zone = known.zone.get();
        if (zone == nullptr) continue;
        ZoneView seen;
        seen.unlocked = zone->IsUnlocked();
        // A zone not yet on the ground (its station has not set it up) is no choice yet.
        if (!seen.unlocked && (!zone->isActiveAndEnabled() || !SpotOf(zone->gameObject(), seen.spot))) continue;
        seen.name = known.name;
        seen.ad = zone->onRVAd;
        seen.fullPrice = zone->unlockAmount;
        seen.price = zone->unlockAmountText ? std::max(0, LabelNumber(zone->unlockAmountText->text)) : zone->unlockAmount;
        // A free zone, or one opened by watching an ad, takes no cash.
        if (zone->isFree || zone->onRVAd) seen.price = 0;
        seen.leadsTo = known.leadsTo;
        seen.input = known.input;
        seen.output = known.output;
        seen.ownFood = known.ownFood;
        view.zones.push_back(std::move(seen));
    }
}

void Perception::LookAtFields(FarmView& view) {
    for (size_t i = 0; i < catalogue_.fields.size(); ++i) {
        const auto& field = catalogue_.fields[i];
        if (!field || !field->_cashUnlockSystem || !field->_cashUnlockSystem->IsUnlocked()) continue;
        // Its kind is chosen once its cutting area is out.
        const GameObject* area = nullptr;
        if (const auto* grass = dynamic_cast<const GrassFieldSetup*>(field.get()))
            area = grass->grassTrigger.get();
        else if (const auto* crops = dynamic_cast<const CorpSetup*>(field.get()))
            area = crops->areaTrigger.get();
        if (area == nullptr || !area->activeInHierarchy()) continue;
        FieldView seen;
        seen.name = NameOf(field->gameObject());
        seen.yields = PoolYield(field->Levelno());
        for (const auto& patch : catalogue_.patches[i])
            if (patch && patch->gameObject()->activeInHierarchy()) seen.patches.push_back(patch->transform()->position());
        view.fields.push_back(std::move(seen));
    }
}

void Perception::LookAtPens(FarmView& view) {
    for (const auto& pen : catalogue_.pens) {
        // Its animal is chosen once its trough and spot are out.
        if (!pen || !pen->animalFoodTrigger || !pen->foodCollectTrigger) continue;
        const AnimalFoodTrigger& trough = *pen->animalFoodTrigger;
        const FoodCollectTrigger& spot = *pen->foodCollectTrigger;
        if (!trough.gameObject()->activeInHierarchy() || !spot.gameObject()->activeInHierarchy()) continue;
        PenView seen;
        seen.name = NameOf(pen->gameObject());
        seen.eats = Eats(*pen, catalogue_.feeders);
        seen.yields = PenYield(*pen, pen->Levelno());
        seen.food = trough.resourceAvailable;
        seen.foodCapacity = trough.grassCapacity;
        seen.products = static_cast<int>(std::count_if(spot.foods.begin(), spot.foods.end(), [](const auto& f) { return bool(f); }));
        seen.productCapacity = spot.capacity;
        if (SpotOf(trough.gameObject(), seen.trough) && SpotOf(spot.gameObject(), seen.spot)) view.pens.push_back(std::move(seen));
    }
}

// A feeder on the ground: its pad, what it piles up and how much lies there.
void Perception::LookAtFeeders(FarmView& view) {
    for (const auto& feeder : catalogue_.feeders) {
        if (!feeder || !feeder->isActiveAndEnabled() || !feeder->foodPrefab || !feeder->foodParent) continue;
        const auto* food = feeder->foodPrefab->GetComponent<ProductScript>();
        const engine::Transform* pad = nullptr;
        for (engine::Transform* child : feeder->GetComponentsInChildren<engine::Transform>())
            if (child->gameObject()->CompareTag(FoodGenerator::kCollectTag)) pad = child;
        FeederView seen;
        seen.name = NameOf(feeder->gameObject());
        seen.yields = food ? food->type : ItemType::none;
        seen.food = feeder->PileCount();
        if (pad != nullptr && SpotOf(pad->gameObject(), seen.spot)) view.feeders.push_back(std::move(seen));
    }
}

// A machine that works (bought, its flavour chosen) shows its output table as a pen's spot.
void Perception::LookAtFactories(FarmView& view) {
    for (const auto& site : catalogue_.factories) {
        const Factory* machine = site ? MachineOf(*site) : nullptr;
        if (machine == nullptr || !machine->isActiveAndEnabled() || !machine->factoryOutTrigger) continue;
        PenView seen;
        seen.name = NameOf(site->gameObject());
        seen.yields = MakesOf(*machine);
        seen.products = static_cast<int>(machine->generatedItems.size());
        seen.productCapacity = machine->GetLimit();
        if (!SpotOf(machine->factoryOutTrigger->gameObject(), seen.spot)) continue;
        seen.trough = seen.spot;
        // One that takes bundles (flowers) is fed as a pen is: its input pad is its trough.
        const FactoryInTrigger* input = machine->factoryInTrigger.get();
        if (input != nullptr && ProductScript::IsBundleType(input->type) && input->isActiveAndEnabled() &&
            SpotOf(input->gameObject(), seen.trough)) {
            seen.eats = {input->type};
            seen.food = static_cast<int>(std::count_if(input->items.begin(), input->items.end(), [](const auto& i) { return bool(i); }));
            seen.foodCapacity = input->SlotCount();
        }
        view.pens.push_back(std::move(seen));
    }
}

const Factory* Perception::MachineOf(const FactorySetup& site) {
    return site.factory ? site.factory->GetComponent<Factory>() : nullptr;
}

// What a machine makes: its first output template's product (every flavour is the same kind).
ItemType Perception::MakesOf(const Factory& machine) {
    const engine::GameObject* prefab = machine.itemPrefabs.empty() ? nullptr : machine.itemPrefabs.front().get();
    const ProductScript* product = prefab ? prefab->GetComponent<ProductScript>() : nullptr;
    return product ? product->type : ItemType::none;
}

void Perception::LookAtOutlets(FarmView& view) {
    DropAbleAreaManager* areas = DropAbleAreaManager::instance.get();
    if (areas == nullptr) return;
    for (const auto& entry : areas->dropableAreas) {
        auto* area = dynamic_cast<DropArea*>(entry.get());
        if (area == nullptr || !area->isActiveAndEnabled()) continue;
        const bool truck = dynamic_cast<TruckScript*>(area) != nullptr;
        DropAreaType kind = area->GetDropAreaTypeAreaType();
        if (!truck && (area->CanGenerateCash() ||
                       (kind != DropAreaType::rack && kind != DropAreaType::table && kind != DropAreaType::Factory)))
            continue;
        // A factory's pad for bundles is its trough (LookAtFactories), not a place for products.
        if (kind == DropAreaType::Factory && ProductScript::IsBundleType(area->GetAreaType())) continue;
        OutletView seen;
        seen.name = NameOf(area->gameObject());
        seen.accepts = area->GetAreaType();
        seen.slots = area->SlotCount();
        seen.truck = truck;
        // A closed truck (on its way in or out) takes nothing.
        seen.items = area->isFull() ? seen.slots
                                    : static_cast<int>(std::count_if(area->items.begin(), area->items.end(),
                                                                     [](const auto& i) { return bool(i); }));
        if (SpotOf(area->gameObject(), seen.spot)) view.outlets.push_back(std::move(seen));
    }
}

void Perception::LookAtCounters(FarmView& view) {
    for (const auto& counter : catalogue_.counters) {
        if (!counter || !counter->isActiveAndEnabled() || !counter->queue) continue;
        const IdleCustomerManager& queue = *counter->queue;
        OutletView seen;
        seen.name = NameOf(counter->gameObject());
        seen.accepts = counter->productType;
        seen.counter = true;
        // Each customer at its spot shows its demand bubble; one product serves one.
        seen.slots = static_cast<int>(std::count_if(queue.reachedInQueue.begin(), queue.reachedInQueue.end(),
                                                    [](const auto& c) { return bool(c); }));
        if (SpotOf(counter->gameObject(), seen.spot)) view.outlets.push_back(std::move(seen));
    }
}

void Perception::LookAtPiles(FarmView& view) {
    for (const auto& pile : catalogue_.piles) {
        if (!pile || !pile->isActiveAndEnabled()) continue;
        PileView seen;
        seen.name = NameOf(pile->gameObject());
        seen.startCash = pile->isStartingScene;
        seen.notes = static_cast<int>(
            std::count_if(pile->cashObjects.begin(), pile->cashObjects.end(), [](const auto& c) { return bool(c); }));
        if (SpotOf(pile->gameObject(), seen.spot)) view.piles.push_back(std::move(seen));
    }
}

void Perception::LookAtItems(FarmView& view) const {
    if (FieldsManager* fields = FieldsManager::instance.get()) {
        for (const auto& controller : fields->_resourceControllers) {
            if (!controller) continue;
            for (const auto& bundle : controller->bundle) {
                if (!bundle || !bundle->activeInHierarchy() || !bundle->CompareTag("bundle")) continue;
                const ProductScript* product = bundle->GetComponent<ProductScript>();
                if (product == nullptr) continue;
                view.looseBundles.push_back({KeyOf(bundle->id()), bundle->transform()->position(), product->type});
            }
        }
    }
    auto lying = [&view](const GameObject* item) {
        if (item == nullptr || !item->activeInHierarchy() || !item->CompareTag("product")) return;
        const auto* product = item->GetComponent<ProductScript>();
        // Picked up, set down or sold: its touch volume is off.
        const auto* trigger = item->GetComponent<engine::Collider>();
        if (product == nullptr || trigger == nullptr || !trigger->enabled() || !trigger->isTrigger()) return;
        view.looseProducts.push_back({KeyOf(item->id()), item->transform()->position(), product->type});
    };
    for (const auto& product : catalogue_.products)
        if (product) lying(product->gameObject());
    for (const auto& yard : catalogue_.yards)
        if (yard)
            for (const auto& animal : yard->animals) lying(animal.get());
}

void Perception::LookAtPanel(FarmView& view) {
    const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
    const GameObject* upgradePanel = OpenUpgradePanel();
    Backdrops backdrops;
    for (const auto& button : catalogue_.buttons) {
        if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable() ||
            button->onClick.calls.empty() || !OnPanel(button.get(), backdrops))
            continue;  // a hidden button cannot be tapped
        if (upgradePanel != nullptr && Inside(button->transform(), upgradePanel)) continue;
        engine::Vector2 centre;
        if (!ScreenCentre(button->gameObject(), centre)) continue;
        if (centre.x < 0 || centre.y < 0 || centre.x > width || centre.y > height) continue;
        // Under another panel (a rate-us panel that opened beneath the open upgrade panel) a tap
        // lands on what covers it: the panel on top is answered first.
        if (const engine::Graphic* hit = engine::UiSystem::Get().RaycastAt(centre);
            hit != nullptr && !Inside(hit->transform(), button->gameObject()))
            continue;
        const engine::EventCall& call = button->onClick.calls.front();
        ButtonView seen;
        seen.path = NameOf(button->gameObject());
        seen.screen = centre;
        seen.operation = call.operation;
        seen.argument = call.argument.intValue;
        seen.ad = call.operation.ends_with("Ad");
        seen.closes = Closes(call);
        seen.leaves = call.operation == "OnYesRateus";
        view.buttons.push_back(std::move(seen));
    }
}

void Perception::LookAtAd(FarmView& view) {
    if (engine::GameObject* ad = engine::GameObject::Find("TestAd"); ad && ad->activeInHierarchy()) {
        const engine::Text* title = TextOf(ad, "Title");
        const engine::Text* countdown = TextOf(ad, "Countdown");
        view.ad = title ? title->plainText() : "ad";
        view.adRewarded = countdown && countdown->plainText().starts_with("Reward earned");
        return;
    }
    if (engine::GameObject* coming = engine::GameObject::Find("TernManager/AdComingLayerCanvas"); coming && coming->activeInHierarchy())
        view.ad = "ad coming";
}

const engine::Text* Perception::TextOf(const engine::GameObject* root, const std::string& name) {
    for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>())
        if (text->gameObject()->name() == name) return text;
    return nullptr;
}

void Perception::LookAtForm(FarmView& view) {
    Backdrops backdrops;
    for (const engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->IsInteractable() || !OnPanel(button, backdrops)) continue;
        const auto* rect = button->GetComponent<engine::RectTransform>();
        std::array<engine::Vector2, 4> corners;
        if (rect == nullptr || !rect->GetScreenCorners(corners)) continue;
        ButtonView seen;
        seen.path = NameOf(button->gameObject());
        seen.screen = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        if (const auto* text = button->GetComponentInChildren<engine::Text>()) seen.label = text->plainText();
        view.buttons.push_back(std::move(seen));
    }
}

void Perception::LookAtUpgrades(FarmView& view) {
    for (const auto& station : catalogue_.stations) {
        if (!station || !station->isActiveAndEnabled()) continue;
        StationView seen;
        seen.name = NameOf(station->gameObject());
        seen.price = std::max(0, LabelOf(station->unlockAmountText.get()));
        seen.level = LabelOf(station->levelNoText.get());
        if (SpotOf(station->gameObject(), seen.spot)) view.stations.push_back(std::move(seen));
    }
    for (const auto& area : catalogue_.upgradeAreas) {
        Spot spot;
        if (area && area->isActiveAndEnabled() && SpotOf(area->gameObject(), spot)) view.upgradeArea = spot;
    }
    for (const auto& income : catalogue_.incomeButtons) {
        IncomeView seen;
        if (!income || !income->isActiveAndEnabled() || !ScreenCentre(income->gameObject(), seen.screen)) continue;
        seen.price = LabelOf(income->valueText.get());
        seen.filling = income->fillValue && income->fillValue->fillAmount > 0;
        if (seen.price > 0) view.income = seen;
    }
}

void Perception::LookAtUpgradePanel(FarmView& view) {
    const GameObject* panel = OpenUpgradePanel();
    if (panel == nullptr) return;
    UpgradePanelView seen;
    for (const auto& row : UpgradeCanvasScript::instance->upgradeOptionScripts) {
        if (!row || !row->gameObject()->activeInHierarchy()) continue;
        UpgradeRowView shown;
        shown.name = NameOf(row->gameObject());
        shown.level = LabelOf(row->currentLevelText.get());
        shown.full = row->fulltextGB && row->fulltextGB->activeInHierarchy();
        shown.price = shown.full ? 0 : LabelOf(row->unlockAmount.get());
        const GameObject* button = row->cashUnlockButton ? row->cashUnlockButton->gameObject() : nullptr;
        if (!shown.full && (button == nullptr || !button->activeInHierarchy() || !ScreenCentre(button, shown.button)))
            continue;
        seen.rows.push_back(std::move(shown));
    }
    for (const engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
        if (!button->onClick.calls.empty() && Closes(button->onClick.calls.front()))
            ScreenCentre(button->gameObject(), seen.close);
    view.upgradePanel = std::move(seen);
}

void Perception::LookAtRewards(FarmView& view) {
    if (const RV_RewardsController* rewards = RV_RewardsController::instance.get()) {
        for (const auto* slot : {&rewards->CashReward100, &rewards->PlayerBoost, &rewards->PlayerStack2X}) {
            const GameObject* object = slot->get();
            if (object == nullptr || !object->activeInHierarchy()) continue;
            const auto* offer = object->GetComponent<UI_RVReward>();
            const auto* look = object->GetComponent<RVRewardButton>();
            OfferView seen;
            if (offer == nullptr || look == nullptr || !ScreenCentre(object, seen.screen)) continue;
            seen.name = NameOf(object);
            seen.free = look->free && look->free->activeInHierarchy();
            seen.running = offer->timerText && offer->timerText->gameObject()->activeInHierarchy();
            view.offers.push_back(std::move(seen));
        }
    }
    if (const CashReward3DController* gifts = CashReward3DController::instance.get()) {
        for (const auto& spot : gifts->cashRewardTrigger3Ds) {
            GiftView seen;
            if (!spot || !spot->gameObject()->activeInHierarchy() || !SpotOf(spot->gameObject(), seen.spot)) continue;
            seen.amount = LabelOf(spot->cashText.get());
            view.gift = seen;
        }
        view.giftPanel = gifts->cashReward3DCanvas && gifts->cashReward3DCanvas->gameObject()->activeInHierarchy();
    }
    if (const TimerAd* day = TimerAd::instance.get())
        view.dayComplete = day->dayCompleteBanner && day->dayCompleteBanner->activeInHierarchy();
    for (const auto& daily : catalogue_.dailyCash) {
        const engine::Button* button = daily ? daily->_freeCashButton.get() : nullptr;
        DailyCashView seen;
        if (button == nullptr || !button->gameObject()->activeInHierarchy() || !ScreenCentre(button->gameObject(), seen.screen)) continue;
        bool counting = daily->_timeText && daily->_timeText->gameObject()->activeInHierarchy();
        seen.ready = button->IsInteractable() && !counting;
        view.dailyCash = seen;
    }
}

void Perception::LookAtWorkers(FarmView& view) {
    for (const auto& worker : catalogue_.workers) {
        if (!worker || !worker->gameObject()->activeInHierarchy()) continue;
        WorkerView seen;
        seen.name = NameOf(worker->gameObject());
        seen.carries = CarriedBy(*worker);
        if (const StackingController* stacks = worker->GetStackController()) {
            for (const auto& item : stacks->grassStack)
                if (item) seen.bundles.push_back(item->type);
            for (const auto& item : stacks->productStack)
                if (item) seen.products.push_back(item->type);
        }
        view.workers.push_back(std::move(seen));
    }
}

}  // namespace autoplay
