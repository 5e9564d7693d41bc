/*
 * Places blades by casting rays down over an area and draws them as instanced batches, and
 * separately feeds a trampling object's position to the grass materials. Rebuild has the shaper
 * scan, receives the hit points in grassPositions and turns them into matrices and bending
 * vectors. Each drawn frame, Update checks for a stale scan, then bends, then draws, and that
 * order lets new blades appear in the same frame. The cached batches in drawn_ have to be cleared
 * whenever matrices or bendings change.
 */
#include "game/decor/grass.h"

#include <algorithm>
#include <span>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/visual/graphics.h"
#include "platform/visual/shape.h"

// ---------------------------------------------------------------- GrassShaper

void GrassShaper::Init() {
    updateBoundingBox();
    updateGrassPoints();
}

void GrassShaper::updateBoundingBox() {
    const auto* shape = GetComponent<engine::Shape>();
    mesh = shape ? shape->localBounds() : engine::Bounds{};
}

void GrassShaper::updateGrassPoints() {
    const engine::Vector3 position = transform()->position();
    // Bounds in the mesh's own space, offset by the position only (neither turned nor scaled).
    const engine::Vector3 start = position + mesh.min(), end = position + mesh.max();
    // Only x and z move during the scan; y stays at the bottom of the bounds, so each ray starts
    // raycastHeight above that.
    engine::Vector3 c = start;
    int hits = 0, passes = 0;
    newSpots.clear();
    // The pass limit ends the scan even when the area is huge compared with gridDistance.
    while ((c.x < end.x || c.z < end.z) && passes < kMaxPasses) {
        ++passes;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(c + engine::Vector3{0, raycastHeight, 0}, {0, -1, 0}, kRayLength, grassPlacementLayer, &hit)) {
            ++hits;
            newSpots.push_back(hit.point);
        }
        c.z += gridDistance;
        // Example with x and z from 0 to 1 and a step of 0.5: columns x = 0 and x = 0.5 cast at z
        // = 0, 0.5 and 1. At x = 1 the loop stops once z reaches 1, so that column casts at 0 and
        // 0.5, eight rays in all.
        if (c.z > end.z && c.x < end.x) {
            c.x += gridDistance;
            c.z = start.z;
        }
    }
    engine::Log::Debug("counter : ", passes, " hits: ", hits);
    // Recorded before the spawner check, so ScanStale has something to compare with even when no
    // spawner is set.
    scanned_ = true;
    scannedAt_ = position;
    scannedBounds_ = mesh;
    scannedGround_ = engine::Physics::staticSolidsVersion();
    if (!targetGrassSpawner) return;
    targetGrassSpawner->grassPositions.assign(newSpots.begin(), newSpots.end());
    engine::Log::Debug("assigning new array size:", targetGrassSpawner->grassPositions.size());
}

bool GrassShaper::ScanStale() const {
    if (!scanned_) return false;
    const auto* shape = GetComponent<engine::Shape>();
    // Read afresh from the shape, because mesh still holds the bounds taken for the last scan.
    const engine::Bounds bounds = shape ? shape->localBounds() : engine::Bounds{};
    return transform()->position() != scannedAt_ || bounds != scannedBounds_ ||
           engine::Physics::staticSolidsVersion() != scannedGround_;
}

// ---------------------------------------------------------------- GrassGPUInstancing

void GrassGPUInstancing::OnEnable() { Rebuild(); }

void GrassGPUInstancing::Update() {
    // Decoration only: a run that draws nothing skips it (a window's first frame catches up).
    if (!engine::Graphics::framesDrawn()) return;
    if (grassShaper && grassShaper->ScanStale()) Rebuild();
    // The cached batches were made from the old bending vectors, so they are dropped and Draw
    // makes them again.
    if (Bend()) drawn_.clear();
    Draw();
}

void GrassGPUInstancing::Rebuild() {
    if (grassShaper) grassShaper->Init();
    mpb = engine::MaterialPropertyBlock{};
    ListOfMatrixArrays.clear();
    ListOfCOllisionBendings.clear();
    const size_t batches = grassPositions.size() / kBatchSize + 1;
    ListOfMatrixArrays.assign(batches, std::vector<engine::Matrix4x4>(kBatchSize));
    ListOfCOllisionBendings.assign(batches, std::vector<engine::Vector4>(kBatchSize));
    for (size_t i = 0; i < grassPositions.size(); ++i) {
        matrix = engine::Matrix4x4::TRS(grassPositions[i], engine::Quaternion::identity(), engine::Vector3::one());
        // Blade 1234 goes to batch 1, slot 234. Bend uses the same split, so both lists stay in
        // step with grassPositions.
        ListOfMatrixArrays[i / kBatchSize][i % kBatchSize] = matrix;
        engine::Vector4& bending = ListOfCOllisionBendings[i / kBatchSize][i % kBatchSize];
        bending.x = 0;
        bending.z = 0;
    }
    drawn_.clear();
    standing_ = false;
}

// A blade stands up over its first frame and then stays upright: once every blade stands, the pass
// changes nothing until the next rebuild and is left out.
bool GrassGPUInstancing::Bend() {
    if (standing_) return false;
    bool changed = false;
    // Starts as true and is pulled down by any blade still below 1.
    standing_ = true;
    for (size_t i = 0; i < grassPositions.size(); ++i) {
        engine::Vector4& bending = ListOfCOllisionBendings[i / kBatchSize][i % kBatchSize];
        if (bending.y == 0) {
            bending.y = 1;
            changed = true;
        } else if (bending.y < 1) {
            bending.y += engine::Time::deltaTime() * 0.01f;
            changed = true;
        }
        standing_ = standing_ && bending.y >= 1;
    }
    return changed;
}

// A batch hands over its blades only: the unused zero transforms at the end of the last one would
// draw nothing. The batches are kept from frame to frame while the blades stay as they are, so a
// frame records one draw per batch and copies no blade.
void GrassGPUInstancing::Draw() {
    engine::Material* material = engine::MaterialLibrary::Get(grassMaterial);
    if (material == nullptr) return;
    static const int32_t bendingId = engine::Shader::PropertyToID("_CollisionBending"),
                         colorId = engine::Shader::PropertyToID("_Color");
    if (drawn_.empty()) {
        for (size_t b = 0; b < ListOfMatrixArrays.size(); ++b) {
            // Needs batches built from the current positions. With 2345 blades the three batches
            // use 1000, 1000 and 345; with 2000 the third uses none and is skipped.
            const size_t used = std::min(kBatchSize, grassPositions.size() - b * kBatchSize);
            if (used == 0) continue;
            const auto& bending = ListOfCOllisionBendings[b];
            engine::MaterialPropertyBlock perInstance;
            perInstance.SetVectorArray(bendingId, {bending.begin(), bending.begin() + static_cast<std::ptrdiff_t>(used)});
            drawn_.push_back(std::make_shared<const engine::InstanceBatch>(std::span(ListOfMatrixArrays[b]).first(used),
                                                                           std::move(perInstance)));
        }
    }
    // Set every frame and kept outside the cached batches, so a changed grassColor shows without
    // remaking them.
    mpb.SetColor(colorId, grassColor);
    for (const auto& batch : drawn_)
        engine::Graphics::DrawMeshInstanced(grassMesh, 0, material, batch, &mpb, engine::ShadowCastingMode::Off, false, 0);
}

// ---------------------------------------------------------------- GrassTrample

namespace Grass::Scripts {

GrassTrample::GrassTrample() : grassTrampleProperty(engine::Shader::PropertyToID("_Trample")) {}

void GrassTrample::Awake() {
    cachedTransform = transform();
    // This only logs; Update still feeds the first material and skips the empty second one.
    if (!material.empty() && material2.empty())
        engine::Log::Error("GrassTrample '", name(), "': material2 must be set along with material");
}

void GrassTrample::Update() {
    if (material.empty() || !cachedTransform) return;
    const engine::Vector3 at = cachedTransform->position();
    // One vector carries both parts: the raised position in x, y and z, and the reach in w.
    const engine::Vector4 trample{at.x, at.y + heightOffset, at.z, radius};
    engine::MaterialLibrary::Get(material)->SetVector(grassTrampleProperty, trample);
    if (!material2.empty()) engine::MaterialLibrary::Get(material2)->SetVector(grassTrampleProperty, trample);
}

}  // namespace Grass::Scripts
