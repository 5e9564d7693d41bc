// Decorative grass: the placement scan's grid (column order, the last column past the edge, ground
// out of the rays' reach or on another layer), the batches of 1000 and what each frame draws, the
// cached scan that follows the area and the static ground, and the trample vector fed to the
// grass materials.
#include <algorithm>
#include <set>

#include "game/decor/grass.h"
#include "game_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/visual/graphics.h"
#include "platform/visual/shape.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Places ground boxes and grass areas, then follows the blades from the shaper's scan to the
// spawner's positions, its batches and the draws recorded for a frame. Waking an area scans at
// once, so the ground normally has to exist first; tests that bring it later check that a
// following drawn frame scans again. Area(1, 1, 0.5f) on flat ground yields 8 spots, a number most
// of the tests build on. The layer differs from layer 0, which serves as the wrong layer in one
// case.
constexpr int32_t kGroundLayer = 8;

class GrassTest : public game_test::GameTest {
protected:
    // A flat ground box whose top lies at `top`, on `layer`.
    static GameObject* Ground(float top, int32_t layer = kGroundLayer, Vector3 size = {8, 0.2f, 8}) {
        // Built inactive, so the box wakes with its layer, place and size already set.
        GameObject* go = Inactive("Ground");
        go->SetLayer(layer);
        // The box is centred on its position, so it is lowered by half its thickness: a top at 0.5
        // with a height of 0.2 puts the centre at 0.4.
        go->transform()->SetPosition({0, top - size.y / 2, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        go->SetActive(true);
        // Brings physics up to date at once, because an area made right after this casts its rays
        // before any frame has run.
        engine::Physics::SyncTransforms();
        return go;
    }
    // An area of `width` x `depth` centred at the origin (a plane's bounds) that scans for ground on
    // the ground layer every `step`, with its spawner on the same object.
    static GrassGPUInstancing* Area(float width, float depth, float step) {
        GameObject* go = Inactive("Lawn");
        auto* plane = go->AddComponent<engine::Shape>();
        plane->kind = engine::ShapeKind::Plane;
        plane->size = {width, 1, depth};
        auto* shaper = go->AddComponent<GrassShaper>();
        auto* spawner = go->AddComponent<GrassGPUInstancing>();
        // The placement layer is a bit mask, not a layer number, so layer 8 becomes 1 << 8 = 256.
        shaper->grassPlacementLayer = 1 << kGroundLayer;
        shaper->gridDistance = step;
        // Shaper and spawner each hold a reference to the other: the shaper delivers its spots to
        // the spawner, and the spawner asks the shaper for a scan. Both are set before the object
        // wakes.
        shaper->targetGrassSpawner = spawner;
        spawner->grassShaper = shaper;
        spawner->grassMaterial = "LawnGrass";
        go->SetActive(true);
        return spawner;
    }
    static std::vector<engine::InstancedMesh> Draws() {
        auto recorded = engine::Graphics::InstancedMeshes();
        return {recorded.begin(), recorded.end()};
    }
};

TEST_F(GrassTest, TheScanRunsColumnByColumnAlongZAndItsLastColumnMayLiePastTheEdge) {
    Ground(0);
    // A 1 x 1 area from (-0.5, -0.5) to (0.5, 0.5). The scan stops once both x and z have reached
    // the far corner, so the last column ends there.
    struct Case {
        float step;
        std::vector<float> columns;    // x of each column, in order
        std::vector<size_t> perColumn;  // spots in each, from z = -0.5 up by the step
    } cases[] = {
        {0.5f, {-0.5f, 0, 0.5f}, {3, 3, 2}},                  // the grid meets the far edge exactly
        {0.4f, {-0.5f, -0.1f, 0.3f, 0.7f}, {3, 3, 3, 3}},     // the last column one step past x = 0.5
    };
    // Step 0.5 gives 3 + 3 + 2 = 8 spots: in the column at x = 0.5 the scan ends on reaching z =
    // 0.5, before placing a spot there. Step 0.4 gives 4 x 3 = 12, since z runs -0.5, -0.1, 0.3
    // and the next value, 0.7, is past the edge.
    for (const Case& c : cases) {
        std::vector<Vector3> expected;
        for (size_t column = 0; column < c.columns.size(); ++column)
            for (size_t row = 0; row < c.perColumn[column]; ++row)
                expected.push_back({c.columns[column], 0, -0.5f + c.step * float(row)});
        GrassGPUInstancing* grass = Area(1, 1, c.step);
        const auto& spots = grass->grassPositions;
        ASSERT_EQ(spots.size(), expected.size()) << "step " << c.step;
        for (size_t i = 0; i < spots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << c.step << " spot " << i);
            EXPECT_NEAR(spots[i].x, expected[i].x, 1e-4f);
            EXPECT_NEAR(spots[i].z, expected[i].z, 1e-4f);
            EXPECT_NEAR(spots[i].y, 0, 1e-4f) << "on the ground's top";
        }
        // The spawner holds the same spots in the same order as the shaper found them.
        EXPECT_EQ(grass->GetComponent<GrassShaper>()->newSpots, spots);
        // The old area is removed and a frame run before the next case, so two lawns do not
        // overlap.
        engine::Destroy(grass->gameObject());
        Frame();
    }
}

TEST_F(GrassTest, OnlyGroundWithinTheRaysReachAndOnThePlacementLayerGetsGrass) {
    // Rays start raycastHeight (5) above the area's bottom and reach 30 down.
    struct Case {
        const char* ground;
        float top;
        int32_t layer;
        bool grass;
    } cases[] = {
        {"just above the area", 0.5f, kGroundLayer, true},
        {"29 below the rays' start", -24, kGroundLayer, true},
        {"31 below the rays' start", -26, kGroundLayer, false},
        {"on another layer", 0, 0, false},
    };
    for (const Case& c : cases) {
        // The rays cover heights from 5 down to -25, so a top at -24 is hit and one at -26 is
        // missed.
        GameObject* ground = Ground(c.top, c.layer);
        GrassGPUInstancing* grass = Area(1, 1, 0.5f);
        // 8 is the full grid for this area and step, so a hit means grass on every spot and not
        // just on some.
        EXPECT_EQ(grass->grassPositions.size(), c.grass ? 8u : 0u) << c.ground;
        engine::Destroy(grass->gameObject());
        engine::Destroy(ground);
        Frame();
    }
}

// The number of batches is positions / 1000 + 1 in whole numbers: 999 gives 1, 1000 gives 2, 2000
// gives 3. At whole thousands the last batch therefore holds no blades.
TEST_F(GrassTest, PositionsMakeOneBatchMoreThanWholeThousands) {
    struct Case {
        size_t positions, batches;
    } cases[] = {{0, 1}, {999, 1}, {1000, 2}, {2000, 3}};
    for (const Case& c : cases) {
        auto* grass = Inactive("Grass")->AddComponent<GrassGPUInstancing>();  // no shaper: the positions as given
        grass->grassMaterial = "LawnGrass";
        grass->grassPositions.assign(c.positions, Vector3{1, 0, 2});
        // The object stays inactive, so no frame drives it; Rebuild and Update are called by hand.
        grass->Rebuild();
        ASSERT_EQ(grass->BatchCount(), c.batches) << c.positions << " positions";
        for (size_t b = 0; b < c.batches; ++b) {
            // Every batch has the full length even when partly used, and the bending vectors match
            // the transforms in length.
            EXPECT_EQ(grass->ListOfMatrixArrays[b].size(), GrassGPUInstancing::kBatchSize);
            EXPECT_EQ(grass->ListOfCOllisionBendings[b].size(), GrassGPUInstancing::kBatchSize);
        }
        const engine::Matrix4x4& last = grass->ListOfMatrixArrays.back().back();
        EXPECT_EQ(last.GetPosition(), Vector3{}) << "the last batch ends in unused, zero transforms";
        // A transform that places a blade has 1 in this corner, so 0 shows that the slot was not
        // filled.
        EXPECT_EQ(last.at(3, 3), 0);
        // Drawn: the blades only, 1000 a call; an empty last batch draws nothing.
        engine::Graphics::ClearFrame();
        grass->Update();
        std::vector<engine::InstancedMesh> draws = Draws();
        // Draws are positions / 1000 rounded up, unlike the batches: 0 gives 0, 999 and 1000 give
        // 1, 2000 gives 2.
        ASSERT_EQ(draws.size(), (c.positions + GrassGPUInstancing::kBatchSize - 1) / GrassGPUInstancing::kBatchSize);
        size_t drawn = 0;
        for (const auto& draw : draws) {
            EXPECT_LE(draw.Transforms().size(), GrassGPUInstancing::kBatchSize);
            // Each instance needs its own bending vector, so a shortened last draw has to shorten
            // both lists alike.
            EXPECT_EQ(draw.InstanceVectors(engine::Shader::PropertyToID("_CollisionBending")).size(), draw.Transforms().size());
            drawn += draw.Transforms().size();
        }
        EXPECT_EQ(drawn, c.positions);
    }
}

TEST_F(GrassTest, EachFrameDrawsEveryBatchUnshadowedWithUprightBlades) {
    Ground(0);
    GrassGPUInstancing* grass = Area(1, 1, 0.5f);  // 8 blades: one batch
    // Two frames run and still one draw is found: the record holds the latest frame and does not
    // add up.
    Frame();
    Frame();
    std::vector<engine::InstancedMesh> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const engine::InstancedMesh& batch = draws[0];
    EXPECT_EQ(batch.mesh, grass->grassMesh);
    EXPECT_EQ(batch.material.get(), engine::MaterialLibrary::Find("LawnGrass"));
    EXPECT_EQ(batch.castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(batch.receiveShadows);
    EXPECT_EQ(batch.layer, 0);
    ASSERT_EQ(batch.Transforms().size(), 8u);
    // Instances keep the order of the spots, so instance 4 is spot 4.
    EXPECT_EQ(batch.Transforms()[4].GetPosition(), grass->grassPositions[4]);
    EXPECT_EQ(batch.Transforms()[4].at(0, 0), 1) << "identity rotation, scale 1";
    const auto& bending = batch.InstanceVectors(engine::Shader::PropertyToID("_CollisionBending"));
    ASSERT_EQ(bending.size(), 8u);
    // The vector points straight up, which is a blade that nothing bends. The first and last
    // blades are both checked, so the fill covers the used part to its end.
    EXPECT_EQ(bending[0], (engine::Vector4{0, 1, 0, 0}));
    EXPECT_EQ(bending[7], (engine::Vector4{0, 1, 0, 0}));
    EXPECT_EQ(batch.properties.GetColor("_Color"), grass->grassColor);
}

TEST_F(GrassTest, TheScanIsRedoneWhenTheAreaMovesOrTheStaticGroundChangesAndOtherwiseKept) {
    // The area wakes before there is any ground, so its first scan finds nothing.
    GrassGPUInstancing* grass = Area(1, 1, 0.5f);
    Frame();
    EXPECT_TRUE(grass->grassPositions.empty()) << "no ground yet";
    Ground(0);
    Frame();
    ASSERT_EQ(grass->grassPositions.size(), 8u) << "the ground came: scanned again";
    grass->grassPositions.pop_back();  // marks the kept scan
    Frames(3);
    // A new scan would have put the eighth spot back.
    EXPECT_EQ(grass->grassPositions.size(), 7u) << "nothing changed: the scan is kept";
    grass->transform()->SetPosition({2, 0, 0});
    Frame();
    ASSERT_EQ(grass->grassPositions.size(), 8u);
    // The first column starts half a width left of the centre: 2 - 0.5 = 1.5.
    EXPECT_NEAR(grass->grassPositions.front().x, 1.5f, 1e-4f) << "the area moved: scanned where it is";
}

TEST_F(GrassTest, SteadyFramesDrawTheSameKeptBatchesAndARebuildMakesNewOnes) {
    Ground(0);
    GrassGPUInstancing* grass = Area(4, 4, 0.1f);  // 1600 blades: two batches drawn
    // Collects the identity of the kept batch behind each draw, with 0 for a draw that has none.
    // Equal lists in two frames mean the same batches were drawn again, not equal copies.
    auto keptIds = [] {
        std::vector<uint64_t> ids;
        for (const auto& draw : Draws()) ids.push_back(draw.kept ? draw.kept->id() : 0);
        return ids;
    };
    Frame();
    const std::vector<uint64_t> first = keptIds();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0u), 0) << "kept batches, not copies";
    Frames(3);
    EXPECT_EQ(keptIds(), first) << "nothing changed: the same batches";
    // The shift is only half a grid step, yet it is enough for a new scan and new batches.
    grass->transform()->SetPosition({0.05f, 0, 0});
    Frame();
    const std::vector<uint64_t> moved = keptIds();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(moved[0], first[0]) << "rescanned: new batches";
    // Rebuilt batches start with upright bending vectors and not with empty ones.
    EXPECT_EQ(Draws()[0].InstanceVectors(engine::Shader::PropertyToID("_CollisionBending"))[0], (engine::Vector4{0, 1, 0, 0}))
        << "the new blades stand";
}

TEST_F(GrassTest, FramesNobodyDrawsLeaveTheGrassAloneAndTheFirstDrawnFrameCatchesUp) {
    GrassGPUInstancing* grass = Area(1, 1, 0.5f);
    Frame();
    // From here frames still run but count as not drawn, so the grass has no reason to scan or to
    // submit anything.
    engine::Graphics::SetFramesDrawn(false);
    Ground(0);  // the ground comes and the area moves while nothing draws
    // Either change alone would cause a rescan in a drawn frame; together they show that one
    // catch-up covers both.
    grass->transform()->SetPosition({2, 0, 0});
    Frames(3);
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(grass->grassPositions.empty()) << "no rescan headless";
    engine::Graphics::SetFramesDrawn(true);
    // A single frame has to scan, rebuild and draw, since the draws are read right after it.
    Frame();
    std::vector<engine::InstancedMesh> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].Transforms().size(), 8u) << "scanned on the ground that came";
    // 1.5 is the left edge at the new place, so the catch-up scan used the moved area and not the
    // one from before.
    EXPECT_NEAR(draws[0].Transforms()[0].GetPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(draws[0].InstanceVectors(engine::Shader::PropertyToID("_CollisionBending"))[0], (engine::Vector4{0, 1, 0, 0}))
        << "the blades stand at once, as in a run drawn throughout";
}

TEST_F(GrassTest, TheTrampleVectorGoesToBothMaterialsAndNeedsTheSecond) {
    struct Case {
        const char* material;
        const char* material2;
        bool fedFirst, fedSecond, error;
    } cases[] = {
        {"", "", false, false, false},
        {"LawnGrass", "LawnGrassDry", true, true, false},
        {"LawnGrass", "", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "material '" << c.material << "' material2 '" << c.material2 << "'");
        // Materials are shared by name between the cases, so the vector is cleared first;
        // otherwise the value from the second case would still be on LawnGrassDry in the third.
        engine::MaterialLibrary::Get("LawnGrass")->SetVector("_Trample", {});
        engine::MaterialLibrary::Get("LawnGrassDry")->SetVector("_Trample", {});
        bool error = false;
        // The listener writes to a local variable of this pass, so it has to be taken off before
        // the pass ends. With |= a later harmless message cannot wipe out an error already seen.
        engine::Log::SetListener([&](engine::LogLevel level, const std::string&) { error |= level == engine::LogLevel::Error; });
        GameObject* farmer = Inactive("Farmer");
        farmer->transform()->SetPosition({3, 0, -2});
        auto* trample = farmer->AddComponent<Grass::Scripts::GrassTrample>();
        trample->material = c.material;
        trample->material2 = c.material2;
        trample->radius = 1.5f;
        trample->heightOffset = 0.25f;
        // Switched on only when materials, radius and offset are set, so the component wakes with
        // this case's values.
        farmer->SetActive(true);
        Frame();
        engine::Log::SetListener(nullptr);
        EXPECT_EQ(trample->grassTrampleProperty, engine::Shader::PropertyToID("_Trample"));
        // The vector packs the position with the height offset added to y, then the radius: (3, 0
        // + 0.25, -2, 1.5).
        const engine::Vector4 expected{3, 0.25f, -2, 1.5f};
        EXPECT_EQ(engine::MaterialLibrary::Get("LawnGrass")->GetVector("_Trample") == expected, c.fedFirst);
        // With only the first material named, that one is still fed and the missing second is
        // logged as an error; with neither named, nothing is fed and nothing logged.
        EXPECT_EQ(engine::MaterialLibrary::Get("LawnGrassDry")->GetVector("_Trample") == expected, c.fedSecond);
        EXPECT_EQ(error, c.error);
        // The farmer goes before the next case, so he cannot feed the materials again after they
        // are cleared.
        engine::Destroy(farmer);
        Frame();
    }
}

}  // namespace
