#pragma once
// Immediate draws recorded for the renderer: a component asks for a mesh to be drawn many times in
// one call (the grass, 1000 blades per call) and the renderer draws what this frame recorded after
// the frame's step. The record is cleared when the next frame begins.
// Instances that stay the same from frame to frame (a lawn's blades) are handed over as a kept
// InstanceBatch instead of a copy: recording one costs nothing per instance, and the window
// uploads a batch to the GPU once, the first frame it draws it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/visual/material.h"
#include "platform/visual/matrix4x4.h"
#include "platform/visual/shader_properties.h"

namespace engine {

// Authored data stores the number: append new members, never reorder.
enum class ShadowCastingMode : int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// The transforms of one instanced draw and its per-instance property arrays (one entry per
// instance), fixed once made: new instance data is a new batch, with an id of its own for the run.
class InstanceBatch {
public:
    explicit InstanceBatch(std::span<const Matrix4x4> matrices, MaterialPropertyBlock perInstance = {});
    uint64_t id() const { return id_; }
    const std::vector<Matrix4x4>& matrices() const { return matrices_; }
    const MaterialPropertyBlock& perInstance() const { return perInstance_; }

private:
    uint64_t id_;
    std::vector<Matrix4x4> matrices_;
    MaterialPropertyBlock perInstance_;
};

// One instanced draw: `mesh` (a mesh name the renderer knows) once per transform, with the
// material's properties overridden by `properties`. The transforms and per-instance arrays are
// either handed over for this frame (`matrices`, arrays in `properties`) or a kept batch's.
struct InstancedMesh {
    std::string mesh;
    int32_t submesh = 0;
    Ref<Material> material;
    std::vector<Matrix4x4> matrices;  // empty when `kept` is set
    MaterialPropertyBlock properties;
    std::shared_ptr<const InstanceBatch> kept;
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    int32_t layer = 0;

    std::span<const Matrix4x4> Transforms() const {
        return kept ? std::span<const Matrix4x4>(kept->matrices()) : std::span<const Matrix4x4>(matrices);
    }
    // One entry per instance (empty when the draw has no such array).
    const std::vector<Vector4>& InstanceVectors(int32_t id) const {
        return kept ? kept->perInstance().GetVectorArray(id) : properties.GetVectorArray(id);
    }
};

class Graphics {
public:
    // The most instances one call may draw.
    static constexpr size_t kMaxInstancesPerDraw = 1023;

    // Records one draw of `mesh` for every transform in `matrices` (and copies `properties`, so
    // the caller may reuse its block). A missing material or more than kMaxInstancesPerDraw
    // transforms is an error: logged, nothing recorded.
    static void DrawMeshInstanced(std::string_view mesh, int32_t submesh, Material* material,
                                  std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int32_t layer = 0);
    // The same for a kept batch (null or over kMaxInstancesPerDraw: an error, as above); the batch
    // is shared, not copied.
    static void DrawMeshInstanced(std::string_view mesh, int32_t submesh, Material* material,
                                  std::shared_ptr<const InstanceBatch> instances,
                                  const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int32_t layer = 0);

    // The draws recorded since the current frame began, in call order.
    static std::span<const InstancedMesh> InstancedMeshes();
    // Forgets them (the visual system calls this when a frame begins).
    static void ClearFrame();

    // Whether anything draws the recorded frames (a window, the web page, a test that reads the
    // records): on unless a headless run switches it off, and then work done only for the picture
    // is left out.
    static bool framesDrawn() { return framesDrawn_; }
    static void SetFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

private:
    static inline bool framesDrawn_ = true;
};

}  // namespace engine
