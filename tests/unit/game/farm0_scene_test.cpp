// Farm 0's own scene, as a player meets it. Its small milk shelf bought, the farmer stands at the
// shelf to keep it stocked, as a player naturally does, and the customers who come keep buying
// while he stands there, whatever he carries (every seed, because who comes when is random). A
// farmer whose bundle stack is full walks through the bundles he cannot take, shoving none.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/carry/stacking_controller.h"
#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "game/core/saved_keys.h"
#include "game/game_components.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/rack.h"
#include "game_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/input/joystick.h"
#include "platform/prefs/pref_store.h"

namespace {

using engine::GameObject;

const std::filesystem::path kGameAssets = std::filesystem::path(FARM_SOURCE_DIR) / "assets";
constexpr int kFarm0 = 2;  // build index
constexpr int kSeeds = 20;
constexpr int kNotesPerBottle = 3;  // a level-0 bottle

class Farm0Scene : public game_test::GameTest {
protected:
    // Farm 0 on a fresh store with the small shelf (4 slots) bought and the farmer able to carry 20.
    void OpenFarm(uint32_t seed) {
        engine::Engine::Get().Reset();
        engine::PrefStore::UseInMemory();
        engine::Random::InitState(seed);
        engine::PrefStore::SetInt(SavedKeys::StartCashLevel(0), 1);
        engine::PrefStore::SetInt(SavedKeys::Unlock("RackZone00"), 1);
        engine::PrefStore::SetInt(SavedKeys::RackLevelNo("Rack00"), 0);
        engine::PrefStore::SetInt(SavedKeys::UpgradeLevel("MilkLevel", "PlayerCapacity"), 5);
        engine::LoadResult configured =
            engine::SceneManager::Configure(GameRegistry(), std::make_shared<engine::DirectoryAssets>(kGameAssets));
        ASSERT_TRUE(configured) << configured.error;
        engine::LoadResult loaded = engine::SceneManager::LoadSceneNow(kFarm0);
        ASSERT_TRUE(loaded) << loaded.error;
        Frames(2);
        farmer = StackingController::OfPlayer();
        shelf = Find("Selling/Rack/Variants/Small")->GetComponent<Rack>();
        pile = Find("Selling/Rack/CashPile")->GetComponent<CashGenrator>();
        ASSERT_NE(farmer, nullptr);
        ASSERT_NE(shelf, nullptr);
        ASSERT_NE(pile, nullptr);
        ASSERT_GE(farmer->GetStackLimit(), 20);
    }

    static GameObject* Find(const std::string& path) {
        GameObject* found = engine::FindSceneObject(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }

    void Carry(int bottles) {
        std::string error;
        GameObject* bottle = engine::SceneManager::loader()->Template("SpotMilk", error);
        ASSERT_NE(bottle, nullptr) << error;
        for (int i = 0; i < bottles; ++i)
            farmer->AddProduct(engine::Instantiate(bottle)->GetComponent<ProductScript>());
    }

    // Puts the farmer inside the shelf's volume and lets the game run until `seconds` of game time
    // have passed or every bottle is gone from him and the shelf.
    double StandAtTheShelf(double seconds) {
        Farmer()->SetPosition({-8, 0, 0.4f});
        double until = engine::Time::timeAsDouble() + seconds;
        double start = engine::Time::timeAsDouble();
        while (engine::Time::timeAsDouble() < until && (farmer->IsProductAvailable() || shelf->HasItem())) Frame();
        return engine::Time::timeAsDouble() - start;
    }

    static engine::Transform* Farmer() { return PlayerController::instance->transform(); }

    int Notes() const { return static_cast<int>(pile->cashObjects.size()); }

    StackingController* farmer = nullptr;
    Rack* shelf = nullptr;
    CashGenrator* pile = nullptr;
};

TEST_F(Farm0Scene, TwentyBottlesAreDeliveredAndBoughtWhileTheFarmerWaitsAtTheShelf) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        OpenFarm(seed);
        if (HasFatalFailure()) return;
        Carry(20);
        double took = StandAtTheShelf(90);
        EXPECT_EQ(farmer->productStack.size(), 0u) << "seed " << seed << ": bottles never delivered";
        EXPECT_FALSE(shelf->HasItem()) << "seed " << seed << ": bottles never bought";
        EXPECT_EQ(Notes(), 20 * kNotesPerBottle) << "seed " << seed;
        EXPECT_LT(took, 90) << "seed " << seed;
    }
}

TEST_F(Farm0Scene, CustomersBuyWhileTheFarmerStandsThereEmptyHandedOrWithWhatTheShelfDoesNotTake) {
    struct Case {
        const char* carrying;
        const char* extra;  // a template the shelf does not take, stacked under the bottles, or none
    };
    for (const Case& c : {Case{"empty-handed", nullptr}, Case{"holding an egg", "SpotEgg"}}) {
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            OpenFarm(seed);
            if (HasFatalFailure()) return;
            if (c.extra != nullptr) {
                std::string error;
                GameObject* other = engine::SceneManager::loader()->Template(c.extra, error);
                ASSERT_NE(other, nullptr) << error;
                farmer->AddProduct(engine::Instantiate(other)->GetComponent<ProductScript>());
            }
            const size_t keeps = farmer->productStack.size();
            Carry(4);  // what the shelf holds: then he has nothing it takes
            Farmer()->SetPosition({-8, 0, 0.4f});
            double until = engine::Time::timeAsDouble() + 60;
            while (engine::Time::timeAsDouble() < until && (farmer->productStack.size() > keeps || shelf->HasItem()))
                Frame();
            EXPECT_EQ(farmer->productStack.size(), keeps) << c.carrying << ", seed " << seed;
            EXPECT_FALSE(shelf->HasItem()) << c.carrying << ", seed " << seed << ": customers stopped buying";
            EXPECT_EQ(Notes(), 4 * kNotesPerBottle) << c.carrying << ", seed " << seed;
        }
    }
}

TEST_F(Farm0Scene, AFarmerWithAFullBundleStackWalksThroughTheBundlesHeCannotTake) {
    OpenFarm(1);
    if (HasFatalFailure()) return;
    farmer->stackLimit = 0;  // both stacks full: every bundle is refused and stays where it lies
    engine::Joystick* stick = UiManager::instance->variableJoystick.get();
    ASSERT_NE(stick, nullptr);
    engine::Transform* him = Farmer();
    auto walk = [&](float seconds) {
        ASSERT_TRUE(stick->SetHeldAxes(1, 0));
        Seconds(seconds);
        stick->ReleaseHeldAxes();
        Frames(10);
    };
    engine::Vector3 from = him->position();
    walk(0.3f);
    if (HasFatalFailure()) return;
    engine::Vector3 heading = (him->position() - from).normalized();
    heading.y = 0;

    std::string error;
    GameObject* cut = engine::SceneManager::loader()->Template("CutGrass", error);
    ASSERT_NE(cut, nullptr) << error;
    GameObject* bundle = engine::Instantiate(cut, him->position() + heading * 1.5f, engine::Quaternion::identity());
    Seconds(1.5f);  // it lands and becomes a pickable bundle
    ASSERT_TRUE(bundle->CompareTag("bundle"));
    engine::Vector3 lies = bundle->transform()->position();
    engine::Vector3 start = him->position();
    walk(1);
    EXPECT_GT(engine::Vector3::Distance(him->position(), start), 3) << "he walked on through it";
    EXPECT_LT(engine::Vector3::Distance(bundle->transform()->position(), lies), 0.05f) << "it was shoved";
    EXPECT_TRUE(farmer->grassStack.empty());
}

}  // namespace
