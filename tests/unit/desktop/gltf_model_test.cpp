// Models from glTF files: our generated ones load; broken files are refused with the file named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/desktop/gltf_model.h"

namespace {

namespace fs = std::filesystem;

// Each process gets its own directory under the temp path, so two test runs at once don't
// overwrite each other's files. The full path comes back because the refusal test looks for that
// exact text in the error.
std::string Write(const std::string& name, const std::string& text) {
    fs::path path = fs::temp_directory_path() / ("farm-gltf-" + std::to_string(::getpid())) / name;
    fs::create_directories(path.parent_path());
    // The unnamed stream dies at the end of this statement, which flushes and closes the file
    // before the loader opens it.
    std::ofstream(path) << text;
    return path.string();
}

// One triangle: three float positions (36 bytes) as a base64 buffer of `bytes` bytes, read by an
// accessor of `count` vertices.
std::string Triangle(int count, const std::string& uri) {
    // The buffer stays 36 bytes whatever `count` says: 3 vertices of 12 bytes fill it exactly,
    // while 30 would need 360. The primitive lists no normals and no indices, so a loaded triangle
    // also shows how the loader manages without them.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
      "materials": [{"name": "Coat", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
      "buffers": [{"byteLength": 36, "uri": ")" + uri + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" + std::to_string(count) +
           R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}]})";
}
// (0,0,0) (1,0,0) (0,1,0) as little-endian floats.
const char* kTriangleData = "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";

// The directory is read at run time, so a newly generated model is covered without touching the
// test. A model that fails to load ends the test at once; the other checks report and go on to the
// next model.
TEST(GltfModel, EveryModelTheToolWroteLoadsWithAPartTheObjectTints) {
    int models = 0;
    for (const auto& entry : fs::directory_iterator(std::string(FARM_ASSET_DIR) + "/models")) {
        if (entry.path().extension() != ".gltf") continue;
        ++models;
        std::string name = entry.path().stem().string();
        desktop::LoadedModel model;
        std::string error;
        ASSERT_TRUE(desktop::LoadGltfModel(entry.path().string(), model, error)) << error;
        EXPECT_FALSE(model.parts.empty()) << name;
        bool coat = false;
        for (const desktop::ModelPart& part : model.parts) {
            EXPECT_GT(part.mesh.indices.size(), 0u) << name;
            // Indices are read three to a triangle, so a remainder would mean a cut-off one.
            EXPECT_EQ(part.mesh.indices.size() % 3, 0u) << name;
            // One tinted part is enough; the others may keep the model's own colours.
            coat = coat || part.coat;
        }
        EXPECT_TRUE(coat) << name << " has a part the object tints";
    }
    // A lower bound, so models can be added freely, yet an empty directory cannot pass by looping
    // over nothing.
    EXPECT_GE(models, 18) << "the cow, hen, barn, person, hat, racks, tables, chair, fences, hay and the gate";
}

TEST(GltfModel, AFileComesIntoTheEnginesSpaceWithItsMaterial) {
    desktop::LoadedModel model;
    std::string error;
    ASSERT_TRUE(desktop::LoadGltfModel(Write("triangle.gltf", Triangle(3, kTriangleData)), model, error)) << error;
    ASSERT_EQ(model.parts.size(), 1u);
    const desktop::ModelPart& part = model.parts[0];
    ASSERT_EQ(part.mesh.vertices.size(), 3u);
    // The file's second vertex is (1, 0, 0); only the sign of x changes, as the y of the third
    // vertex shows below.
    EXPECT_FLOAT_EQ(part.mesh.vertices[1].px, -1) << "glTF's x is mirrored into the left-handed engine";
    EXPECT_FLOAT_EQ(part.mesh.vertices[2].py, 1);
    // The triangle lies in the plane z = 0, and mirroring x leaves the z of its normal at 1.
    EXPECT_FLOAT_EQ(part.mesh.vertices[0].nz, 1) << "a face normal where the file has none";
    EXPECT_TRUE(part.coat);
    EXPECT_FLOAT_EQ(part.color.r, 1);
    // Red alone would also pass for plain white; a green of 0 shows that the file's colour was
    // read.
    EXPECT_FLOAT_EQ(part.color.g, 0);
}

TEST(GltfModel, BrokenFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* why;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"a missing file", (fs::temp_directory_path() / "no-such-model.gltf").string(), "no such file"},
        {"not JSON", Write("garbage.gltf", "{ this is not"), ""},
        {"a buffer file that is not there", Write("lost-buffer.gltf", Triangle(3, "lost.bin")), ""},
        {"an accessor past its buffer", Write("short-buffer.gltf", Triangle(30, kTriangleData)), "past the end of its buffer"},
    };
    for (const Case& c : cases) {
        desktop::LoadedModel model;
        std::string error;
        EXPECT_FALSE(desktop::LoadGltfModel(c.path, model, error)) << c.why;
        // A search backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with the path.
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << c.why << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.why << ": " << error;
        // A refusal must leave no half-read parts behind for a caller to draw.
        EXPECT_TRUE(model.parts.empty()) << c.why;
    }
}

}  // namespace
