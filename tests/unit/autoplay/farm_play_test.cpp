// The bot plays the game's own scenes from the splash screen on, in this process: farm 1 (a crop
// and egg farm laid out differently from farm 0), and farm 0 mirrored, so that every station stands
// where the bot has never seen it. It finds its way by what the scene shows, not by a route.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/autoplay/bot.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/json_read.h"
#include "platform/core/events.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "sdk/core/tern_manager.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;

// The game's assets with some files replaced.
class ChangedAssets final : public engine::AssetSource {
public:
    ChangedAssets(std::filesystem::path root, std::map<std::string, std::string> changed)
        : game_(std::move(root)), changed_(std::move(changed)) {}
    std::optional<std::string> Read(const std::string& relative) const override {
        auto it = changed_.find(relative);
        return it != changed_.end() ? std::optional<std::string>(it->second) : game_.Read(relative);
    }
    std::string DisplayName(const std::string& relative) const override { return game_.DisplayName(relative); }

private:
    engine::DirectoryAssets game_;
    std::map<std::string, std::string> changed_;
};

const std::filesystem::path kGameAssets = std::filesystem::path(FARM_SOURCE_DIR) / "assets";

// Farm 0 with every station of the selling, pen, field and site groups moved to the other side of
// the farm's path (x mirrored), each keeping its own layout.
std::string MirroredFarm0() {
    std::optional<std::string> text = engine::DirectoryAssets(kGameAssets).Read("scenes/farm0.json");
    Json scene = Json::parse(text.value(), nullptr, true, /*ignore_comments=*/true);
    const char* groups[] = {"Selling", "Pens", "Carry", "Sites"};
    int moved = 0;
    for (Json& object : scene["objects"]) {
        if (!object.contains("name") || std::find(std::begin(groups), std::end(groups), object["name"]) == std::end(groups)) continue;
        for (Json& station : object["children"]) {
            if (!station.contains("transform") || !station["transform"].contains("position")) continue;
            Json& x = station["transform"]["position"][0];
            x = -x.get<double>();
            ++moved;
        }
    }
    EXPECT_GE(moved, 10) << "the farm's stations were found";
    return scene.dump();
}

class FarmPlay : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PrefStore::UseInMemory();
        // As in headless runs: the SDK's analytics check lands in a fixed frame.
        engine::MainThreadQueue::SetLockstep(5);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::MainThreadQueue::SetLockstep(0);
        engine::PrefStore::Close();
    }
    // From the splash screen on, as a fresh install of farm `farm` opens.
    autoplay::PlayRecord Play(int farm, std::map<std::string, std::string> changed, double minutes) {
        // A fresh process: the SDK boots again, the random sequence starts from the default seed.
        engine::Random::InitState(1);
        Tern::TernManager::ResetState();
        engine::Services::Reset();
        auto assets = std::make_shared<ChangedAssets>(kGameAssets, std::move(changed));
        engine::Assets::Use(assets);
        engine::LoadResult configured = engine::SceneManager::Configure(GameRegistry(), assets);
        EXPECT_TRUE(configured) << configured.error;
        engine::PrefStore::SetInt("main_levelno", farm);
        engine::LoadResult loaded = engine::SceneManager::LoadSceneNow(0);
        EXPECT_TRUE(loaded) << loaded.error;
        autoplay::Bot bot(1);
        while (engine::Time::timeAsDouble() < minutes * 60) {
            bot.BeforeFrame();
            Frame();
        }
        bot.Finish();
        EXPECT_EQ(bot.farm(), farm);
        return bot.record();
    }
};

struct FarmCase {
    const char* farm;
    int index;
    std::map<std::string, std::string> changed;
};

TEST_F(FarmPlay, BuildsAWorkingChainOnFarmsLaidOutDifferently) {
    const FarmCase cases[] = {
        {"farm 1", 1, {}},
        {"farm 0 mirrored", 0, {{"scenes/farm0.json", MirroredFarm0()}}},
    };
    for (const FarmCase& c : cases) {
        engine::Engine::Get().Reset();
        engine::PrefStore::UseInMemory();
        autoplay::PlayRecord record = Play(c.index, c.changed, 7);
        auto bought = [&record](const char* station) {
            return std::any_of(record.bought().begin(), record.bought().end(),
                               [station](const autoplay::PlayRecord::Zone& z) { return z.station == station; });
        };
        EXPECT_TRUE(bought("field")) << c.farm;
        EXPECT_TRUE(bought("pen")) << c.farm;
        EXPECT_TRUE(bought("rack")) << c.farm;
        // By the farmer or by a worker he hired: on some random sequences the bot spends its first
        // minutes buying stations and watching ads, and the produce carrier it then hires stocks
        // the racks before the farmer has sold anything by hand (mirrored farm 0 does so since the
        // loading frames draw their hint and pictures from the same sequence).
        EXPECT_GT(record.delivered() + record.deliveredByWorkers(), 0) << c.farm;
        EXPECT_GT(record.earnedFromCustomers(), 0) << c.farm;
        EXPECT_EQ(record.openingCash() + record.earned() - record.spent(), record.cash()) << c.farm << ": the ledger adds up";
        EXPECT_EQ(record.cash(), engine::PrefStore::GetInt("MainCash")) << c.farm;
    }
}

// A second run on the same store resumes the game: what the first bought is owned from the start
// (it once showed as bought at 0.2 s for its full price, before the stations had restored it), and
// the ledger opens with the saved balance.
TEST_F(FarmPlay, AResumedGameOwnsWhatWasBoughtBeforeAndOpensWithTheSavedCash) {
    autoplay::PlayRecord first = Play(0, {}, 3);
    ASSERT_GT(first.zonesBought(), 0);
    const int saved = engine::PrefStore::GetInt("MainCash");
    engine::Engine::Get().Reset();
    autoplay::PlayRecord second = Play(0, {}, 0.5);

    engine::Json owned = second.Report({})["ownedAtStart"];
    for (const autoplay::PlayRecord::Zone& zone : first.bought()) {
        EXPECT_NE(std::find(owned.begin(), owned.end(), zone.name), owned.end()) << zone.name;
        for (const autoplay::PlayRecord::Zone& again : second.bought()) EXPECT_NE(again.name, zone.name) << "bought twice";
    }
    EXPECT_EQ(second.openingCash(), saved);
    EXPECT_EQ(second.openingCash() + second.earned() - second.spent(), second.cash());
}

}  // namespace
