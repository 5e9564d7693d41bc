#include "app/desktop/meshes.h"

#include <cmath>
#include <array>
#include <map>
#include <utility>

namespace desktop {

namespace {
constexpr float kPi = 3.14159265358979f;

// How finely round solids are cut: segments around the axis, rings per half sphere, sides of a
// torus's tube. Low-poly either way, as the farm looks; the coarse cut serves small, far shapes.
struct Detail {
    int segments, halfRings, tubeSides;
};
constexpr Detail kDetails[kMeshDetails] = {{10, 3, 6}, {6, 2, 4}};

void Quad(std::vector<Vertex>& out, const float a[3], const float b[3], const float c[3], const float d[3], const float n[3]) {
    const float* corners[6] = {a, b, c, a, c, d};
    for (const float* p : corners) out.push_back({p[0], p[1], p[2], n[0], n[1], n[2]});
}

void Box(std::vector<Vertex>& out) {
    const float h = 0.5f;
    struct Face {
        float n[3], u[3], v[3];
    } faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        float p[4][3];
        const int su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) p[i][k] = h * (f.n[k] + su[i] * f.u[k] + sv[i] * f.v[k]);
        Quad(out, p[0], p[1], p[2], p[3], f.n);
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial, normal y) points.
struct ProfilePoint {
    float r, y, nr, ny;
};
// Bands between profile points of the same place (where the normal turns at an edge) have no area
// and are left out; a band that closes on the axis is a ring of single triangles.
void Revolve(std::vector<Vertex>& out, const std::vector<ProfilePoint>& profile, int segments) {
    auto vert = [](const ProfilePoint& p, float t) {
        float c = std::cos(t), sn = std::sin(t);
        return Vertex{p.r * c, p.y, p.r * sn, p.nr * c, p.ny, p.nr * sn};
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[i + 1];
        if (a.r == b.r && a.y == b.y) continue;
        for (int s = 0; s < segments; ++s) {
            float t0 = 2 * kPi * float(s) / float(segments), t1 = 2 * kPi * float(s + 1) / float(segments);
            if (a.r > 0 && b.r > 0) {
                Vertex v[6] = {vert(a, t0), vert(b, t0), vert(b, t1), vert(a, t0), vert(b, t1), vert(a, t1)};
                out.insert(out.end(), v, v + 6);
            } else if (a.r > 0) {
                Vertex v[3] = {vert(a, t0), vert(b, t0), vert(a, t1)};
                out.insert(out.end(), v, v + 3);
            } else if (b.r > 0) {
                Vertex v[3] = {vert(a, t0), vert(b, t0), vert(b, t1)};
                out.insert(out.end(), v, v + 3);
            }
        }
    }
}

// A sphere of diameter 1 cut at its equator; the halves squashed by `capScale` and pulled apart
// by `gap`, so (1, 0) is a sphere and (0.5, 0.5) a capsule that fills the unit box.
std::vector<ProfilePoint> SphereProfile(float capScale, float gap, int halfRings) {
    std::vector<ProfilePoint> p;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i <= halfRings; ++i) {
            float phi = (half == 0 ? -kPi / 2 : 0) + (kPi / 2) * float(i) / float(halfRings);
            float y = 0.5f * std::sin(phi) * capScale + (half == 0 ? -gap : gap) * 0.5f;
            float c = std::fabs(std::cos(phi)) < 1e-6f ? 0.0f : std::cos(phi);  // the poles lie on the axis
            p.push_back({0.5f * c, y, c, std::sin(phi)});
        }
    return p;
}
// Three tapered blades crossed at 60 degrees, leaning slightly outwards; drawn from both sides.
void GrassTuft(std::vector<Vertex>& out) {
    for (int i = 0; i < 3; ++i) {
        float t = kPi * i / 3, c = std::cos(t), s = std::sin(t);
        float lean = 0.12f;
        Vertex base0{-0.1f * c, 0, -0.1f * s, s, 0.3f, -c}, base1{0.1f * c, 0, 0.1f * s, s, 0.3f, -c};
        Vertex tip{lean * s, 1, -lean * c, s, 0.3f, -c};
        out.insert(out.end(), {base0, base1, tip});
    }
}

// Every triangle wound the same way about its normal (the cross product of its edges points along
// it), so see-through shapes can leave out the faces turned away from the eye.
void OrientTriangles(std::vector<Vertex>& out) {
    for (size_t i = 0; i + 2 < out.size(); i += 3) {
        const Vertex &a = out[i], &b = out[i + 1], &c = out[i + 2];
        float e1[3] = {b.px - a.px, b.py - a.py, b.pz - a.pz}, e2[3] = {c.px - a.px, c.py - a.py, c.pz - a.pz};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        float sx = a.nx + b.nx + c.nx, sy = a.ny + b.ny + c.ny, sz = a.nz + b.nz + c.nz;
        if (n[0] * sx + n[1] * sy + n[2] * sz < 0) std::swap(out[i + 1], out[i + 2]);
    }
}
}  // namespace

std::vector<Vertex> BuildMesh(MeshKind kind, int detail) {
    const Detail& d = kDetails[detail < 0 ? 0 : detail >= kMeshDetails ? kMeshDetails - 1 : detail];
    std::vector<Vertex> out;
    switch (kind) {
        case MeshKind::Box: Box(out); break;
        case MeshKind::Cylinder:
            Revolve(out, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0},
                          {0.5f, 0.5f, 0, 1}, {0, 0.5f, 0, 1}}, d.segments);
            break;
        case MeshKind::Sphere: Revolve(out, SphereProfile(1, 0, d.halfRings), d.segments); break;
        case MeshKind::Capsule: Revolve(out, SphereProfile(0.5f, 0.5f, d.halfRings), d.segments); break;
        case MeshKind::Cone:
            Revolve(out, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 0.89f, 0.45f}, {0, 0.5f, 0.89f, 0.45f}},
                    d.segments);
            break;
        case MeshKind::Plane: {
            const float a[3] = {-0.5f, 0, -0.5f}, b[3] = {-0.5f, 0, 0.5f}, c[3] = {0.5f, 0, 0.5f}, e[3] = {0.5f, 0, -0.5f};
            const float n[3] = {0, 1, 0};
            Quad(out, a, b, c, e, n);
            break;
        }
        case MeshKind::Torus: {
            const float major = 0.45f, minor = 0.05f;
            std::vector<ProfilePoint> ring;
            for (int i = 0; i <= d.tubeSides; ++i) {
                float t = 2 * kPi * float(i) / float(d.tubeSides);
                ring.push_back({major + minor * std::cos(t), minor * std::sin(t), std::cos(t), std::sin(t)});
            }
            Revolve(out, ring, 2 * d.segments);
            break;
        }
        case MeshKind::Disc: Revolve(out, {{0, 0, 0, 1}, {0.5f, 0, 0, 1}}, 2 * d.segments); break;
        case MeshKind::GrassTuft: GrassTuft(out); break;
        case MeshKind::Count: break;
    }
    OrientTriangles(out);
    return out;
}

IndexedMesh BuildIndexedMesh(MeshKind kind, int detail) {
    IndexedMesh mesh;
    std::map<std::array<float, 6>, uint16_t> seen;
    for (const Vertex& v : BuildMesh(kind, detail)) {
        std::array<float, 6> key = {v.px, v.py, v.pz, v.nx, v.ny, v.nz};
        auto [it, fresh] = seen.emplace(key, uint16_t(mesh.vertices.size()));
        if (fresh) mesh.vertices.push_back(v);
        mesh.indices.push_back(it->second);
    }
    return mesh;
}

}  // namespace desktop
