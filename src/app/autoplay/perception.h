#pragma once
// The bot's eyes: turns the running scene into a FarmView. It reads the state behind what the
// screen shows (labels, counters, what stands and lies where, the open panel; docs/architecture.md
// lists exactly what, including where it sees more than a player) and never changes the game. The scene's stations, zones, piles and panels are catalogued once per scene (and now and
// then again); each look then reads the catalogued objects.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/autoplay/farm_view.h"
#include "platform/core/object.h"
#include "platform/physics/shapes.h"

namespace engine {
class Button;
class Text;
class GameObject;
}  // namespace engine
class CashGenrator;
class CashUnlockSystem;
class Field;
class VegetableScript;
class ProductScript;
class RackSetup;
class TableSetup;
class QueueCounter;
class AnimalFoodSetupController;
class UpgradeTriggerScript;
class UpgradeAreaTrigger;
class IncreaseIncome;
class Factory;
class FactorySetup;
class CounterScript;
class FoodGenerator;
class Helper;
class AnimalYard;

namespace autoplay {

class Perception {
public:
    FarmView Look();
    // Where the farmer stands now (read every frame); false without a farmer.
    static bool FarmerPosition(engine::Vector3& out);

private:
    // A pay-in zone with what is known of it for the whole scene: whose it is, what it leads to.
    struct Zone {
        engine::Ref<CashUnlockSystem> zone;
        std::string name;  // the owner's path
        Station leadsTo = Station::Unknown;
        std::vector<ItemType> input;
        ItemType output = ItemType::none;
        bool ownFood = false;
    };
    struct Catalogue {
        engine::ObjectId farmer;  // the scene the catalogue was made for
        double madeAt = -1;
        std::vector<Zone> zones;
        std::vector<engine::Ref<Field>> fields;
        std::vector<std::vector<engine::Ref<VegetableScript>>> patches;  // of each field, standing or not
        std::vector<engine::Ref<RackSetup>> racks;
        std::vector<engine::Ref<TableSetup>> tables;
        std::vector<engine::Ref<QueueCounter>> counters;
        std::vector<engine::Ref<AnimalFoodSetupController>> pens;
        std::vector<engine::Ref<FoodGenerator>> feeders;
        std::vector<engine::Ref<FactorySetup>> factories;
        std::vector<engine::Ref<CashGenrator>> piles;
        std::vector<engine::Ref<ProductScript>> products;  // lying about, but for a yard's animals
        std::vector<engine::Ref<AnimalYard>> yards;
        std::vector<engine::Ref<engine::Button>> buttons;
        std::vector<engine::Ref<UpgradeTriggerScript>> stations;
        std::vector<engine::Ref<UpgradeAreaTrigger>> upgradeAreas;
        std::vector<engine::Ref<IncreaseIncome>> incomeButtons;
        std::vector<engine::Ref<CounterScript>> dailyCash;
        std::vector<engine::Ref<Helper>> workers;  // hired or not
    };
    struct CachedSpot {
        engine::Aabb bounds;
        Spot spot;
    };

    void MakeCatalogue(engine::ObjectId farmer, double now);
    // The object's path, as the view names it (stations do not move in the tree).
    const std::string& NameOf(const engine::GameObject* object);
    // The object's trigger volume (its first enabled trigger collider); false when it has none.
    bool SpotOf(const engine::GameObject* object, Spot& out);

    void LookAtFarmer(FarmView& view) const;
    void LookAtZones(FarmView& view);
    void LookAtFields(FarmView& view);
    void LookAtPens(FarmView& view);
    void LookAtFeeders(FarmView& view);
    void LookAtOutlets(FarmView& view);
    void LookAtFactories(FarmView& view);
    static const Factory* MachineOf(const FactorySetup& site);
    static ItemType MakesOf(const Factory& machine);
    // A counter's pad, with the customers standing in its queue waiting to be served.
    void LookAtCounters(FarmView& view);
    void LookAtPiles(FarmView& view);
    void LookAtItems(FarmView& view) const;
    void LookAtPanel(FarmView& view);
    static void LookAtAd(FarmView& view);
    static const engine::Text* TextOf(const engine::GameObject* root, const std::string& name);
    // Before the farm: the buttons of a form over the whole screen (the consent form), by label.
    void LookAtForm(FarmView& view);
    void LookAtUpgrades(FarmView& view);
    void LookAtUpgradePanel(FarmView& view);
    void LookAtRewards(FarmView& view);
    void LookAtWorkers(FarmView& view);

    // The scene's zones, each with the station it leads to (fields, racks, tables, pens, the gate,
    // then the zones of stations the bot does not know).
    std::vector<Zone> CatalogueZones();

    Catalogue catalogue_;
    std::unordered_map<uint64_t, CachedSpot> spots_;  // by the collider's object id
    std::unordered_map<uint64_t, std::string> names_;  // by the object's id
};

}  // namespace autoplay
