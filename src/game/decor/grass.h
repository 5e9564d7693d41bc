#pragma once
// Decorative grass: blades placed on the ground by a grid of downward rays (GrassShaper) and drawn
// as copies of one blade mesh, 1000 per instanced draw (GrassGPUInstancing); blades near the
// object carrying GrassTrample bend away from it (the renderer reads "_Trample" from the grass
// material and the per-instance "_CollisionBending" from each batch). Scene decoration only: none
// of it talks to the rest of the game.
//
// The placement scan is cached: GrassGPUInstancing rebuilds its batches when it is enabled and
// again only when the area moves, its bounds change or the static ground does (a collider that is
// no body's comes or goes), which draws what rebuilding every frame would. The batches go to the
// renderer as kept instance batches, made afresh only when the blades change (a rebuild, their
// first bend), so a steady frame does no work per blade: the window bends them on the GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/visual/bounds.h"
#include "platform/visual/graphics.h"
#include "platform/visual/material.h"
#include "platform/visual/matrix4x4.h"
#include "platform/visual/shader_properties.h"
#include "platform/visual/vector4.h"

class GrassGPUInstancing;

// On an object whose shape's bounds mark the area to cover (its "mesh"): the scan casts a ray down
// from every point of a grid over the area and keeps the points where one meets the ground.
class GrassShaper : public engine::Component {
public:
    static constexpr int kMaxPasses = 100000;
    static constexpr float kRayLength = 30;

    engine::Bounds mesh;  // the own shape's bounds, in its local space; taken by Init
    int32_t grassPlacementLayer = 0;
    engine::Ref<GrassGPUInstancing> targetGrassSpawner;
    std::vector<engine::Vector3> newSpots;  // the hit points of the last scan
    float raycastHeight = 5;
    float gridDistance = 0.2f;

    // Takes the own shape's bounds (none: an empty area at the position), then scans.
    void Init();
    void updateBoundingBox();
    // The placement scan: column by column along +z, the next column once z passes the end; hands
    // the hits, in order, to the target spawner.
    void updateGrassPoints();
    // Whether a scan now could place differently from the last: the area moved, its bounds changed,
    // or the static ground did. False until a first scan.
    bool ScanStale() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("grassPlacementLayer", &GrassShaper::grassPlacementLayer, engine::LayerMaskField());
        v.Field("targetGrassSpawner", &GrassShaper::targetGrassSpawner, engine::NotNull());
        v.Field("raycastHeight", &GrassShaper::raycastHeight);
        v.Field("gridDistance", &GrassShaper::gridDistance, engine::AtLeast(0.01f));
    }

private:
    bool scanned_ = false;
    engine::Vector3 scannedAt_;
    engine::Bounds scannedBounds_;
    uint64_t scannedGround_ = 0;
};

class GrassGPUInstancing : public engine::Component {
public:
    static constexpr size_t kBatchSize = 1000;

    engine::Ref<GrassShaper> grassShaper;
    std::vector<std::vector<engine::Matrix4x4>> ListOfMatrixArrays;  // kBatchSize transforms per batch
    std::string grassMesh = "grass-blade";  // a mesh the renderer knows; sub-mesh 0 is drawn
    std::string grassMaterial;              // in the material library
    engine::Color grassColor{0.35f, 0.72f, 0.25f, 1};  // the blades' tint, handed over with each batch
    engine::Matrix4x4 matrix;
    engine::MaterialPropertyBlock mpb;
    std::vector<std::vector<engine::Vector4>> ListOfCOllisionBendings;  // kBatchSize per batch
    std::vector<engine::Vector3> grassPositions;  // one per blade, written by the shaper

    void OnEnable() override;
    void Update() override;

    // A full scan, then the batches made afresh from the positions: one more batch than whole
    // thousands (exactly 2000 give three, the last one empty).
    void Rebuild();
    size_t BatchCount() const { return ListOfMatrixArrays.size(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("grassShaper", &GrassGPUInstancing::grassShaper, engine::NotNull());
        v.Field("grassMesh", &GrassGPUInstancing::grassMesh);
        v.Field("grassMaterial", &GrassGPUInstancing::grassMaterial);
        v.Field("grassColor", &GrassGPUInstancing::grassColor);
    }

private:
    // Whether it changed a bending vector.
    bool Bend();
    void Draw();

    bool standing_ = false;  // every blade's bending y has reached 1 since the last rebuild
    // The batches as drawn (the blades only), made afresh after a rebuild or a bend.
    std::vector<std::shared_ptr<const engine::InstanceBatch>> drawn_;
};

namespace Grass::Scripts {

// On the object that tramples (the farmer): feeds its position and reach to the grass materials.
class GrassTrample : public engine::Component {
public:
    std::string material;   // the grass materials to feed, in the material library
    std::string material2;  // must be set when `material` is
    float radius = 1;
    float heightOffset = 0;
    engine::Ref<engine::Transform> cachedTransform;
    int32_t grassTrampleProperty;

    GrassTrample();
    void Awake() override;
    void Update() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("material", &GrassTrample::material);
        v.Field("material2", &GrassTrample::material2);
        v.Field("radius", &GrassTrample::radius, engine::AtLeast(0.0f));
        v.Field("heightOffset", &GrassTrample::heightOffset);
    }
};

}  // namespace Grass::Scripts
