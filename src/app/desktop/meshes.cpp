#include "app/desktop/meshes.h"

#include <cmath>

namespace desktop {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 20;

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
void Revolve(std::vector<Vertex>& out, const std::vector<ProfilePoint>& profile) {
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[i + 1];
        for (int s = 0; s < kSegments; ++s) {
            float t0 = 2 * kPi * s / kSegments, t1 = 2 * kPi * (s + 1) / kSegments;
            auto vert = [](const ProfilePoint& p, float t) {
                float c = std::cos(t), sn = std::sin(t);
                return Vertex{p.r * c, p.y, p.r * sn, p.nr * c, p.ny, p.nr * sn};
            };
            Vertex v[6] = {vert(a, t0), vert(b, t0), vert(b, t1), vert(a, t0), vert(b, t1), vert(a, t1)};
            out.insert(out.end(), v, v + 6);
        }
    }
}

// A sphere of diameter 1 cut at its equator; the halves squashed by `capScale` and pulled apart
// by `gap`, so (1, 0) is a sphere and (0.5, 0.5) a capsule that fills the unit box.
std::vector<ProfilePoint> SphereProfile(float capScale, float gap) {
    std::vector<ProfilePoint> p;
    const int halfRings = 6;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i <= halfRings; ++i) {
            float phi = (half == 0 ? -kPi / 2 : 0) + (kPi / 2) * i / halfRings;
            float y = 0.5f * std::sin(phi) * capScale + (half == 0 ? -gap : gap) * 0.5f;
            p.push_back({0.5f * std::cos(phi), y, std::cos(phi), std::sin(phi)});
        }
    return p;
}
}  // namespace

std::vector<Vertex> BuildMesh(MeshKind kind) {
    std::vector<Vertex> out;
    switch (kind) {
        case MeshKind::Box: Box(out); break;
        case MeshKind::Cylinder:
            Revolve(out, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0},
                          {0.5f, 0.5f, 0, 1}, {0, 0.5f, 0, 1}});
            break;
        case MeshKind::Sphere: Revolve(out, SphereProfile(1, 0)); break;
        case MeshKind::Capsule: Revolve(out, SphereProfile(0.5f, 0.5f)); break;
        case MeshKind::Cone:
            Revolve(out, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 0.89f, 0.45f}, {0, 0.5f, 0.89f, 0.45f}});
            break;
        case MeshKind::Plane: {
            const float a[3] = {-0.5f, 0, -0.5f}, b[3] = {-0.5f, 0, 0.5f}, c[3] = {0.5f, 0, 0.5f}, d[3] = {0.5f, 0, -0.5f};
            const float n[3] = {0, 1, 0};
            Quad(out, a, b, c, d, n);
            break;
        }
        case MeshKind::Torus: {
            const float major = 0.45f, minor = 0.05f;
            std::vector<ProfilePoint> ring;
            for (int i = 0; i <= 8; ++i) {
                float t = 2 * kPi * i / 8;
                ring.push_back({major + minor * std::cos(t), minor * std::sin(t), std::cos(t), std::sin(t)});
            }
            Revolve(out, ring);
            break;
        }
        case MeshKind::Count: break;
    }
    return out;
}

}  // namespace desktop
