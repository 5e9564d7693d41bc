#pragma once
// Models from glTF 2.0 files (.gltf with its buffers, or .glb), read with tinygltf: every triangle
// primitive of the meshes the default scene's nodes place, with the nodes' transforms baked in,
// turned into the renderer's convention (left-handed: glTF's x is mirrored, which also turns its
// counter-clockwise front faces into the renderer's clockwise ones). Each primitive keeps its
// material's base colour; one whose material is named "Coat" is tinted by the object instead.
#include <string>
#include <vector>

#include "app/desktop/meshes.h"
#include "platform/core/math.h"

namespace desktop {

struct ModelPart {
    IndexedMesh mesh;
    engine::Color color = engine::Color::white();
    bool coat = false;
};

struct LoadedModel {
    std::vector<ModelPart> parts;
};

// False with `error` naming the file and what is wrong (missing, unreadable, a bad buffer or
// accessor, more vertices in a part than the renderer's 16-bit indices reach, no triangles).
bool LoadGltfModel(const std::string& path, LoadedModel& model, std::string& error);

}  // namespace desktop
