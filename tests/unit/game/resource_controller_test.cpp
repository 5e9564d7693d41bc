// Fields' bundle side: cutting a patch throws bundles out of the pool, carriers picking them up
// makes the field forget them, and a nearly bare field grows back by its controller's rule.
#include "game/production/resource_controller.h"

#include <set>

#include "carry_scene.h"
#include "game/core/object_pool.h"
#include "game/production/field.h"
#include "game/production/fields_manager.h"
#include "game/production/food.h"
#include "platform/core/engine.h"
#include "platform/visual/particle_system.h"

using engine::GameObject;
using engine::Vector3;
using game_test::Carrier;
using Type = ProductScript::Type;

namespace {

// Builds a small farm world and checks how a field's patches and bundles move between its lists.
// SetUp makes a farmer, a fields manager and a bundle pool. A test then builds a field with
// MakeField, runs a frame so that its patches register, and throws bundles through Cut or
// GenerateBundle. A cut patch moves from activePatch to inActivePatch while allFieldPatches keeps
// it, and a thrown bundle sits in the field's bundle list until RemoveBundle takes it out. That
// removal is also the moment at which a nearly bare field may grow back.
class ResourceControllerTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        fields = GameObject::Create("FieldsManager")->AddComponent<FieldsManager>();
        fields->particleParent = GameObject::Create("Particles")->transform();
        pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
        pool->poolParnet = GameObject::Create("PoolParent")->transform();
        // The order matters: the level passed to GenerateBundle is an index into poolSettings, so
        // 0 gives grass, 1 crops and 2 flowers.
        for (Type type : {Type::grass, Type::crops, Type::flower}) {
            ObjectPool::PoolSettings settings;
            settings.objectToPool = BundleTemplate(type);
            // The level test keeps 10 bundles of grass and 20 of flowers out at once, so the pool
            // must hand out more than this amount.
            settings.amountToPool = 4;
            pool->poolSettings.push_back(settings);
        }
        Frame();
    }

    // Built as a template, so the bundle itself stays out of the running scene and the pool copies
    // it. The throw needs the Rigidbody for its velocity, and a carrier picks the bundle up
    // through its collider.
    static GameObject* BundleTemplate(Type type) {
        GameObject* root = engine::Engine::Get().CreateObject("Bundle", nullptr, engine::SceneMembership::Template);
        auto* product = root->AddComponent<ProductScript>();
        product->type = type;
        product->positionOffset = 0.3f;
        root->AddComponent<engine::Rigidbody>();
        root->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        root->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        return root;
    }

    // A field's controller with `patches` crop patches in a row.
    template <class Controller> Controller* MakeField(int patches, GameObject* parent = nullptr) {
        // Without a parent the field is a root object. The patches it gets are listed in
        // activePatch after the caller's next frame, so call Frame() before cutting.
        GameObject* go = GameObject::Create("Field", parent ? parent->transform() : nullptr);
        auto* controller = go->AddComponent<Controller>();
        for (int i = 0; i < patches; ++i) {
            GameObject* patch = GameObject::Create("Patch" + std::to_string(i), go->transform());
            // Patches stand 2 units apart along x, patch 3 at x = 6 for example, so a cutter at
            // the origin touches just patch 0.
            patch->transform()->SetLocalPosition({static_cast<float>(i) * 2, 0, 0});
            patch->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            patch->AddComponent<VegetableScript>();
        }
        return controller;
    }

    // Cuts `count` patches of the field and throws one bundle for each.
    static void Cut(ResourceController* field, int count) {
        // Moving a patch to the inactive list takes it out of activePatch, so front() is a
        // different patch on the next pass. The field must have at least `count` standing patches,
        // since front() on an empty list is undefined.
        for (int i = 0; i < count; ++i) {
            GameObject* patch = field->activePatch.front().get();
            field->AddPatchIntoInActive(patch);
            // The patch is hidden by now but not destroyed, so its position can still be read.
            // Level 0 throws a single bundle, which keeps bundles and cuts equal in number.
            field->GenerateBundle(patch->transform()->position(), 0);
        }
    }

    Carrier farmer;
    FieldsManager* fields = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ResourceControllerTest, PatchesRegisterWhileShownAndCutPatchesHide) {
    auto* field = MakeField<GrassController>(8);
    Frame();
    EXPECT_EQ(field->activePatch.size(), 8u);
    // rC of a field is the field's own controller.
    EXPECT_EQ(field->rC.get(), field);
    ASSERT_EQ(fields->_resourceControllers.size(), 1u);
    GameObject* patch = field->activePatch[1].get();
    field->AddPatchIntoInActive(patch);
    EXPECT_FALSE(patch->activeSelf());
    EXPECT_EQ(field->activePatch.size(), 7u);
    EXPECT_EQ(field->inActivePatch.size(), 1u);
    EXPECT_EQ(field->allFieldPatches.size(), 8u);
    field->RemovePatch(patch);  // not held: ignored
    // A patch is not in the bundle list, so nothing is removed. Although no bundle is left, the
    // field doesn't regrow either, because 7 patches stand and the limit is 5.
    field->RemoveBundle(patch);
    EXPECT_EQ(field->activePatch.size(), 7u);
    EXPECT_EQ(field->inActivePatch.size(), 1u);
}

// Grass grows back only when none of its bundles is left, crops as soon as fewer than 3 are,
// either only once at most 5 patches stand.
TEST_F(ResourceControllerTest, ANearlyBareFieldGrowsBackByItsControllersRule) {
    struct Case {
        bool crops;
        int cut;      // of 8 patches
        int pickedUp;  // of the `cut` bundles thrown
        bool regrows;
    };
    // The rows sit on both sides of each limit. Crops with 4 cut have 4 standing: one pickup
    // leaves 3 bundles and nothing happens, the second leaves 2 and the field grows back. With 2
    // cut, 6 stand, so the bundle count no longer matters.
    const Case cases[] = {
        {false, 3, 2, false},  // 5 standing, a bundle left
        {false, 3, 3, true},   // 5 standing, none left
        {false, 2, 2, false},  // 6 standing
        {true, 4, 1, false},   // 4 standing, 3 left
        {true, 4, 2, true},    // 4 standing, 2 left
        {true, 2, 1, false},   // 6 standing
    };
    for (const Case& c : cases) {
        // The two arms have different pointer types, so one is cast to the base class to give the
        // conditional a common type.
        ResourceController* field = c.crops ? static_cast<ResourceController*>(MakeField<VegetablesController>(8))
                                            : MakeField<GrassController>(8);
        Frame();
        Cut(field, c.cut);
        ASSERT_EQ(field->bundle.size(), static_cast<size_t>(c.cut));
        // Regrowth happens inside RemoveBundle. In the regrowing rows the last pickup is the one
        // that crosses the limit, so no pickup follows a regrowth.
        for (int i = 0; i < c.pickedUp; ++i) field->RemoveBundle(field->bundle.front().get());
        const std::string what = std::string(c.crops ? "crops" : "grass") + ", cut " + std::to_string(c.cut) +
                                 ", picked up " + std::to_string(c.pickedUp);
        // Regrowth brings back the whole field, not one patch: 8 standing and 0 cut. Otherwise the
        // lists stay as cut, 5 and 3 after three cuts.
        EXPECT_EQ(field->activePatch.size(), c.regrows ? 8u : static_cast<size_t>(8 - c.cut)) << what;
        EXPECT_EQ(field->inActivePatch.size(), c.regrows ? 0u : static_cast<size_t>(c.cut)) << what;
        // No frame has run since the pickup, so the height is still at the start of the pop-up;
        // 0.2 s later it has reached full size.
        if (c.regrows && c.crops) {
            // Every crop pops up from flat.
            EXPECT_NEAR(field->allFieldPatches[0]->transform()->localScale().y, 0, 1e-4f) << what;
            Seconds(0.2f);
            EXPECT_NEAR(field->allFieldPatches[0]->transform()->localScale().y, 1, 1e-4f) << what;
        }
        // The field goes before the next row builds its own, so the rows don't share patches or
        // bundles.
        engine::Destroy(field->gameObject());
        Frame();
    }
}

TEST_F(ResourceControllerTest, PickingABundleUpMakesItsFieldForgetIt) {
    auto* field = MakeField<GrassController>(8);
    Frame();
    Cut(field, 1);
    GameObject* bundle = field->bundle.front().get();
    // BundleTemplate sets no tag, so the test gives the bundle the one a carrier expects.
    bundle->SetTag("bundle");
    // Calls the trigger handler directly, so the pickup doesn't depend on the physics step or on
    // where the farmer stands.
    farmer.stack->OnTriggerEnter(bundle->GetComponent<engine::Collider>());
    EXPECT_TRUE(field->bundle.empty());
    EXPECT_EQ(farmer.bundles(), 1);
}

TEST_F(ResourceControllerTest, LevelTwoFieldsThrowTwoBundlesUpwardsByFourOrFive) {
    farmer.object->transform()->SetEulerAngles({0, 90, 0});  // facing +x: bundles fly back along -x
    auto* field = MakeField<VegetablesController>(1);
    Frame();
    std::set<int> upward;
    // Ten throws per level give 10 + 10 + 20 = 40 bundles. None is picked up, so `before` marks
    // where the new ones of a throw begin.
    for (int level : {0, 1, 2}) {
        for (int throwNo = 0; throwNo < 10; ++throwNo) {
            size_t before = field->bundle.size();
            field->GenerateBundle({1, 0, 1}, level);
            size_t thrown = field->bundle.size() - before;
            EXPECT_EQ(thrown, level == 2 ? 2u : 1u) << "level " << level;
            for (size_t i = before; i < field->bundle.size(); ++i) {
                GameObject* bundle = field->bundle[i].get();
                auto* product = bundle->GetComponent<ProductScript>();
                EXPECT_EQ(product->levelNo, level);
                EXPECT_EQ(product->GetGrassController(), field);
                EXPECT_EQ(product->type, pool->poolSettings[static_cast<size_t>(level)].objectToPool->GetComponent<ProductScript>()->type);
                EXPECT_EQ(bundle->transform()->parent(), fields->allBundleParent->transform());
                Vector3 v = bundle->GetComponent<engine::Rigidbody>()->velocity();
                // Rounds before the cast, since a cast alone would turn 3.9999 into 3.
                upward.insert(static_cast<int>(std::lround(v.y)));
                EXPECT_NEAR(v.x, -2, 1e-4f);
                EXPECT_NEAR(v.z, 0, 1e-4f);
            }
        }
    }
    // The upward speed varies from throw to throw: both values must have come up over the 40
    // bundles, and no other.
    EXPECT_EQ(upward, (std::set<int>{4, 5}));
    EXPECT_EQ(fields->GetAllBundlesCount(), static_cast<int32_t>(field->bundle.size()));
}

TEST_F(ResourceControllerTest, ACutterTouchingAPatchCutsItOnceAndItsFieldNamesTheKind) {
    // A crop field of kind 2 (which throws two bundles per patch) around the patches.
    GameObject* site = GameObject::Create("CropField");
    auto* crops = site->AddComponent<CorpSetup>();
    crops->SetLevelno(2);
    // The field hangs under the crop site, whose kind 2 decides the number of bundles thrown when
    // the patch is cut.
    auto* field = MakeField<VegetablesController>(1, site);
    GameObject* patch = field->transform()->GetChild(0)->gameObject();
    auto* vegetable = patch->GetComponent<VegetableScript>();
    GameObject* spot = GameObject::Create("ParticleSpot", patch->transform());
    vegetable->particlePosition = spot->transform();
    // The particle starts as a child of the patch and would be hidden with it. The cut therefore
    // has to move it under particleParent, as checked below.
    GameObject* particle = GameObject::Create("CutParticle", patch->transform());
    vegetable->cuttingParticle = particle->AddComponent<engine::ParticleSystem>();
    Frame();

    // Created after the frame above, so the patch is registered before it is touched. Cutter and
    // patch both sit at the origin and their boxes overlap at once; the kinematic body keeps the
    // cutter there.
    GameObject* cutter = GameObject::Create("Cutter");
    cutter->SetTag("cutter");
    cutter->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    cutter->AddComponent<engine::BoxCollider>();
    // The cutter stays in place for 20 frames, so a second cut of the same patch would show as
    // more than 2 bundles.
    Frames(20);

    EXPECT_FALSE(patch->activeSelf());
    EXPECT_EQ(field->inActivePatch.size(), 1u);
    EXPECT_EQ(field->bundle.size(), 2u);
    EXPECT_EQ(particle->transform()->parent(), fields->particleParent.get());
    EXPECT_TRUE(vegetable->cuttingParticle->isPlaying());
}

TEST_F(ResourceControllerTest, TheBundlePositionIsTheLastFieldsFirstBundleOrThePreviousAnswer) {
    auto* a = MakeField<GrassController>(8);
    auto* b = MakeField<GrassController>(8);
    Frame();
    EXPECT_EQ(fields->GetBundlePosition(), Vector3::zero());
    a->GenerateBundle({1, 0, 0}, 0);
    b->GenerateBundle({2, 0, 0}, 0);
    b->GenerateBundle({3, 0, 0}, 0);
    // Read before any frame runs, so the bundle has not flown on when the manager is asked.
    Vector3 first = b->bundle.front()->transform()->position();
    EXPECT_EQ(fields->GetBundlePosition(), first);
    // Field b threw two bundles, so two removals empty it and the search falls back to field a.
    b->RemoveBundle(b->bundle.front().get());
    b->RemoveBundle(b->bundle.front().get());
    Vector3 ofA = a->bundle.front()->transform()->position();
    EXPECT_EQ(fields->GetBundlePosition(), ofA);
    a->RemoveBundle(a->bundle.front().get());
    EXPECT_EQ(fields->GetBundlePosition(), ofA);  // none left: the previous answer
}

TEST_F(ResourceControllerTest, CropPatchesShowTheVisualOfTheirFieldsKind) {
    GameObject* patch = GameObject::Create("Patch");
    auto* vegetable = patch->AddComponent<VegetableScript>();
    for (int i = 0; i < 3; ++i) vegetable->crops.emplace_back(GameObject::Create("Crop", patch->transform()));
    vegetable->EnableCrop(1);
    EXPECT_FALSE(vegetable->crops[0]->activeSelf());
    EXPECT_TRUE(vegetable->crops[1]->activeSelf());
    EXPECT_FALSE(vegetable->crops[2]->activeSelf());
    vegetable->EnableCrop(7);  // no such kind: all hidden, no crash
    // Crop 1 was the one showing, so it is the one that tells whether the unknown kind hid it.
    EXPECT_FALSE(vegetable->crops[1]->activeSelf());
}

}  // namespace
