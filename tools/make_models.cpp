// Writes the game's own low-poly models as glTF 2.0 files, so no binary model is kept in the
// repository and an artist's file can replace any of them: `make_models OUT_DIR` writes
// OUT_DIR/<name>.gltf for every model, its buffer embedded. Each model is put together from the
// renderer's unit solids (boxes, cylinders, spheres, cones), one primitive per material, in the
// engine's units and facing (+z forward); the files are right-handed as glTF is (x mirrored).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/desktop/mat4.h"
#include "app/desktop/meshes.h"

namespace {

using desktop::MeshKind;
using engine::Quaternion;
using engine::Vector3;
using Json = nlohmann::json;

struct Material {
    std::string name;
    float r, g, b;
};

// A model as it is built: triangles per material.
class Builder {
public:
    // A unit solid of `kind`, scaled to `size`, turned by Euler degrees, centred at `at`.
    Builder& Add(MeshKind kind, const Material& material, Vector3 at, Vector3 size, Vector3 turn = {}) {
        desktop::IndexedMesh unit = desktop::BuildIndexedMesh(kind);
        desktop::Mat4 m = desktop::Mat4::TRS(at, Quaternion::Euler(turn), size);
        Part& part = parts_[material.name];
        part.material = material;
        uint16_t base = uint16_t(part.vertices.size());
        for (const desktop::Vertex& v : unit.vertices) {
            // Normals go through the inverse transpose, R S^-1: that is M = R S applied to S^-2 n.
            Vector3 p = Transform(m, {v.px, v.py, v.pz}, 1);
            Vector3 n = Transform(m, {v.nx / (size.x * size.x), v.ny / (size.y * size.y), v.nz / (size.z * size.z)}, 0).normalized();
            part.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        }
        for (uint16_t i : unit.indices) part.indices.push_back(uint16_t(base + i));
        return *this;
    }
    // A part and its mirror image across the model's middle (x to -x), as the two sides of most
    // of our solids are.
    Builder& Pair(MeshKind kind, const Material& material, Vector3 at, Vector3 size, Vector3 turn = {}) {
        return Add(kind, material, at, size, turn).Add(kind, material, {-at.x, at.y, at.z}, size, {turn.x, -turn.y, -turn.z});
    }
    // Four parts at the corners of an upright rectangle, at (-x, -z), (x, -z), (-x, z) and (x, z):
    // legs and posts.
    Builder& Corners(MeshKind kind, const Material& material, float x, float y, float z, Vector3 size) {
        return Pair(kind, material, {-x, y, -z}, size).Pair(kind, material, {-x, y, z}, size);
    }

    Json ToGltf() const;

private:
    struct Part {
        Material material;
        std::vector<desktop::Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    static Vector3 Transform(const desktop::Mat4& m, Vector3 p, float w) {
        return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3) * w,
                m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3) * w,
                m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3) * w};
    }
    std::map<std::string, Part> parts_;
};

std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                     (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

template <class T> void Append(std::vector<unsigned char>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

Json Builder::ToGltf() const {
    std::vector<unsigned char> buffer;
    Json views = Json::array(), accessors = Json::array(), materials = Json::array(), primitives = Json::array();
    auto view = [&](size_t offset, size_t length, int target) {
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
        return int(views.size() - 1);
    };
    for (const auto& [name, part] : parts_) {
        // glTF's x runs the other way: mirror the engine's left-handed solids (the mirror also
        // turns their clockwise front faces counter-clockwise, as glTF has them).
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        size_t positionsAt = buffer.size();
        for (const desktop::Vertex& v : part.vertices) {
            Vector3 p{-v.px, v.py, v.pz};
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
            Append(buffer, p.x), Append(buffer, p.y), Append(buffer, p.z);
        }
        size_t normalsAt = buffer.size();
        for (const desktop::Vertex& v : part.vertices) Append(buffer, -v.nx), Append(buffer, v.ny), Append(buffer, v.nz);
        size_t indicesAt = buffer.size();
        for (uint16_t i : part.indices) Append(buffer, i);
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        size_t count = part.vertices.size();
        accessors.push_back({{"bufferView", view(positionsAt, count * 12, 34962)}, {"componentType", 5126}, {"count", count},
                             {"type", "VEC3"}, {"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
        accessors.push_back({{"bufferView", view(normalsAt, count * 12, 34962)}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}});
        accessors.push_back({{"bufferView", view(indicesAt, part.indices.size() * 2, 34963)}, {"componentType", 5123},
                             {"count", part.indices.size()}, {"type", "SCALAR"}});
        const Material& m = part.material;
        materials.push_back({{"name", m.name}, {"pbrMetallicRoughness", {{"baseColorFactor", {m.r, m.g, m.b, 1.0}}, {"metallicFactor", 0.0}}}});
        int first = int(accessors.size() - 3);
        primitives.push_back({{"attributes", {{"POSITION", first}, {"NORMAL", first + 1}}}, {"indices", first + 2},
                              {"material", int(materials.size() - 1)}});
    }
    return {{"asset", {{"version", "2.0"}, {"generator", "Farmstead make_models"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes", {{{"mesh", 0}}}},
            {"meshes", {{{"primitives", primitives}}}},
            {"materials", materials},
            {"buffers", {{{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}}},
            {"bufferViews", views},
            {"accessors", accessors}};
}

// The palette the farms share.
const Material kCoat{"Coat", 0.98f, 0.98f, 0.98f};  // tinted by the object's first shape
const Material kDark{"Dark", 0.24f, 0.15f, 0.13f};
const Material kBlack{"Black", 0.12f, 0.12f, 0.12f};
const Material kPink{"Pink", 0.96f, 0.68f, 0.72f};
const Material kHorn{"Horn", 0.93f, 0.87f, 0.72f};
const Material kBeak{"Beak", 1.0f, 0.6f, 0.0f};
const Material kComb{"Comb", 0.9f, 0.22f, 0.21f};
const Material kWing{"Wing", 0.88f, 0.88f, 0.86f};
const Material kRoof{"Roof", 0.45f, 0.16f, 0.13f};
const Material kTrim{"Trim", 0.98f, 0.96f, 0.92f};
const Material kHay{"Hay", 0.91f, 0.77f, 0.28f};

// A cow's body, head and markings, on the object the cow's shapes stood on (her legs stay shapes).
Builder CowBody() {
    Builder b;
    b.Add(MeshKind::Box, kCoat, {0, 0.95f, 0}, {0.9f, 0.8f, 1.7f})
        .Add(MeshKind::Box, kBlack, {0.2f, 1.2f, 0.3f}, {0.54f, 0.36f, 0.5f})
        .Add(MeshKind::Box, kBlack, {-0.25f, 0.9f, -0.35f}, {0.42f, 0.4f, 0.36f})
        .Add(MeshKind::Box, kCoat, {0, 1.2f, -0.95f}, {0.52f, 0.5f, 0.5f})
        .Add(MeshKind::Box, kPink, {0, 1.05f, -1.22f}, {0.44f, 0.24f, 0.1f})
        .Pair(MeshKind::Box, kBlack, {-0.14f, 1.32f, -1.2f}, {0.07f, 0.07f, 0.04f})
        .Pair(MeshKind::Box, kDark, {-0.34f, 1.36f, -0.9f}, {0.18f, 0.08f, 0.14f})
        .Pair(MeshKind::Cone, kHorn, {-0.17f, 1.55f, -0.95f}, {0.08f, 0.2f, 0.08f})
        .Add(MeshKind::Sphere, kPink, {0, 0.55f, 0.35f}, {0.32f, 0.18f, 0.32f})
        .Add(MeshKind::Cylinder, kCoat, {0, 1.05f, 0.95f}, {0.06f, 0.5f, 0.06f}, {35, 0, 0});
    return b;
}

// A hen's body with head, beak, comb, wings and tail (her own origin on the ground).
Builder HenBody() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0.5f, 0}, {0.7f, 0.6f, 0.8f})
        .Add(MeshKind::Sphere, kCoat, {0, 0.92f, -0.33f}, {0.36f, 0.38f, 0.36f})
        .Add(MeshKind::Cone, kBeak, {0, 0.9f, -0.56f}, {0.12f, 0.18f, 0.12f}, {-90, 0, 0})
        .Add(MeshKind::Box, kComb, {0, 1.14f, -0.33f}, {0.07f, 0.14f, 0.2f})
        .Add(MeshKind::Box, kComb, {0, 0.78f, -0.5f}, {0.06f, 0.1f, 0.05f})
        .Pair(MeshKind::Sphere, kBlack, {-0.13f, 0.97f, -0.47f}, {0.05f, 0.05f, 0.05f})
        .Pair(MeshKind::Sphere, kWing, {-0.33f, 0.52f, 0.05f}, {0.12f, 0.34f, 0.5f})
        .Add(MeshKind::Box, kCoat, {0, 0.78f, 0.4f}, {0.2f, 0.34f, 0.12f}, {-20, 0, 0})
        .Pair(MeshKind::Cylinder, kBeak, {-0.12f, 0.12f, 0}, {0.05f, 0.24f, 0.05f});
    return b;
}

// The farm's barn: walls in the barn shape's colour (the coat), a pitched roof, the big door with
// its cross, a hay loft.
Builder Barn() {
    Builder b;
    const float w = 6, h = 4, d = 5;
    b.Add(MeshKind::Box, kCoat, {0, h / 2, 0}, {w, h, d})
        .Pair(MeshKind::Box, kRoof, {-w / 4 - 0.05f, h + 0.9f, 0}, {w / 2 * 1.22f, 0.2f, d + 0.4f}, {0, 0, 33})
        .Add(MeshKind::Box, kCoat, {0, h + 0.7f, 0}, {w * 0.7f, 1.4f, d - 0.05f})
        .Add(MeshKind::Box, kTrim, {0, 1.2f, -d / 2 - 0.03f}, {2.2f, 2.4f, 0.06f})
        .Add(MeshKind::Box, kCoat, {0, 1.2f, -d / 2 - 0.06f}, {1.9f, 2.1f, 0.04f})
        .Pair(MeshKind::Box, kTrim, {0, 1.2f, -d / 2 - 0.09f}, {0.18f, 2.9f, 0.04f}, {0, 0, 41})
        .Add(MeshKind::Box, kTrim, {0, 3.3f, -d / 2 - 0.03f}, {1.1f, 0.9f, 0.06f})
        .Add(MeshKind::Box, kHay, {0, 3.25f, -d / 2 - 0.05f}, {0.85f, 0.65f, 0.06f})
        .Pair(MeshKind::Box, kTrim, {-w / 2 - 0.02f, h / 2, 0}, {0.08f, h, 0.16f});
    return b;
}

const Material kTrousers{"Trousers", 0.2f, 0.24f, 0.32f};
const Material kShoe{"Shoe", 0.28f, 0.18f, 0.12f};
const Material kBelt{"Belt", 0.36f, 0.22f, 0.12f};
const Material kCollar{"Collar", 0.98f, 0.96f, 0.92f};
const Material kHair{"Hair", 0.35f, 0.22f, 0.12f};
const Material kCheek{"Cheek", 0.95f, 0.55f, 0.5f};
const Material kBand{"Band", 0.78f, 0.2f, 0.18f};

// A person's body below the head (the farmer, workers, customers): the shirt or overalls in the
// body shape's colour, trousers, shoes, a belt and a collar, standing on the object's origin.
Builder PersonBody() {
    Builder b;
    b.Add(MeshKind::Capsule, kCoat, {0, 0.95f, 0}, {0.68f, 0.85f, 0.46f})
        .Add(MeshKind::Box, kCollar, {0, 1.33f, 0}, {0.34f, 0.06f, 0.3f})
        .Add(MeshKind::Box, kBelt, {0, 0.66f, 0}, {0.62f, 0.08f, 0.42f})
        .Pair(MeshKind::Box, kTrousers, {-0.15f, 0.36f, 0}, {0.24f, 0.56f, 0.3f})
        .Pair(MeshKind::Box, kShoe, {-0.15f, 0.05f, 0.05f}, {0.26f, 0.1f, 0.38f});
    return b;
}

// A person's head in the head shape's skin colour, with eyes, nose, cheeks and hair, centred on the
// object's origin and looking along +z.
Builder PersonHead() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0, 0}, {0.44f, 0.44f, 0.44f})
        .Add(MeshKind::Sphere, kHair, {0, 0.07f, -0.04f}, {0.46f, 0.36f, 0.44f})
        .Pair(MeshKind::Sphere, kBlack, {-0.08f, 0.03f, 0.2f}, {0.05f, 0.07f, 0.03f})
        .Add(MeshKind::Sphere, kCoat, {0, -0.03f, 0.22f}, {0.08f, 0.08f, 0.06f})
        .Pair(MeshKind::Sphere, kCheek, {-0.13f, -0.06f, 0.17f}, {0.07f, 0.05f, 0.03f});
    return b;
}

// The farmer's straw hat in the hat shape's colour: a wide brim, a crown and a red band.
Builder StrawHat() {
    Builder b;
    b.Add(MeshKind::Cylinder, kCoat, {0, 0, 0}, {0.66f, 0.04f, 0.66f})
        .Add(MeshKind::Cylinder, kCoat, {0, 0.1f, 0}, {0.34f, 0.18f, 0.34f})
        .Add(MeshKind::Cylinder, kBand, {0, 0.05f, 0}, {0.35f, 0.06f, 0.35f});
    return b;
}

const Material kShirt{"Shirt", 0.93f, 0.9f, 0.82f};
const Material kBoot{"Boot", 0.2f, 0.14f, 0.1f};
const Material kButton{"Button", 0.95f, 0.8f, 0.25f};

// A farmhand's body (the workers): a pale shirt under dungarees in the body shape's colour, a bib
// with two straps and brass buttons, rolled sleeves and work boots, so a worker never reads as the
// farmer (shirt and trousers) at a glance.
Builder FarmhandBody() {
    Builder b;
    b.Add(MeshKind::Capsule, kShirt, {0, 1.0f, 0}, {0.64f, 0.7f, 0.44f})
        .Add(MeshKind::Box, kCoat, {0, 0.62f, 0}, {0.66f, 0.34f, 0.46f})
        .Add(MeshKind::Box, kCoat, {0, 0.98f, 0.2f}, {0.38f, 0.42f, 0.06f})
        .Pair(MeshKind::Box, kCoat, {-0.14f, 1.2f, 0}, {0.07f, 0.06f, 0.46f})
        .Pair(MeshKind::Sphere, kButton, {-0.14f, 1.14f, 0.23f}, {0.05f, 0.05f, 0.03f})
        .Pair(MeshKind::Box, kCoat, {-0.15f, 0.3f, 0}, {0.25f, 0.5f, 0.32f})
        .Pair(MeshKind::Box, kBoot, {-0.15f, 0.07f, 0.05f}, {0.28f, 0.14f, 0.4f});
    return b;
}

// A worker's cap in the cap shape's colour: a round crown and a visor over the eyes (+z).
Builder FarmhandCap() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0, 0}, {0.47f, 0.26f, 0.47f})
        .Add(MeshKind::Box, kCoat, {0, -0.07f, 0.26f}, {0.36f, 0.03f, 0.2f})
        .Add(MeshKind::Sphere, kButton, {0, 0.13f, 0}, {0.06f, 0.04f, 0.06f});
    return b;
}

const Material kWood{"Wood", 0.55f, 0.35f, 0.2f};
const Material kPlank{"Plank", 0.8f, 0.6f, 0.4f};
const Material kStraw{"Straw", 0.82f, 0.68f, 0.36f};

// A rack of shelves `width` wide, 1 high and 0.8 deep (the rack shape's box): a wooden frame in the
// shape's colour, a back board and two shelf boards under the slots.
Builder Rack(float width) {
    Builder b;
    const float d = 0.8f, h = 1.0f;
    b.Corners(MeshKind::Box, kCoat, width / 2 - 0.05f, h / 2, d / 2 - 0.05f, {0.1f, h, 0.1f})
        .Add(MeshKind::Box, kCoat, {0, h / 2, d / 2 - 0.04f}, {width, h, 0.06f})
        .Add(MeshKind::Box, kPlank, {0, 0.12f, 0}, {width - 0.06f, 0.08f, d - 0.06f})
        .Add(MeshKind::Box, kPlank, {0, h - 0.04f, 0}, {width, 0.08f, d})
        .Add(MeshKind::Box, kPlank, {0, 0.55f, 0.1f}, {width - 0.1f, 0.06f, d - 0.25f});
    return b;
}

// A dining table `width` wide and 1.2 deep, its top 0.8 up: a top in the shape's colour with a
// darker rim and four legs.
Builder Table(float width) {
    Builder b;
    const float d = 1.2f;
    b.Add(MeshKind::Box, kCoat, {0, 0.77f, 0}, {width, 0.06f, d})
        .Add(MeshKind::Box, kWood, {0, 0.72f, 0}, {width - 0.1f, 0.06f, d - 0.1f})
        .Corners(MeshKind::Box, kWood, width / 2 - 0.15f, 0.35f, d / 2 - 0.15f, {0.12f, 0.7f, 0.12f});
    return b;
}

// A chair whose sitter faces +z: the seat in the shape's colour, four legs and a back behind.
Builder Chair() {
    Builder b;
    b.Add(MeshKind::Box, kCoat, {0, 0.42f, 0}, {0.5f, 0.07f, 0.5f})
        .Add(MeshKind::Box, kCoat, {0, 0.75f, -0.22f}, {0.5f, 0.6f, 0.06f})
        .Corners(MeshKind::Box, kWood, 0.2f, 0.2f, 0.2f, {0.07f, 0.4f, 0.07f});
    return b;
}

// One side of a pen's fence, `length` long along x (or z when `alongZ`), 0.9 high: posts and
// two rails in the fence shape's colour.
Builder FenceSide(float length, bool alongZ) {
    Builder b;
    auto at = [alongZ](float along, float y) { return alongZ ? Vector3{0, y, along} : Vector3{along, y, 0}; };
    auto rail = [alongZ, length](float height) { return alongZ ? Vector3{0.06f, height, length} : Vector3{length, height, 0.06f}; };
    int posts = int(length / 1.2f) + 1;
    for (int i = 0; i < posts; ++i)
        b.Add(MeshKind::Box, kCoat, at(-length / 2 + length * float(i) / float(posts - 1), 0.45f), {0.14f, 0.9f, 0.14f});
    b.Add(MeshKind::Box, kCoat, at(0, 0.72f), rail(0.12f)).Add(MeshKind::Box, kCoat, at(0, 0.35f), rail(0.12f));
    return b;
}

// A round bale of hay standing on end, 0.9 across and 0.6 high, with its rolled rings.
Builder HayRoll() {
    Builder b;
    b.Add(MeshKind::Cylinder, kCoat, {0, 0.3f, 0}, {0.9f, 0.6f, 0.9f})
        .Add(MeshKind::Cylinder, kStraw, {0, 0.601f, 0}, {0.6f, 0.01f, 0.6f})
        .Add(MeshKind::Cylinder, kStraw, {0, 0.602f, 0}, {0.3f, 0.01f, 0.3f})
        .Add(MeshKind::Torus, kStraw, {0, 0.3f, 0}, {0.93f, 0.08f, 0.93f});
    return b;
}

// A door of the farm gate, 1.85 wide and 1.4 high, hung at its hinge (the origin) and reaching
// along +x (`side` 1) or -x (-1): a frame, a middle rail and a diagonal brace in the door shape's
// colour, with dark hinges and a latch.
Builder GateDoor(float side) {
    Builder b;
    const float w = 1.85f, h = 1.4f, cx = side * 0.93f, cy = 0.9f;
    b.Add(MeshKind::Box, kCoat, {cx, cy + h / 2 - 0.07f, 0}, {w, 0.14f, 0.12f})
        .Add(MeshKind::Box, kCoat, {cx, cy - h / 2 + 0.07f, 0}, {w, 0.14f, 0.12f})
        .Add(MeshKind::Box, kCoat, {cx, cy, 0}, {w, 0.12f, 0.1f})
        .Add(MeshKind::Box, kCoat, {side * 0.07f, cy, 0}, {0.14f, h, 0.12f})
        .Add(MeshKind::Box, kCoat, {side * (w - 0.07f), cy, 0}, {0.14f, h, 0.12f})
        .Add(MeshKind::Box, kCoat, {cx, cy, 0.01f}, {2.1f, 0.12f, 0.08f}, {0, 0, side * 36})
        .Add(MeshKind::Box, kBlack, {side * 0.1f, cy + 0.45f, 0.07f}, {0.24f, 0.06f, 0.03f})
        .Add(MeshKind::Box, kBlack, {side * 0.1f, cy - 0.45f, 0.07f}, {0.24f, 0.06f, 0.03f})
        .Add(MeshKind::Box, kBlack, {side * (w - 0.12f), cy, 0.07f}, {0.08f, 0.18f, 0.04f});
    return b;
}

// A gate post 0.4 square and 2.6 high in the post shape's colour, with a pointed cap.
Builder GatePost() {
    Builder b;
    b.Add(MeshKind::Box, kCoat, {0, 1.3f, 0}, {0.4f, 2.6f, 0.4f}).Add(MeshKind::Cone, kWood, {0, 2.78f, 0}, {0.46f, 0.36f, 0.46f});
    return b;
}

const Material kGlass{"Glass", 0.73f, 0.87f, 0.98f};
const Material kTyre{"Tyre", 0.16f, 0.16f, 0.16f};
const Material kSteel{"Steel", 0.55f, 0.57f, 0.6f};
const Material kLamp{"Lamp", 1.0f, 0.95f, 0.62f};

// A delivery truck facing +z on the object's origin: the cab in the coat's colour in front, a
// wooden bed with low boards behind it, four wheels on a dark chassis.
Builder Truck() {
    Builder b;
    b.Add(MeshKind::Box, kCoat, {0, 1.15f, 1.9f}, {2.2f, 1.7f, 1.3f})
        .Add(MeshKind::Box, kCoat, {0, 0.8f, 2.75f}, {2.1f, 0.7f, 0.5f})
        .Add(MeshKind::Box, kGlass, {0, 1.55f, 2.56f}, {1.9f, 0.6f, 0.05f})
        .Pair(MeshKind::Box, kGlass, {-1.11f, 1.5f, 1.95f}, {0.04f, 0.55f, 0.9f})
        .Pair(MeshKind::Box, kLamp, {-0.7f, 0.9f, 3.01f}, {0.35f, 0.2f, 0.04f})
        .Add(MeshKind::Box, kSteel, {0, 0.45f, 3.02f}, {2.2f, 0.2f, 0.1f})
        .Add(MeshKind::Box, kBlack, {0, 0.45f, 0.2f}, {2.0f, 0.3f, 5.0f})
        .Add(MeshKind::Box, kWood, {0, 0.75f, -0.7f}, {2.2f, 0.25f, 3.4f})
        .Pair(MeshKind::Box, kPlank, {-1.05f, 1.05f, -0.7f}, {0.1f, 0.45f, 3.4f})
        .Add(MeshKind::Box, kPlank, {0, 1.05f, -2.35f}, {2.2f, 0.45f, 0.1f});
    for (float z : {1.7f, -1.5f})
        b.Pair(MeshKind::Cylinder, kTyre, {-1.15f, 0.4f, z}, {0.8f, 0.3f, 0.8f}, {0, 0, 90})
            .Pair(MeshKind::Cylinder, kSteel, {-1.15f * 1.02f, 0.4f, z}, {0.35f, 0.3f, 0.35f}, {0, 0, 90});
    return b;
}

const Material kFin{"Fin", 0.91f, 0.4f, 0.16f};

// A pond fish swimming towards -z with its back just out of the water: a body in the coat's
// colour (orange, or gold for golden fish), a forked tail, a back fin and two eyes.
Builder Fish() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0.1f, 0}, {0.24f, 0.24f, 0.62f})
        .Add(MeshKind::Box, kFin, {0, 0.17f, 0.42f}, {0.04f, 0.14f, 0.16f}, {35, 0, 0})
        .Add(MeshKind::Box, kFin, {0, 0.03f, 0.42f}, {0.04f, 0.14f, 0.16f}, {-35, 0, 0})
        .Add(MeshKind::Box, kFin, {0, 0.23f, 0.02f}, {0.03f, 0.1f, 0.24f}, {-15, 0, 0})
        .Pair(MeshKind::Sphere, kBlack, {-0.09f, 0.14f, -0.2f}, {0.05f, 0.05f, 0.05f});
    return b;
}

const Material kFurrow{"Furrow", 0.42f, 0.3f, 0.17f};

// A pen's trough, 1.6 long, 0.7 wide and 0.35 high on the object's origin: plank walls in the
// trough shape's colour round a dark inside, two iron bands and the skids it stands on. The
// food it holds shows as a heap just over its rim.
Builder Trough() {
    Builder b;
    const float w = 1.6f, d = 0.7f, h = 0.35f;
    b.Add(MeshKind::Box, kDark, {0, 0.12f, 0}, {w - 0.1f, 0.04f, d - 0.1f});
    for (float z : {-d / 2 + 0.03f, d / 2 - 0.03f}) b.Add(MeshKind::Box, kCoat, {0, h / 2 + 0.03f, z}, {w, h - 0.06f, 0.06f});
    b.Pair(MeshKind::Box, kCoat, {w / 2 - 0.03f, h / 2 + 0.03f, 0}, {0.06f, h - 0.06f, d});
    b.Pair(MeshKind::Box, kSteel, {w / 2 - 0.35f, h / 2 + 0.03f, 0}, {0.05f, h - 0.05f, d + 0.02f});
    b.Pair(MeshKind::Box, kWood, {w / 2 - 0.2f, 0.03f, 0}, {0.14f, 0.06f, d + 0.08f});
    return b;
}

// A factory building 2.4 wide, 2.2 high and 1.8 deep on the object's origin: walls in the body
// shape's colour on a steel plinth, a trim round the roof and the dark mouth over the conveyor at
// the front (-z); each factory's machine adds what tells it apart.
Builder FactoryBuilding() {
    Builder b;
    b.Add(MeshKind::Box, kSteel, {0, 0.06f, 0}, {2.5f, 0.12f, 1.9f})
        .Add(MeshKind::Box, kCoat, {0, 1.1f, 0}, {2.4f, 2.0f, 1.8f})
        .Add(MeshKind::Box, kTrim, {0, 2.15f, 0}, {2.5f, 0.1f, 1.9f})
        .Add(MeshKind::Box, kBlack, {0, 0.5f, -0.91f}, {1.0f, 0.6f, 0.04f})
        .Add(MeshKind::Box, kSteel, {0, 0.84f, -0.93f}, {1.16f, 0.08f, 0.06f});
    return b;
}

// The ice-cream machine: a factory building with a window and a lamp beside the mouth, the milk
// hopper on its right, a chimney, and a big cone on its roof.
Builder IceCreamMachine() {
    Builder b = FactoryBuilding();
    b.Add(MeshKind::Box, kGlass, {-0.6f, 1.5f, -0.92f}, {0.6f, 0.45f, 0.03f})
        .Add(MeshKind::Sphere, kLamp, {0.6f, 1.5f, -0.92f}, {0.22f, 0.22f, 0.06f})
        .Add(MeshKind::Box, kSteel, {1.3f, 1.0f, 0}, {0.2f, 0.5f, 0.7f})
        .Add(MeshKind::Cylinder, kSteel, {0.7f, 2.5f, 0.45f}, {0.34f, 0.7f, 0.34f})
        .Add(MeshKind::Cone, kHay, {-0.85f, 2.55f, 0.3f}, {0.55f, 0.7f, 0.55f}, {180, 0, 0})
        .Add(MeshKind::Sphere, kPink, {-0.85f, 2.98f, 0.3f}, {0.6f, 0.52f, 0.6f})
        .Add(MeshKind::Sphere, kComb, {-0.85f, 3.27f, 0.3f}, {0.14f, 0.14f, 0.14f});
    return b;
}

// The machine's conveyor, 0.8 wide and 0.5 high, running 2.9 from z -0.8 to 2.1 of the object
// (the machine's mouth to the output table): a frame in the conveyor shape's colour on legs, steel
// side rails and end rollers, and a dark belt with slats.
Builder Conveyor() {
    Builder b;
    const float from = -0.8f, length = 2.9f, mid = from + length / 2;
    b.Add(MeshKind::Box, kCoat, {0, 0.33f, mid}, {0.7f, 0.14f, length - 0.1f})
        .Add(MeshKind::Box, kBlack, {0, 0.48f, mid}, {0.64f, 0.04f, length});
    b.Pair(MeshKind::Box, kSteel, {0.37f, 0.45f, mid}, {0.06f, 0.16f, length});
    for (float z : {from + 0.06f, from + length - 0.06f})
        b.Add(MeshKind::Cylinder, kSteel, {0, 0.44f, z}, {0.12f, 0.7f, 0.12f}, {0, 0, 90});
    for (float z = from + 0.2f; z < from + length - 0.1f; z += 0.36f)
        b.Add(MeshKind::Box, kSteel, {0, 0.505f, z}, {0.62f, 0.012f, 0.04f});
    for (float z : {from + 0.2f, mid, from + length - 0.2f}) b.Pair(MeshKind::Box, kCoat, {0.3f, 0.14f, z}, {0.08f, 0.28f, 0.08f});
    return b;
}

// A field's bed `width` by `depth` on the object's origin: soil in the soil shape's colour,
// darker furrows along its length, and a low board round it.
Builder FieldBed(float width, float depth) {
    Builder b;
    b.Add(MeshKind::Box, kCoat, {0, 0, 0}, {width, 0.02f, depth});
    for (float x = -width / 2 + 0.5f; x < width / 2 - 0.2f; x += 1.0f)
        b.Add(MeshKind::Box, kFurrow, {x, 0.02f, 0}, {0.3f, 0.04f, depth - 0.3f});
    for (float z : {-depth / 2 - 0.05f, depth / 2 + 0.05f}) b.Add(MeshKind::Box, kWood, {0, 0.06f, z}, {width + 0.2f, 0.12f, 0.1f});
    b.Pair(MeshKind::Box, kWood, {width / 2 + 0.05f, 0.06f, 0}, {0.1f, 0.12f, depth});
    return b;
}

// A pay-in zone's dashed outline round its 2.6 pad, in the outline shape's colour: five dashes a
// side and a square at each corner.
Builder ZoneOutline() {
    Builder b;
    const float half = 1.3f;
    for (float along : {-1.04f, -0.52f, 0.0f, 0.52f, 1.04f}) {
        b.Pair(MeshKind::Box, kCoat, {half, 0, along}, {0.08f, 0.03f, 0.34f});
        b.Add(MeshKind::Box, kCoat, {along, 0, half}, {0.34f, 0.03f, 0.08f}).Add(MeshKind::Box, kCoat, {along, 0, -half}, {0.34f, 0.03f, 0.08f});
    }
    for (float z : {-half, half}) b.Pair(MeshKind::Box, kCoat, {half, 0, z}, {0.12f, 0.03f, 0.12f});
    return b;
}

// The recycle bin, 1.2 across and 1.3 high on the object's origin: a drum in the bin shape's
// colour with two steel hoops, a rim round its dark mouth, and the recycling mark, three white
// arrows chasing round a triangle, on its front (-z, towards the camera).
Builder RecycleBin() {
    Builder b;
    b.Add(MeshKind::Cylinder, kCoat, {0, 0.62f, 0}, {1.2f, 1.24f, 1.2f})
        .Add(MeshKind::Cylinder, kTrim, {0, 1.27f, 0}, {1.28f, 0.06f, 1.28f})
        .Add(MeshKind::Cylinder, kBlack, {0, 1.301f, 0}, {1.04f, 0.01f, 1.04f});
    for (float y : {0.3f, 0.95f}) b.Add(MeshKind::Cylinder, kSteel, {0, y, 0}, {1.22f, 0.05f, 1.22f});
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 2.0944f, x = 0.17f * std::sin(a), y = 0.62f + 0.17f * std::cos(a);
        b.Add(MeshKind::Box, kTrim, {x, y, -0.61f}, {0.26f, 0.06f, 0.02f}, {0, 0, float(i) * 120 + 90})
            .Add(MeshKind::Cone, kTrim, {x * 1.7f, 0.62f + (y - 0.62f) * 1.7f, -0.61f}, {0.1f, 0.1f, 0.02f}, {0, 0, float(i) * 120 - 30});
    }
    return b;
}

const Material kMilkBlue{"MilkBlue", 0.27f, 0.53f, 0.85f};
const Material kCream{"Cream", 0.96f, 0.87f, 0.7f};

// The milk bar's counter, 3 long, 1.1 high and 0.9 deep on the object's origin, served from +z and
// bought from -z: a body in the counter shape's colour faced with upright planks towards the
// customers, a dark kick plate, a cream top and a blue and white striped band under its front edge.
Builder MilkBarCounter() {
    Builder b;
    const float w = 3, h = 1.1f, d = 0.9f;
    b.Add(MeshKind::Box, kCoat, {0, h / 2, 0}, {w, h, d})
        .Add(MeshKind::Box, kCream, {0, h + 0.06f, 0}, {w + 0.2f, 0.12f, d + 0.2f})
        .Add(MeshKind::Box, kDark, {0, 0.06f, -d / 2 - 0.01f}, {w, 0.12f, 0.04f});
    const int planks = 10, stripes = 12;
    for (int i = 0; i < planks; ++i)
        b.Add(MeshKind::Box, kPlank, {-w / 2 + w * (float(i) + 0.5f) / planks, 0.5f, -d / 2 - 0.015f}, {w / planks - 0.04f, 0.72f, 0.03f});
    for (int i = 0; i < stripes; ++i)
        b.Add(MeshKind::Box, i % 2 == 0 ? kMilkBlue : kTrim, {-w / 2 + w * (float(i) + 0.5f) / stripes, h - 0.06f, -d / 2 - 0.03f},
              {w / stripes, 0.14f, 0.04f});
    return b;
}

// Farm 2's animals and factories.
const Material kFleeceCurl{"FleeceCurl", 0.9f, 0.88f, 0.84f};
const Material kHiveWood{"HiveWood", 0.55f, 0.4f, 0.27f};
const Material kHoneycomb{"Honeycomb", 0.95f, 0.72f, 0.18f};

// A sheep's fleece and face, on the object her shapes stood on (her legs and shears stay shapes):
// the fleece in the body shape's colour, curls over the back and a dark face with ears.
Builder SheepBody() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0.95f, 0}, {1.1f, 0.85f, 1.5f})
        .Add(MeshKind::Sphere, kFleeceCurl, {-0.25f, 1.3f, 0.3f}, {0.4f, 0.3f, 0.4f})
        .Add(MeshKind::Sphere, kFleeceCurl, {0.25f, 1.3f, -0.1f}, {0.4f, 0.3f, 0.4f})
        .Add(MeshKind::Sphere, kFleeceCurl, {0, 1.32f, 0.55f}, {0.38f, 0.28f, 0.38f})
        .Add(MeshKind::Sphere, kBlack, {0, 1.15f, -0.85f}, {0.45f, 0.45f, 0.55f})
        .Add(MeshKind::Sphere, kCoat, {0, 1.42f, -0.78f}, {0.34f, 0.2f, 0.3f})
        .Pair(MeshKind::Box, kBlack, {-0.3f, 1.3f, -0.8f}, {0.22f, 0.08f, 0.12f}, {0, 0, -20})
        .Pair(MeshKind::Sphere, kTrim, {-0.12f, 1.22f, -1.08f}, {0.07f, 0.07f, 0.04f});
    return b;
}

// A straw skep on a wooden stand: a dome of coiled rings in the hive shape's colour with darker
// straw bands between them, the bees' door low at the front (-z, towards the camera).
Builder Beehive() {
    Builder b;
    b.Add(MeshKind::Box, kHiveWood, {0, 0.3f, 0}, {1.1f, 0.1f, 1.1f})
        .Corners(MeshKind::Box, kHiveWood, 0.45f, 0.13f, 0.45f, {0.1f, 0.26f, 0.1f});
    const float radii[] = {0.52f, 0.5f, 0.46f, 0.4f, 0.31f, 0.19f};
    float y = 0.35f;
    for (float r : radii) {
        b.Add(MeshKind::Cylinder, kCoat, {0, y + 0.09f, 0}, {2 * r, 0.18f, 2 * r})
            .Add(MeshKind::Torus, kStraw, {0, y + 0.18f, 0}, {2 * r + 0.04f, 0.05f, 2 * r + 0.04f});
        y += 0.18f;
    }
    b.Add(MeshKind::Sphere, kCoat, {0, y, 0}, {0.3f, 0.16f, 0.3f})
        .Add(MeshKind::Sphere, kBlack, {0, 0.47f, -0.5f}, {0.28f, 0.2f, 0.08f})
        .Add(MeshKind::Box, kHoneycomb, {0, 0.37f, -0.6f}, {0.4f, 0.03f, 0.16f});
    return b;
}

// A bee flying towards -z, 0.34 long: a striped body in the bee shape's colour, a black head,
// two pale wings held up and a sting.
Builder Bee() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0, 0}, {0.22f, 0.2f, 0.3f})
        .Add(MeshKind::Cylinder, kBlack, {0, 0, -0.03f}, {0.215f, 0.05f, 0.195f}, {90, 0, 0})
        .Add(MeshKind::Cylinder, kBlack, {0, 0, 0.07f}, {0.19f, 0.05f, 0.17f}, {90, 0, 0})
        .Add(MeshKind::Sphere, kBlack, {0, 0.02f, -0.17f}, {0.14f, 0.14f, 0.12f})
        .Add(MeshKind::Cone, kBlack, {0, 0, 0.17f}, {0.05f, 0.08f, 0.05f}, {90, 0, 0})
        .Pair(MeshKind::Sphere, kWing, {-0.12f, 0.12f, 0}, {0.2f, 0.03f, 0.14f}, {0, 0, 25});
    return b;
}

const Material kThread{"Thread", 0.93f, 0.36f, 0.3f};
const Material kTartan{"Tartan", 0.72f, 0.13f, 0.16f};
const Material kStem{"Stem", 0.3f, 0.62f, 0.25f};
const Material kRose{"Rose", 0.9f, 0.2f, 0.35f};

// The loom, the cloth factory's machine: a factory building with a wooden loom frame strung with
// coloured warp threads on its front, the wool hopper on its right (where the wool goes in) and a
// bolt of tartan cloth lying on its roof.
Builder LoomMachine() {
    Builder b = FactoryBuilding();
    const float front = -0.93f;
    b.Pair(MeshKind::Box, kWood, {-0.95f, 1.45f, front}, {0.1f, 1.0f, 0.06f})
        .Add(MeshKind::Box, kWood, {0, 1.92f, front}, {2.0f, 0.1f, 0.06f})
        .Add(MeshKind::Box, kWood, {0, 1.0f, front}, {2.0f, 0.08f, 0.06f});
    for (int i = 0; i < 11; ++i)
        b.Add(MeshKind::Box, i % 2 == 0 ? kThread : kTrim, {-0.8f + 0.16f * float(i), 1.46f, front - 0.01f}, {0.04f, 0.84f, 0.02f});
    b.Add(MeshKind::Box, kSteel, {1.3f, 1.0f, 0}, {0.2f, 0.5f, 0.7f})
        .Add(MeshKind::Cylinder, kTartan, {0, 2.45f, 0.1f}, {0.5f, 1.9f, 0.5f}, {0, 0, 90});
    for (float x : {-0.6f, 0.0f, 0.6f}) b.Add(MeshKind::Cylinder, kTrim, {x, 2.45f, 0.1f}, {0.52f, 0.06f, 0.52f}, {0, 0, 90});
    b.Pair(MeshKind::Cylinder, kWood, {-1.0f, 2.45f, 0.1f}, {0.16f, 0.12f, 0.16f}, {0, 0, 90});
    return b;
}

// The bouquet factory's machine: a factory building with a striped awning over its front, a
// window box of flowers under the awning and a big bouquet in paper on its roof.
Builder BouquetMachine() {
    Builder b = FactoryBuilding();
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i)
        b.Add(MeshKind::Box, i % 2 == 0 ? kRose : kTrim, {-1.05f + 2.1f * (float(i) + 0.5f) / stripes, 1.8f, -1.05f},
              {2.1f / stripes, 0.05f, 0.36f}, {-25, 0, 0});
    b.Add(MeshKind::Box, kWood, {0, 1.12f, -1.0f}, {1.8f, 0.22f, 0.24f});
    const Material* blooms[] = {&kRose, &kButton, &kPink};
    for (int i = 0; i < 7; ++i) {
        float x = -0.75f + 0.25f * float(i);
        b.Add(MeshKind::Cylinder, kStem, {x, 1.32f, -1.0f}, {0.04f, 0.2f, 0.04f})
            .Add(MeshKind::Sphere, *blooms[i % 3], {x, 1.44f, -1.0f}, {0.16f, 0.14f, 0.16f});
    }
    b.Add(MeshKind::Cone, kPlank, {0, 2.6f, 0.2f}, {0.8f, 0.8f, 0.8f}, {180, 0, 0});
    const float bunch[][3] = {{-0.25f, 3.1f, 0.2f}, {0, 3.05f, 0}, {0, 3.08f, 0.42f}, {0.25f, 3.1f, 0.2f}, {0, 3.25f, 0.2f}};
    for (int i = 0; i < 5; ++i)
        b.Add(MeshKind::Sphere, *blooms[i % 3], {bunch[i][0], bunch[i][1], bunch[i][2]}, {0.32f, 0.28f, 0.32f});
    b.Pair(MeshKind::Sphere, kStem, {-0.3f, 2.95f, 0.2f}, {0.16f, 0.07f, 0.4f}, {0, 0, 30});
    return b;
}

const Material kSnout{"Snout", 0.88f, 0.45f, 0.55f};
// A pig for farm 1's sty: a round body in the pig shape's colour (the coat), its head with a
// snout, ears, eyes, four short legs and a little tail (its own origin on the ground, head to -z
// as the other animals).
Builder PigBody() {
    Builder b;
    b.Add(MeshKind::Sphere, kCoat, {0, 0.6f, 0}, {0.8f, 0.75f, 1.3f})
        .Add(MeshKind::Sphere, kCoat, {0, 0.75f, -0.68f}, {0.55f, 0.55f, 0.5f})
        .Add(MeshKind::Cylinder, kSnout, {0, 0.7f, -0.95f}, {0.26f, 0.12f, 0.26f}, {90, 0, 0})
        .Pair(MeshKind::Box, kBlack, {-0.05f, 0.71f, -1.015f}, {0.04f, 0.06f, 0.02f})
        .Pair(MeshKind::Sphere, kBlack, {-0.13f, 0.86f, -0.88f}, {0.06f, 0.06f, 0.06f})
        .Pair(MeshKind::Cone, kCoat, {-0.17f, 1.04f, -0.62f}, {0.14f, 0.2f, 0.1f}, {-15, 0, 0})
        .Corners(MeshKind::Cylinder, kCoat, 0.22f, 0.14f, 0.4f, {0.15f, 0.28f, 0.15f})
        .Add(MeshKind::Cylinder, kSnout, {0, 0.78f, 0.66f}, {0.05f, 0.2f, 0.05f}, {40, 0, 0});
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_models OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, Builder> models[] = {{"CowBody", CowBody()},       {"HenBody", HenBody()},
                                                      {"Barn", Barn()},             {"PersonBody", PersonBody()},
                                                      {"PersonHead", PersonHead()}, {"StrawHat", StrawHat()},
                                                      {"RackSmall", Rack(1.6f)},    {"RackMedium", Rack(2.2f)},
                                                      {"RackLarge", Rack(2.8f)},    {"TableSmall", Table(1.6f)},
                                                      {"TableLarge", Table(2.4f)},  {"Chair", Chair()},
                                                      {"FenceLong", FenceSide(5, false)},
                                                      {"FenceShort", FenceSide(4.6f, true)},
                                                      {"HayRoll", HayRoll()},
                                                      {"GateDoorLeft", GateDoor(1)},
                                                      {"GateDoorRight", GateDoor(-1)},
                                                      {"GatePost", GatePost()},
                                                      {"Truck", Truck()},
                                                      {"Fish", Fish()},
                                                      {"FarmhandBody", FarmhandBody()},
                                                      {"FarmhandCap", FarmhandCap()},
                                                      {"Trough", Trough()},
                                                      {"IceCreamMachine", IceCreamMachine()},
                                                      {"Conveyor", Conveyor()},
                                                      {"FieldLong", FieldBed(3.6f, 6.4f)},
                                                      {"FieldSquare", FieldBed(5, 5)},
                                                      {"ZoneOutline", ZoneOutline()},
                                                      {"RecycleBin", RecycleBin()},
                                                      {"MilkBarCounter", MilkBarCounter()},
                                                      {"SheepBody", SheepBody()},
                                                      {"Beehive", Beehive()},
                                                      {"PigBody", PigBody()},
                                                      {"Bee", Bee()},
                                                      {"LoomMachine", LoomMachine()},
                                                      {"BouquetMachine", BouquetMachine()}};
    for (const auto& [name, builder] : models) {
        std::string path = dir + "/" + name + ".gltf";
        std::ofstream out(path);
        out << builder.ToGltf().dump() << '\n';
        if (!out) {
            std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
