// The farm map: which farms it marks reached, where the here and next pointers stand, what tapping a
// farm shows, and entering a farm.
#include "game/progression/map_canvas_script.h"

#include "game/core/loading_overlays.h"
#include "level_scene.h"
#include "platform/tween/tween.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

const char* kEmpty = R"({"objects": []})";
// A farm scene whose round wipe starts covering, as the HUD's does.
const char* kFarmWithWipe = R"({"objects": [{"name": "Wipe", "components": [{"type": "UiLoadingRounded",
    "loadingImage": "@Wipe/Circle"}], "children": [{"name": "Circle"}]}]})";

constexpr int kFarms = 3;

class FarmMapTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        UseScenes({{"Splash", kEmpty}, {"Boot", kEmpty}, {"Farm0", kEmpty}, {"Farm1", kFarmWithWipe}, {"Farm2", kEmpty}});
    }

    // Farm `farm` with `completed` farms behind the player; the map lists three farms, the third
    // not in this build.
    void Play(int farm, int completed) {
        PrefStore::SetInt("main_levelno", completed);
        LoadNow(2 + farm);
        game_test::LevelScene::Build(farm);
        wipe = Make<UiLoadingRounded>("Wipe");
        wipe->loadingImage = GameObject::Create("Circle");
        map = Make<MapCanvasScript>("Map");
        auto panel = [](const std::string& name) {
            GameObject* object = GameObject::Create(name);
            object->SetActive(false);
            return object;
        };
        map->mapPanel = panel("MapPanel");
        map->entryPanel = panel("EntryPanel");
        map->lockedPanel = panel("LockedPanel");
        map->farmNameText = Make<engine::Text>("FarmName");
        map->levelNoLockedPanel = Make<engine::Text>("Region");
        map->farmTitleImage = Make<engine::Image>("Icon");
        const char* names[kFarms] = {"MILK FARM", "EGG FARM", "WOOL FARM"};
        const char* icons[kFarms] = {"milk", "egg", "wool"};
        buttons.clear();
        for (int i = 0; i < kFarms; ++i) {
            auto* button = Make<UIMapButton>("Farm" + std::to_string(i));
            button->id = i;
            button->isFunctional = i < 2;
            button->select = panel("Reached");
            button->herePointer = panel("Here");
            button->nextPointer = panel("Next");
            buttons.push_back(button);
            map->AllFarmDetails.push_back({names[i], icons[i], button});
        }
        Frame();
    }

    MapCanvasScript* map = nullptr;
    UiLoadingRounded* wipe = nullptr;
    std::vector<UIMapButton*> buttons;
};

// Reached farms, the pointers, what a tap on each farm shows, by farms completed.
TEST_F(FarmMapTest, OpenMapMarksTheReachedFarmsAndTheTapsShowEntryOrLockedPanels) {
    struct Case {
        int completed, farm;
        bool reached[kFarms];
        int next;  // -1: no next pointer
        // What a tap on each farm shows: 'E' the entry panel, 'L' the locked panel.
        const char* taps;
    };
    for (Case c : {Case{0, 0, {true, false, false}, 1, "ELL"}, Case{1, 1, {true, true, false}, 2, "EEL"},
                   Case{1, 0, {true, true, false}, 2, "EEL"}, Case{2, 0, {true, true, true}, -1, "EEL"},
                   Case{5, 1, {true, true, true}, -1, "EEL"}}) {
        SCOPED_TRACE("farms completed " + std::to_string(c.completed) + ", on farm " + std::to_string(c.farm));
        engine::Engine::Get().Reset();
        PrefStore::DeleteAll();
        Play(c.farm, c.completed);
        map->OpenMap();
        EXPECT_TRUE(map->mapPanel->activeSelf());
        for (int i = 0; i < kFarms; ++i) {
            EXPECT_EQ(buttons[i]->select->activeSelf(), c.reached[i]) << "reached mark of farm " << i;
            EXPECT_EQ(buttons[i]->herePointer->activeSelf(), i == c.farm) << "here pointer on farm " << i;
            EXPECT_EQ(buttons[i]->nextPointer->activeSelf(), i == c.next) << "next pointer on farm " << i;
        }
        EXPECT_EQ(map->farmNameText->text, c.farm == 0 ? "MILK FARM" : "EGG FARM") << "the entry panel shows the farm played";

        for (int i = 0; i < kFarms; ++i) {
            buttons[i]->OnClick();
            EXPECT_EQ(map->levelNoLockedPanel->text, "REGION # " + std::to_string(i + 1));
            bool entry = c.taps[i] == 'E';
            EXPECT_EQ(map->entryPanel->activeSelf(), entry) << "tap on farm " << i;
            EXPECT_EQ(map->lockedPanel->activeSelf(), !entry) << "tap on farm " << i;
            if (entry) {
                EXPECT_EQ(map->farmTitleImage->sprite, i == 0 ? "milk" : "egg");
            }
            map->EnableLookedPanel(false);
            map->EnableEntryPanel(false);
        }
        map->CloseMap();
        EXPECT_FALSE(map->mapPanel->activeSelf());
    }
}

TEST_F(FarmMapTest, EnteringTheFarmPlayedClosesTheMapWithoutLoading) {
    Play(0, 1);
    map->OpenMap();
    buttons[0]->OnClick();
    map->OnEnter();
    EXPECT_FALSE(map->mapPanel->activeSelf());
    EXPECT_FALSE(map->entryPanel->activeSelf());
    Seconds(2);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_FALSE(engine::Tween::IsTweening(wipe->loadingImage->transform())) << "the screen never closed in";
}

// Entering a reached farm covers the screen, loads that farm a second later without touching the
// farm counter, and uncovers the new farm's screen. A second tap meanwhile changes nothing.
TEST_F(FarmMapTest, EnteringAnotherReachedFarmLoadsItOnceAndUncoversIt) {
    Play(0, 2);
    map->OpenMap();
    buttons[1]->OnClick();
    map->OnEnter();
    EXPECT_TRUE(engine::Tween::IsTweening(wipe->loadingImage->transform())) << "the screen closes in";
    map->SelectFarmArea(2);
    map->OnEnter();
    Seconds(0.5f);
    EXPECT_EQ(ActiveIndex(), 2);
    ASSERT_TRUE(WaitForScene(3, 60));
    EXPECT_EQ(PrefStore::GetInt("main_levelno"), 2);
    GameObject* circle = UiLoadingRounded::instance->loadingImage.get();
    EXPECT_TRUE(engine::Tween::IsTweening(circle->transform())) << "the new farm's screen uncovers";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(circle->transform()->localScale().x, 0);
    Seconds(2);
    EXPECT_EQ(ActiveIndex(), 3) << "the second tap loaded nothing";
}

}  // namespace
