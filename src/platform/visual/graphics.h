#pragma once
// Immediate draws recorded for the renderer: a component asks for a mesh to be drawn many times in
// one call (the grass, 1000 blades per call) and the renderer draws what this frame recorded after
// the frame's step. The record is cleared when the next frame begins.
#include <cstdint>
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

// One instanced draw: `mesh` (a mesh name the renderer knows) once per transform, with the
// material's properties overridden by `properties` (arrays there hold one entry per instance).
struct InstancedMesh {
    std::string mesh;
    int32_t submesh = 0;
    Ref<Material> material;
    std::vector<Matrix4x4> matrices;
    MaterialPropertyBlock properties;
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    int32_t layer = 0;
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

    // The draws recorded since the current frame began, in call order.
    static std::span<const InstancedMesh> InstancedMeshes();
    // Forgets them (the visual system calls this when a frame begins).
    static void ClearFrame();
};

}  // namespace engine
