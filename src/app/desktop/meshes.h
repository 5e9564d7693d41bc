#pragma once
// Unit meshes for the authored shape kinds: each fits a 1x1x1 box centred on the origin
// (the plane lies flat in XZ, the ring is a flat torus for zone markers).
#include <vector>

namespace desktop {

enum class MeshKind { Box, Cylinder, Sphere, Capsule, Cone, Plane, Torus, Count };

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
};

std::vector<Vertex> BuildMesh(MeshKind kind);

}  // namespace desktop
