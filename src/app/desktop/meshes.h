#pragma once
// Unit meshes for the authored shape kinds: each fits a 1x1x1 box centred on the origin
// (the plane lies flat in XZ, the ring is a flat torus for zone markers, the disc a flat circle
// for blob shadows and particles). The grass tuft stands on the origin instead, 1 high.
#include <cstdint>
#include <vector>

namespace desktop {

enum class MeshKind { Box, Cylinder, Sphere, Capsule, Cone, Plane, Torus, Disc, GrassTuft, Count };

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
};

// Level 0 is the full cut; higher levels are coarser (round solids only: the others stay the same).
constexpr int kMeshDetails = 2;

// Triangles, three vertices each.
std::vector<Vertex> BuildMesh(MeshKind kind, int detail = 0);

// The same triangles over shared vertices: software GL shades each shared vertex once.
struct IndexedMesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};
IndexedMesh BuildIndexedMesh(MeshKind kind, int detail = 0);

}  // namespace desktop
