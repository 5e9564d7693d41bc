/*
 * Loads a glTF file through tinygltf and flattens it into parts ready to draw. LoadGltfModel
 * parses the file, then a Reader walks the nodes from the scene's roots, multiplying transforms on
 * the way down, and turns each triangle primitive into one part with its vertices already in model
 * space. Accessors pass through AccessorView before their bytes are read. The first failure stops
 * the walk, and its reason travels back up in `why`.
 */
#include "app/desktop/gltf_model.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/desktop/mat4.h"

namespace desktop {

namespace {

// The bytes of an accessor's elements, checked to lie inside its buffer.
struct View {
    // Points into the tinygltf model's own buffer, so a View is good only while that model lives
    // unchanged.
    const unsigned char* data = nullptr;
    size_t stride = 0, count = 0;
};

// Fills `out` only on success. A componentType of -1 accepts any, which the indices use because
// their width varies. In the failing returns the comma operator sets `why` first and then yields
// false.
bool AccessorView(const tinygltf::Model& m, int index, int type, int componentType, View& out, std::string& why) {
    if (index < 0 || size_t(index) >= m.accessors.size()) return why = "accessor " + std::to_string(index) + " is missing", false;
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.type != type || (componentType >= 0 && a.componentType != componentType))
        return why = "accessor " + std::to_string(index) + " has the wrong type", false;
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
        return why = "accessor " + std::to_string(index) + " has no buffer view", false;
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) return why = "buffer view " + std::to_string(a.bufferView) + " has no buffer", false;
    const std::vector<unsigned char>& buffer = m.buffers[size_t(v.buffer)].data;
    // With no stride set in the buffer view, ByteStride gives the packed element size; it gives -1
    // for an invalid layout.
    int stride = a.ByteStride(v);
    size_t element = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType)) * tinygltf::GetNumComponentsInType(uint32_t(a.type)));
    if (stride <= 0 || element == 0) return why = "accessor " + std::to_string(index) + " has a bad layout", false;
    size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three float VEC3s (12 bytes
    // each) interleaved at stride 24 from 0 end at 24 * 2 + 12 = 60, not 72. A count of 0 is
    // handled apart, since count - 1 would wrap round.
    size_t end = a.count == 0 ? start : start + size_t(stride) * (a.count - 1) + element;
    if (end > buffer.size() || end > v.byteOffset + v.byteLength)
        return why = "accessor " + std::to_string(index) + " reaches past the end of its buffer", false;
    out = {buffer.data() + start, size_t(stride), a.count};
    return true;
}

engine::Vector3 Vec3At(const View& v, size_t i) {
    float f[3];
    // Copied rather than cast, as the bytes in the buffer need not be aligned for a float.
    std::memcpy(f, v.data + v.stride * i, sizeof f);
    return {f[0], f[1], f[2]};
}

// Widens an index of 1, 2 or 4 bytes to 32 bits, so the caller can compare it with the vertex
// count before narrowing it.
uint32_t IndexAt(const View& v, size_t i, int componentType) {
    const unsigned char* p = v.data + v.stride * i;
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return *p;
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t s;
        std::memcpy(&s, p, sizeof s);
        return s;
    }
    uint32_t u;
    std::memcpy(&u, p, sizeof u);
    return u;
}

// A node carries either a whole matrix or separate translation, rotation and scale. The matrix
// wins if present; a missing piece keeps its identity value, so a node with none of them leaves
// its parent's transform as it is.
Mat4 NodeMatrix(const tinygltf::Node& node) {
    Mat4 r;
    if (node.matrix.size() == 16) {
        for (int k = 0; k < 16; ++k) r.m[k] = float(node.matrix[size_t(k)]);  // both column-major
        return r;
    }
    engine::Vector3 t, s{1, 1, 1};
    engine::Quaternion q = engine::Quaternion::identity();
    if (node.translation.size() == 3) t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    if (node.rotation.size() == 4)
        q = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]), float(node.rotation[3])};
    return Mat4::TRS(t, q, s);
}

// With w = 1 the translation column counts, for points; with w = 0 it drops out, for directions
// such as normals.
engine::Vector3 Apply(const Mat4& m, engine::Vector3 p, float w) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3) * w,
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3) * w,
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3) * w};
}

// Holds a reference to the parsed model, which has to outlive it. Node and Mesh append to `out` as
// they go, so after a failure it may hold parts read earlier; LoadGltfModel clears them.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : m_(m) {}

    bool Node(int index, const Mat4& parent, LoadedModel& out, std::string& why, int depth = 0) {
        // The depth limit also ends a walk through nodes that list each other as children, which
        // would otherwise recurse without end.
        if (index < 0 || size_t(index) >= m_.nodes.size() || depth > 64) return why = "node " + std::to_string(index) + " is missing", false;
        const tinygltf::Node& node = m_.nodes[size_t(index)];
        // Parent on the left: a point is placed by the node's own transform first and then by its
        // ancestors'.
        Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && !Mesh(node.mesh, world, out, why)) return false;
        for (int child : node.children)
            if (!Node(child, world, out, why, depth + 1)) return false;
        return true;
    }

    bool Mesh(int index, const Mat4& world, LoadedModel& out, std::string& why) {
        if (size_t(index) >= m_.meshes.size()) return why = "mesh " + std::to_string(index) + " is missing", false;
        // The transform is baked into the vertices, so a mesh placed by two nodes is read twice
        // and gives separate parts.
        for (const tinygltf::Primitive& primitive : m_.meshes[size_t(index)].primitives) {
            // A mode of -1 is one left unset, which glTF takes as triangles.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;  // points and lines draw nothing
            ModelPart part;
            if (!Primitive(primitive, world, part, why)) return false;
            out.parts.push_back(std::move(part));
        }
        return true;
    }

private:
    bool Primitive(const tinygltf::Primitive& primitive, const Mat4& world, ModelPart& part, std::string& why) {
        auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return why = "a primitive has no POSITION", false;
        View positions, normals;
        if (!AccessorView(m_, position->second, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, positions, why)) return false;
        auto normal = primitive.attributes.find("NORMAL");
        bool haveNormals = normal != primitive.attributes.end();
        if (haveNormals && !AccessorView(m_, normal->second, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, normals, why)) return false;
        if (haveNormals && normals.count != positions.count) return why = "a primitive's normals do not match its positions", false;
        // Keeps each vertex number within uint16_t, the type of the mesh's indices: 65535 vertices
        // are numbered 0 to 65534.
        if (positions.count > 65535) return why = "a primitive has more than 65535 vertices", false;

        for (size_t i = 0; i < positions.count; ++i) {
            // glTF is right-handed: mirroring x puts it in the engine's left-handed space.
            engine::Vector3 p = Apply(world, Vec3At(positions, i), 1);
            // Normalized again because a scale in the transform changes the length. Without
            // normals in the file they stay zero until FlatNormals fills them in below.
            engine::Vector3 n = haveNormals ? Apply(world, Vec3At(normals, i), 0).normalized() : engine::Vector3{};
            part.mesh.vertices.push_back({-p.x, p.y, p.z, -n.x, n.y, n.z});
        }
        if (primitive.indices >= 0) {
            View indices;
            // The bound keeps this lookup inside the list; an index past the end gets -1 here and
            // is then refused by AccessorView.
            int type = primitive.indices < int(m_.accessors.size()) ? m_.accessors[size_t(primitive.indices)].componentType : -1;
            if (!AccessorView(m_, primitive.indices, TINYGLTF_TYPE_SCALAR, -1, indices, why)) return false;
            for (size_t i = 0; i < indices.count; ++i) {
                uint32_t k = IndexAt(indices, i, type);
                // Tested before the cast, which would otherwise turn an index of 65536 into 0 and
                // silently pick a wrong vertex.
                if (k >= positions.count) return why = "a primitive's index " + std::to_string(k) + " is past its vertices", false;
                part.mesh.indices.push_back(uint16_t(k));
            }
        } else {
            // Without indices the vertices are taken in file order, three to a triangle.
            for (size_t i = 0; i < positions.count; ++i) part.mesh.indices.push_back(uint16_t(i));
        }
        // Drops a last incomplete triangle: 8 indices become 8 / 3 * 3 = 6.
        part.mesh.indices.resize(part.mesh.indices.size() / 3 * 3);
        if (!haveNormals) FlatNormals(part.mesh);

        // A primitive with no material, or one out of range, keeps the part's default white.
        if (primitive.material >= 0 && size_t(primitive.material) < m_.materials.size()) {
            const tinygltf::Material& material = m_.materials[size_t(primitive.material)];
            const std::vector<double>& c = material.pbrMetallicRoughness.baseColorFactor;
            if (c.size() == 4) part.color = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
            part.coat = material.name == "Coat";
        }
        return true;
    }

    // Each triangle's own face normal (vertices shared by faces take the last one's). The front
    // faces turn clockwise here, so the normal is e2 x e1.
    static void FlatNormals(IndexedMesh& mesh) {
        // For the file's triangle (0,0,0), (1,0,0), (0,1,0), mirroring gives e1 = (-1,0,0) and e2
        // = (0,1,0). Then e2 x e1 = (0,0,1), the side the triangle faced in the file.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vertex& a = mesh.vertices[mesh.indices[i]];
            Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            engine::Vector3 e1{b.px - a.px, b.py - a.py, b.pz - a.pz}, e2{c.px - a.px, c.py - a.py, c.pz - a.pz};
            engine::Vector3 n = engine::Vector3::Cross(e2, e1).normalized();
            for (Vertex* v : {&a, &b, &c}) v->nx = n.x, v->ny = n.y, v->nz = n.z;
        }
    }

    const tinygltf::Model& m_;
};

}  // namespace

bool LoadGltfModel(const std::string& path, LoadedModel& model, std::string& error) {
    model = {};
    std::error_code ec;
    // The error_code overload reports a path that can't be examined as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    // The extension alone picks the parser, and the match is exact: any other ending is read as
    // JSON text.
    bool binary = std::filesystem::path(path).extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, path) : loader.LoadASCIIFromFile(&m, &err, &warn, path);
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = path + ": " + (err.empty() ? "not a glTF file" : err);
        return false;
    }
    Reader reader(m);
    std::string why;
    Mat4 identity;
    bool read = true;
    if (!m.scenes.empty()) {
        // Falls back to the first scene when the file names no default or names one out of range.
        const tinygltf::Scene& scene = m.scenes[size_t(m.defaultScene >= 0 && size_t(m.defaultScene) < m.scenes.size() ? m.defaultScene : 0)];
        // The && skips the remaining roots after a failure, so `why` still holds the first reason.
        for (int node : scene.nodes) read = read && reader.Node(node, identity, model, why);
    } else {
        // With no scene nothing places the meshes, so each is read once, untransformed.
        for (size_t i = 0; i < m.meshes.size() && read; ++i) read = reader.Mesh(int(i), identity, model, why);
    }
    if (read && model.parts.empty()) why = "no triangles", read = false;
    if (!read) {
        error = path + ": " + why;
        // Callers get either the whole model or an empty one, not the parts read before the
        // failure.
        model = {};
    }
    return read;
}

}  // namespace desktop
