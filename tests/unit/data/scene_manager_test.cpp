// Scenes by build index: synchronous loads at the end of the frame, asynchronous ones over frames,
// persistent objects surviving, broken scenes refused with the old scene kept.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/physics.h"

namespace data_test {
namespace {

// Loads a scene from its Update once, then notes which scene is active as its own code runs on.
std::vector<std::string> g_order;
class SwitchesScene : public Component {
public:
    // A negative target means there is nothing to load. The scene file sets it through Describe;
    // Boot uses 2.
    int target = -1;
    void Update() override {
        if (target < 0) return;
        SceneManager::LoadScene(target);
        // Cleared so that a later Update does not ask for the scene again.
        target = -1;
        // The active scene is read after the request, so the name logged shows whether the switch
        // has happened yet. Boot logs its own name, which means it has not.
        g_order.push_back("ran on in " + SceneManager::GetActiveScene().name);
    }
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("target", &SwitchesScene::target);
    }
};

class Scenes : public DataTest {
protected:
    // Sets up a list of four scenes. The build index is the position in the list: Splash 0, Boot
    // 1, Level1 2, Broken 3. A plain string is both name and file name (Splash.json); an object
    // gives the two separately, so Level1 lives in farm0.json. Ground follows eight empty layer
    // names and so becomes layer 8.
    void SetUp() override {
        DataTest::SetUp();
        registry.Add<SwitchesScene>();
        assets->Put("scenes/scenes.json", R"json({
            "scenes": ["Splash", {"name": "Boot", "file": "boot.json"}, {"name": "Level1", "file": "farm0.json"}, "Broken"],
            "layers": ["", "", "", "", "", "", "", "", "Ground"]
        })json");
        assets->Put("scenes/Splash.json", R"({"objects": [{"name": "Logo", "components": [{"type": "Life", "label": "logo"}]}]})");
        assets->Put("scenes/boot.json", R"({"objects": [{"name": "Boot", "components": [{"type": "SwitchesScene", "target": 2}]}]})");
        assets->Put("scenes/farm0.json",
                    R"({"objects": [{"name": "Farm", "layer": "Ground", "components": [{"type": "Life", "label": "farm"}]}]})");
        // The component type is misspelled on purpose, so this scene is listed properly but fails
        // when it is loaded.
        assets->Put("scenes/Broken.json", R"({"objects": [{"name": "Farm", "components": [{"type": "CowPenn"}]}]})");
        LoadResult configured = SceneManager::Configure(registry, assets);
        ASSERT_TRUE(configured.ok()) << configured.error;
        SceneManager::SetErrorHandler([this](const std::string& error) { errors.push_back(error); });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture and SceneManager outlives it, so it has to
        // be removed before the fixture is gone. Layer names are likewise shared between tests and
        // are put back.
        SceneManager::SetErrorHandler(nullptr);
        LayerMask::ResetNames();
        DataTest::TearDown();
    }
    std::vector<std::string> errors;
};

TEST_F(Scenes, TheListNamesScenesByBuildIndex) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2), (Scene{"Level1", 2}));
    // Index 4 is one past the last of the four scenes and gives an invalid scene instead of
    // failing. Configuring the list loads nothing, so the active scene is invalid too.
    EXPECT_FALSE(SceneManager::GetSceneByBuildIndex(4).IsValid());
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
    ASSERT_TRUE(SceneManager::LoadSceneNow(2).ok());
    EXPECT_EQ(SceneManager::GetActiveScene(), (Scene{"Level1", 2}));
    EXPECT_EQ(GameObject::Find("Farm")->layer(), 8) << "layer names come from the list";
}

TEST_F(Scenes, TheListsLayerPairsPassThroughEachOtherAlsoAfterAnEngineReset) {
    assets->Put("scenes/scenes.json", R"json({
        "scenes": ["Splash"],
        "layers": ["", "", "", "", "", "", "", "", "Ground", "Player", "Loose"],
        "passThrough": [["Loose", "Player"], ["Loose", "UI"]]
    })json");
    ASSERT_TRUE(SceneManager::Configure(registry, assets).ok());
    // In this list Player is layer 9 and Loose is 10.
    EXPECT_TRUE(Physics::GetPassLayersThrough(9, 10));
    // UI is layer 5, where the list has an empty name. An empty entry therefore leaves the
    // built-in name in force.
    EXPECT_TRUE(Physics::GetPassLayersThrough(5, 10)) << "a built-in layer name";
    EXPECT_FALSE(Physics::GetPassLayersThrough(8, 10));
    Engine::Get().Reset();  // the physics world forgets its rules: the list sets them again
    // Asked with the layers swapped compared to the check above: a pair holds in both directions.
    EXPECT_TRUE(Physics::GetPassLayersThrough(10, 9));
}

TEST_F(Scenes, ALoadTakesEffectAtTheEndOfTheFrameAndTheCallerRunsOn) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0).ok());
    GameObject* keeper = GameObject::Create("Keeper");
    // Marked while Splash is active, the object then has to survive two changes of scene: to Boot
    // at once and to Level1 through the frame.
    DontDestroyOnLoad(keeper);
    ASSERT_TRUE(SceneManager::LoadSceneNow(1).ok());
    EXPECT_EQ(GameObject::Find("Logo"), nullptr);
    // The log is global and may hold entries from an earlier test.
    g_order.clear();
    SceneManager::sceneLoaded().Subscribe([&](Scene s) {
        g_order.push_back("loaded " + s.name);
        EXPECT_NE(GameObject::Find("Farm"), nullptr) << "the new scene is awake when the event comes";
    });
    g_life.clear();
    // Within this one frame Boot's Update makes the request and runs to its end, then Level1
    // replaces Boot, then the event fires.
    Frame();  // Boot's Update asks for scene 2
    EXPECT_EQ(g_order, (std::vector<std::string>{"ran on in Boot", "loaded Level1"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(GameObject::Find("Boot"), nullptr);
    EXPECT_NE(GameObject::Find("Farm"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper) << "persistent objects survive";
    EXPECT_EQ(g_life, (std::vector<std::string>{"farm.Awake", "farm.OnEnable"}));
    // The frame that brought the scene in ran only Awake and OnEnable; Start waits for the next
    // one.
    Frame();
    EXPECT_EQ(g_life.back(), "farm.Start");
}

TEST_F(Scenes, AnAsyncLoadKeepsTheOldSceneRunningAndCompletesOnce) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0).ok());
    auto* logo = GameObject::Find("Logo")->GetComponent<Life>();
    AsyncOperation op = SceneManager::LoadSceneAsync(2);
    int completions = 0;
    op.OnCompleted([&](const AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
    });
    std::vector<float> progress;
    // The limit of ten keeps a load that does not finish from hanging the test; the progress list
    // below would then fail. Checking isDone first also matters for logo, which belongs to the old
    // scene and must not be read once that is gone.
    while (!op.isDone() && progress.size() < 10) {
        EXPECT_EQ(GameObject::Find("Farm"), nullptr) << "nothing of the new scene shows before it is done";
        // The count of progress entries equals the frames run so far, so the old scene must have
        // had 0, 1 and 2 updates at the start of the three passes.
        EXPECT_EQ(logo->updates, static_cast<int>(progress.size())) << "the old scene runs every frame meanwhile";
        Frame();
        progress.push_back(op.progress());
    }
    // The load takes three frames, and progress reaches 1 only in the frame in which the new scene
    // takes over.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 1.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(op.error().empty());
    EXPECT_NE(GameObject::Find("Farm"), nullptr);
    EXPECT_EQ(GameObject::Find("Logo"), nullptr);
    Frames(3);
    // More frames must not call the callback again.
    EXPECT_EQ(completions, 1);
    // Asked after the end, the callback runs at once.
    op.OnCompleted([&](const AsyncOperation&) { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST_F(Scenes, ABrokenSceneIsRefusedAndTheOldSceneStays) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0).ok());
    // The immediate load hands its error to the caller and does not call the error handler, which
    // is why the handler's list holds just one entry after the LoadScene below.
    LoadResult now = SceneManager::LoadSceneNow(3);
    EXPECT_EQ(now.error, "assets/scenes/Broken.json: /objects/0/components/0/type: unknown component type 'CowPenn'");

    SceneManager::LoadScene(3);
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], now.error);

    AsyncOperation op = SceneManager::LoadSceneAsync(3);
    int completions = 0;
    op.OnCompleted([&](const AsyncOperation&) { ++completions; });
    // More frames than the load needs, so the single completion also shows that a failed operation
    // ends once and is not repeated.
    Frames(5);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.error(), now.error);
    EXPECT_EQ(completions, 1);
    // An asynchronous failure is told twice: through the operation and through the handler.
    ASSERT_EQ(errors.size(), 2u);

    // An unknown index or name is reported during the call itself, with no frame in between,
    // unlike the broken file above, which is only found out when it is loaded.
    SceneManager::LoadScene(9);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2], "no scene with build index 9 (assets/scenes/scenes.json lists 4)");
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(errors.back(), "no scene called 'Nowhere'");

    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    EXPECT_NE(GameObject::Find("Logo"), nullptr);
    // Counts inactive objects too, so Logo is the only object left of any kind.
    EXPECT_EQ(FindSceneObjects("**", false).size(), 1u) << "no half scene anywhere";
}

TEST_F(Scenes, ABrokenSceneListIsReported) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error carries the JSON pointer of the entry at fault, down to one name of a pair:
    // /passThrough/0/1 is Loose in the first pair. The number 1e400 is too large for a double, and
    // this parser failure still gets a place, /layers/0.
    const Case cases[] = {
        {R"({"scenes": "Splash"})",
         "assets/scenes/scenes.json: /scenes: expected a list of scenes, got a string ('Splash')"},
        {R"({"scenes": ["A", "A"]})", "assets/scenes/scenes.json: /scenes/1: two scenes are called 'A'"},
        {R"({"scenes": [{"name": "A", "file": "../x.json"}]})",
         "assets/scenes/scenes.json: /scenes/0/file: not a file name inside scenes/: '../x.json'"},
        {R"({"levels": []})", "assets/scenes/scenes.json: /levels: unknown key 'levels' (expected scenes, layers, passThrough)"},
        {R"({"scenes": ["A"], "passThrough": [["Ground"]]})",
         "assets/scenes/scenes.json: /passThrough/0: expected a pair of layer names [\"A\", \"B\"], got a list"},
        {R"({"scenes": ["A"], "layers": ["", "", "", "", "", "", "", "", "Ground"], "passThrough": [["Ground", "Loose"]]})",
         "assets/scenes/scenes.json: /passThrough/0/1: no layer is called 'Loose'"},
        {R"({"scenes": ["A"], "layers": [1e400]})", "assets/scenes/scenes.json: /layers/0: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        assets->Put("scenes/scenes.json", c.text);
        EXPECT_EQ(SceneManager::Configure(registry, assets).error, c.error);
    }
    assets->Remove("scenes/scenes.json");
    EXPECT_EQ(SceneManager::Configure(registry, assets).error,
              "assets/scenes/scenes.json: no such file (the list of scenes by build index)");
}

}  // namespace
}  // namespace data_test
