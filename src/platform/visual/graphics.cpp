#include "platform/visual/graphics.h"

#include "platform/core/log.h"
#include "platform/visual/visual_system.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (VisualSystem::Get(), true);

// Records are reused from frame to frame so that steady drawing does not allocate.
struct FrameRecord {
    std::vector<InstancedMesh> draws;
    size_t used = 0;
};
FrameRecord& Record() {
    static FrameRecord record;
    return record;
}
}  // namespace

void Graphics::DrawMeshInstanced(std::string_view mesh, int32_t submesh, Material* material,
                                 std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int32_t layer) {
    if (material == nullptr) {
        Log::Error("DrawMeshInstanced: no material for mesh '", mesh, "'");
        return;
    }
    if (matrices.size() > kMaxInstancesPerDraw) {
        Log::Error("DrawMeshInstanced: ", matrices.size(), " instances of '", mesh, "' in one call; at most ",
                   kMaxInstancesPerDraw);
        return;
    }
    FrameRecord& record = Record();
    if (record.used == record.draws.size()) record.draws.emplace_back();
    InstancedMesh& draw = record.draws[record.used++];
    draw.mesh.assign(mesh);
    draw.submesh = submesh;
    draw.material = material;
    draw.matrices.assign(matrices.begin(), matrices.end());
    if (properties != nullptr)
        draw.properties.CopyFrom(*properties);
    else
        draw.properties.Clear();
    draw.castShadows = castShadows;
    draw.receiveShadows = receiveShadows;
    draw.layer = layer;
}

std::span<const InstancedMesh> Graphics::InstancedMeshes() {
    const FrameRecord& record = Record();
    return {record.draws.data(), record.used};
}

void Graphics::ClearFrame() { Record().used = 0; }

}  // namespace engine
