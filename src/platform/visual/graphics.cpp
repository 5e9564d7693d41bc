/*
 * Records the frame's instanced draws in one shared list of reusable slots. Both DrawMeshInstanced
 * overloads check the call with Refused, take a slot from NextDraw and then set its instances,
 * either as copied matrices or as a shared batch. InstancedMeshes shows the filled slots until
 * ClearFrame sets the count back to zero.
 */
#include "platform/visual/graphics.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/visual/visual_system.h"

namespace engine {

namespace {
// Asks for the visual system at load time, since that is what calls ClearFrame when a frame
// begins.
[[maybe_unused]] const bool registered = (VisualSystem::Get(), true);

// Records are reused from frame to frame so that steady drawing does not allocate.
struct FrameRecord {
    std::vector<InstancedMesh> draws;
    // Slots from this index on are leftovers of earlier frames, kept for their storage.
    size_t used = 0;
};
FrameRecord& Record() {
    static FrameRecord record;
    return record;
}

// The limit is inclusive: 1023 instances pass and 1024 are refused. Zero instances pass as well
// and record an empty draw.
bool Refused(std::string_view mesh, const Material* material, size_t instances) {
    if (material == nullptr) {
        Log::Error("DrawMeshInstanced: no material for mesh '", mesh, "'");
        return true;
    }
    if (instances > Graphics::kMaxInstancesPerDraw) {
        Log::Error("DrawMeshInstanced: ", instances, " instances of '", mesh, "' in one call; at most ",
                   Graphics::kMaxInstancesPerDraw);
        return true;
    }
    return false;
}

// The next record of the frame, filled in but for its instances.
InstancedMesh& NextDraw(std::string_view mesh, int32_t submesh, Material* material, const MaterialPropertyBlock* properties,
                        ShadowCastingMode castShadows, bool receiveShadows, int32_t layer) {
    FrameRecord& record = Record();
    // Growing may move the list, so the returned reference holds only until the next call.
    if (record.used == record.draws.size()) record.draws.emplace_back();
    InstancedMesh& draw = record.draws[record.used++];
    draw.mesh.assign(mesh);
    draw.submesh = submesh;
    draw.material = material;
    // A reused slot still has an earlier draw's properties, so a call without any must clear them.
    if (properties != nullptr)
        draw.properties.CopyFrom(*properties);
    else
        draw.properties.Clear();
    draw.castShadows = castShadows;
    draw.receiveShadows = receiveShadows;
    draw.layer = layer;
    return draw;
}
}  // namespace

InstanceBatch::InstanceBatch(std::span<const Matrix4x4> matrices, MaterialPropertyBlock perInstance)
    : matrices_(matrices.begin(), matrices.end()), perInstance_(std::move(perInstance)) {
    // The counter is atomic, so batches made on different threads still get different ids; the
    // first is 1.
    static std::atomic<uint64_t> lastId{0};
    id_ = ++lastId;
}

void Graphics::DrawMeshInstanced(std::string_view mesh, int32_t submesh, Material* material,
                                 std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int32_t layer) {
    if (Refused(mesh, material, matrices.size())) return;
    InstancedMesh& draw = NextDraw(mesh, submesh, material, properties, castShadows, receiveShadows, layer);
    draw.matrices.assign(matrices.begin(), matrices.end());
    // Transforms() prefers `kept`, so it must be null for the copied matrices to be used.
    draw.kept.reset();
}

void Graphics::DrawMeshInstanced(std::string_view mesh, int32_t submesh, Material* material,
                                 std::shared_ptr<const InstanceBatch> instances, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int32_t layer) {
    // Checked first because the next check reads the batch's size through the pointer.
    if (instances == nullptr) {
        Log::Error("DrawMeshInstanced: no instances of mesh '", mesh, "'");
        return;
    }
    if (Refused(mesh, material, instances->matrices().size())) return;
    InstancedMesh& draw = NextDraw(mesh, submesh, material, properties, castShadows, receiveShadows, layer);
    draw.matrices.clear();
    draw.kept = std::move(instances);
}

// The span points into the slots: recording another draw may move them, so read it before drawing
// more.
std::span<const InstancedMesh> Graphics::InstancedMeshes() {
    const FrameRecord& record = Record();
    return {record.draws.data(), record.used};
}

void Graphics::ClearFrame() {
    FrameRecord& record = Record();
    // A kept batch is let go with the frame that drew it, not when the record is next reused.
    for (size_t i = 0; i < record.used; ++i) record.draws[i].kept.reset();
    record.used = 0;
}

}  // namespace engine
