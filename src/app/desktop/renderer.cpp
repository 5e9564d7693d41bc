/*
 * Collects a frame's shapes and screen quads, then draws them all at its end. Init builds
 * programs, meshes and textures; BeginFrame empties the lists, SetCamera sets what culling and
 * detail are judged by, so it must come before the shapes are added, and the Add calls queue
 * instances by mesh slot or 2D vertices in screen order. EndFrame sorts the instances, uploads
 * them in one buffer and draws them in passes: solids, grass, shadows, see-through shapes. The
 * picture may go through a multisampled target, which is resolved into the window before the 2D
 * layer is drawn over it. A slot is an index into meshes_, and the per-slot lists opaque_ and
 * mirrored_ run parallel to it.
 */
#include "app/desktop/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/file_write.h"

#include "app/desktop/gl_program.h"
#include "app/desktop/gltf_model.h"
#include "platform/core/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

namespace {

// Locations 0 and 1 advance per vertex and 2 to 6 per instance; UploadMesh and DrawBatch set the
// pointers by these numbers, so they must change together. vLocal keeps the position in the mesh's
// own space, where the fragment shader measures a disc's radius whatever the model's scale.
const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRow0;  // the model matrix's three rows (the fourth is 0 0 0 1)
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aStyle;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
out vec4 vStyle;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 world = vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
    vNormal = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
    vWorld = world.xyz;
    vLocal = aPosition;
    vColor = aColor;
    vStyle = aStyle;
    gl_Position = uViewProjection * world;
}
)";

// style.x: 1 lit, 0 flat colour; style.y > 0: a disc fading out over that part of its radius;
// style.z: the sign of the model's determinant (a mirrored instance turns its winding over);
// style.w: the depth in the view (orders the solids, unused here).
// Thin surfaces (planes, discs, grass) are lit from whichever side faces the eye; see-through
// closed shapes show only the faces turned towards it. Solids are built without that discard: a
// shader that may discard has a software GL shade every pixel before its depth test.
const char* kSeeThroughDefine = "#define SEE_THROUGH 1\n";
const char* kShapeFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
in vec4 vStyle;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uTwoSided;
uniform float uCullBack;
out vec4 fragColor;
void main() {
#ifdef SEE_THROUGH
    if (uCullBack > 0.5 && gl_FrontFacing != (vStyle.z > 0.0)) discard;
#endif
    vec3 n = normalize(vNormal);
    if (uTwoSided > 0.5 && dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, -normalize(uLightDirection)), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    float alpha = vColor.a;
    if (vStyle.y > 0.0) alpha *= 1.0 - smoothstep(1.0 - vStyle.y, 1.0, length(vLocal.xz) * 2.0);
    fragColor = vec4(mix(vColor.rgb, lit, vStyle.x), alpha);
}
)";

// aPicture has the same value at the three corners of a triangle, so it reaches the fragment
// shader unchanged by interpolation and can serve as a switch.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPicture;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vPicture;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPicture = aPicture;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The font atlas has one channel, read as coverage that scales the alpha, while the colour comes
// from the vertex. Pictures bring their own colour and alpha, and the vertex colour tints them.
const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vPicture;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
    if (vPicture > 0.5)
        fragColor = texture(uPictures, vUv) * vColor;
    else
        fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// The first three rows of an affine matrix.
void CopyRows(const Mat4& m, float out[12]) {
    // Laid out row by row, so the translation lands in out[3], out[7] and out[11], the w parts the
    // vertex shader's dot products expect.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = m.at(r, c);
}

constexpr int kInstanceAttributes = 5;  // three model rows, colour, style

// These are open surfaces without an inside: dropping their back faces would make them vanish from
// one side.
bool TwoSided(MeshKind kind) { return kind == MeshKind::Plane || kind == MeshKind::Disc || kind == MeshKind::GrassTuft; }
// The inverse of Slot for the basic shapes only: loaded models take the slots after them, where
// the division means nothing.
MeshKind KindOf(size_t slot) { return static_cast<MeshKind>(slot / kMeshDetails); }
// The levels of one kind lie next to each other: Cylinder is 1, so with two levels its coarse cut
// is slot 1 * 2 + 1 = 3, and KindOf(3) gives 1 again.
size_t Slot(MeshKind kind, int detail) { return static_cast<size_t>(kind) * kMeshDetails + size_t(detail); }
// A shape this small on screen (its bounding radius in pixels) loses nothing with the coarse cut.
constexpr float kCoarseBelowPixels = 40;

GLuint MakeTexture(GLenum internalFormat, GLenum format, int width, int height, const unsigned char* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding. GL assumes rows aligned to 4 bytes by default, which would
    // skew a one-channel picture whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The eye position of a view matrix (rotation R, translation t): -R^T t.
engine::Vector3 EyeOf(const Mat4& view) {
    // The transpose stands in for the inverse, which holds only while the view matrix has no scale
    // in it.
    engine::Vector3 t{view.at(0, 3), view.at(1, 3), view.at(2, 3)};
    return {-(view.at(0, 0) * t.x + view.at(1, 0) * t.y + view.at(2, 0) * t.z),
            -(view.at(0, 1) * t.x + view.at(1, 1) * t.y + view.at(2, 1) * t.z),
            -(view.at(0, 2) * t.x + view.at(1, 2) * t.y + view.at(2, 2) * t.z)};
}

}  // namespace

// The program must already be in use, because glUniform writes to the current one. A uniform the
// program lacks has location -1, which GL ignores, so programs with fewer uniforms can share this.
void SetViewAndLight(GLuint program, const Mat4& viewProjection, const Light& light, engine::Vector3 eye) {
    engine::Vector3 toLight = light.direction.normalized();
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(glGetUniformLocation(program, "uLightDirection"), toLight.x, toLight.y, toLight.z);
    glUniform3f(glGetUniformLocation(program, "uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
}

// Needs a current GL context. Shader and font failures end it with false and a text in error;
// trouble with the pictures only adds to warnings_.
bool Renderer::Init(const RendererAssets& assets, std::string& error) {
    solidProgram_ = LinkProgram(kShapeVertex, kShapeFragment, error);
    seeThroughProgram_ = LinkProgram(kShapeVertex, (std::string(kSeeThroughDefine) + kShapeFragment).c_str(), error);
    uiProgram_ = LinkProgram(kUiVertex, kUiFragment, error);
    if (!solidProgram_ || !seeThroughProgram_ || !uiProgram_ || !grass_.Init(error)) return false;
    if (!font_.Load(assets.fontPath, error)) return false;
    warnings_.clear();
    if (!assets.picturesDirectory.empty()) pictures_.Build(assets.picturesDirectory, warnings_);

    // Made before any mesh: UploadMesh points the instance attributes of each vertex array at this
    // buffer.
    glGenBuffers(1, &instanceVbo_);
    meshes_.clear();
    // The loop's k must equal the slot that UploadMesh hands out, as Slot computes indices without
    // a lookup. That is why meshes_ is emptied first and models are loaded only later.
    for (size_t k = 0; k < kShapeSlots; ++k) UploadMesh(BuildIndexedMesh(KindOf(k), int(k % kMeshDetails)), TwoSided(KindOf(k)));
    modelsDirectory_ = assets.modelsDirectory;
    // Cached models hold slot numbers of the old meshes_, so they must go when it is rebuilt.
    models_.clear();

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Position, uv, colour and the picture switch, in floats. The running offset gives 0, 8, 16
    // and 32 bytes, which must match the field order of Vertex2D.
    const GLint sizes[4] = {2, 2, 4, 1};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offset));
        offset += size_t(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);

    // Faces whose edges turn about their normal the mesh's way face the eye (see meshes.cpp).
    glFrontFace(GL_CW);
    fontTexture_ = MakeTexture(GL_R8, GL_RED, Font::kAtlasSize, Font::kAtlasSize, font_.atlas().data());
    const RgbaImage& atlas = pictures_.image();
    const unsigned char blank[4] = {255, 255, 255, 255};
    // Without pictures a single white texel takes the atlas's place, so the sampler always has a
    // complete texture behind it.
    pictureTexture_ = atlas.pixels.empty() ? MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, blank)
                                           : MakeTexture(GL_RGBA8, GL_RGBA, atlas.width, atlas.height, atlas.pixels.data());
    return true;
}

// Returns the new slot. The bounding sphere is drawn around the vertices' box: for a unit cube the
// corners are -0.5 and 0.5, the centre is 0 and the radius half the diagonal, about 0.87.
// AddModelPart culls by it.
size_t Renderer::UploadMesh(const IndexedMesh& mesh, bool twoSided) {
    MeshSlot slot;
    slot.indices = static_cast<GLsizei>(mesh.indices.size());
    slot.twoSided = twoSided;
    engine::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
        hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
    }
    slot.centre = (lo + hi) * 0.5f;
    slot.radius = (hi - lo).magnitude() * 0.5f;
    glGenVertexArrays(1, &slot.vao);
    // The vertex array remembers the index buffer bound while it is active, and for each attribute
    // the array buffer bound when its pointer is set. So it has to be bound before both, and
    // unbound before other code binds an index buffer.
    glBindVertexArray(slot.vao);
    glGenBuffers(1, &slot.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint16_t)), mesh.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &slot.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < kInstanceAttributes; ++i) {
        // The divisor of 1 makes these attributes step once per instance instead of once per
        // vertex. The offsets set here are placeholders; DrawBatch sets them anew for its run.
        glEnableVertexAttribArray(GLuint(2 + i));
        glVertexAttribPointer(GLuint(2 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(GLuint(2 + i), 1);
    }
    glBindVertexArray(0);
    meshes_.push_back(slot);
    // QueueInstance indexes both by slot, so they grow with each mesh. Resizing keeps what is
    // already queued, which lets a model be loaded in the middle of a frame.
    opaque_.resize(meshes_.size());
    mirrored_.resize(meshes_.size());
    return meshes_.size() - 1;
}

// Loads a model the first time it is asked for and returns null when there is none, for the caller
// to fall back on shapes.
const RendererModel* Renderer::FindModel(const std::string& name) {
    auto found = models_.find(name);
    if (found != models_.end()) return found->second ? &*found->second : nullptr;
    // The empty entry goes in before the attempt, so a failure is remembered too: the file is
    // tried and the warning logged once per name, not once per frame.
    std::optional<RendererModel>& entry = models_[name];
    if (modelsDirectory_.empty()) return nullptr;
    LoadedModel loaded;
    std::string error;
    if (!LoadGltfModel(modelsDirectory_ + "/" + name + ".gltf", loaded, error)) {
        engine::Log::Warning("models: ", error, "; its shapes show instead");
        return nullptr;
    }
    RendererModel model;
    for (const ModelPart& part : loaded.parts) model.parts.push_back({UploadMesh(part.mesh, false), part.color, part.coat});
    entry = std::move(model);
    return &*entry;
}

// Needs the GL context still current. Deleting name 0 does nothing in GL, so handles that were not
// made do no harm here. models_ goes with meshes_, whose slots it refers to.
void Renderer::Shutdown() {
    ReleaseFrameTarget();
    glDeleteProgram(solidProgram_);
    glDeleteProgram(seeThroughProgram_);
    glDeleteProgram(uiProgram_);
    for (MeshSlot& slot : meshes_) {
        glDeleteVertexArrays(1, &slot.vao);
        glDeleteBuffers(1, &slot.vbo);
        glDeleteBuffers(1, &slot.ibo);
    }
    meshes_.clear();
    models_.clear();
    grass_.Shutdown();
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &pictureTexture_);
    solidProgram_ = seeThroughProgram_ = uiProgram_ = 0;
}

void Renderer::BeginFrame(int width, int height, engine::Color sky) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    culled_ = 0;
    triangles_ = 0;
    // Only the inner lists are emptied; the outer vectors must keep one list per slot.
    for (auto& list : opaque_) list.clear();
    for (auto& list : mirrored_) list.clear();
    shadows_.clear();
    transparent_.clear();
    ui_.clear();
    // The target is bound before the clear, so that the clear reaches the buffers the frame is
    // drawn into.
    targetBound_ = UseFrameTarget(width, height);
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SetCamera(const Mat4& view, const Mat4& projection, const Light& light) {
    view_ = view;
    projection_ = projection;
    light_ = light;
    // The view's planes from the rows of the view-projection matrix (Gribb and Hartmann).
    Mat4 vp = projection_ * view_;
    auto row = [&vp](int r) { return engine::Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    engine::Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    // A point is in view when -w <= x <= w in clip space, so w + x >= 0 and w - x >= 0 each give a
    // plane, and likewise for y and z. All point inwards. Dividing by the normal's length turns
    // the plane's value into a distance, which the culling compares with a radius; a zero normal
    // is left undivided.
    auto plane = [](engine::Vector4 a, engine::Vector4 b, float sign) {
        engine::Vector4 p{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return length > 0 ? engine::Vector4{p.x / length, p.y / length, p.z / length, p.w / length} : p;
    };
    frustum_ = {plane(w, x, 1), plane(w, x, -1), plane(w, y, 1), plane(w, y, -1), plane(w, z, 1), plane(w, z, -1)};
}

// Returns kCulled when the shape is wholly outside one of the planes, otherwise its mesh slot;
// depth is written only in the second case.
size_t Renderer::SlotFor(MeshKind kind, const Mat4& model, float& depth) const {
    engine::Vector3 c0{model.at(0, 0), model.at(1, 0), model.at(2, 0)}, c1{model.at(0, 1), model.at(1, 1), model.at(2, 1)},
        c2{model.at(0, 2), model.at(1, 2), model.at(2, 2)};
    engine::Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    if (kind == MeshKind::GrassTuft) centre += c1 * 0.5f;  // a tuft stands on its origin
    // Half the sum of the axis lengths bounds any corner of the transformed unit box, skewed ones
    // too. Scaled by (2, 1, 1) it gives 2, while the farthest corner is at about 1.22: generous,
    // so nothing visible is dropped.
    float radius = 0.5f * (c0.magnitude() + c1.magnitude() + c2.magnitude());
    for (const engine::Vector4& p : frustum_)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return kCulled;
    depth = view_.at(2, 0) * centre.x + view_.at(2, 1) * centre.y + view_.at(2, 2) * centre.z + view_.at(2, 3);
    // In a perspective projection the bottom row carries z into w; in an orthographic one that
    // entry is 0 and size does not depend on depth.
    bool perspective = projection_.at(3, 2) != 0;
    // The size in clip units times half the picture's height. Radius 1, a projection factor of 2
    // and 720 rows give 72 pixels at depth 10, the full cut, and 36 at depth 20, the coarse one.
    // The lower limit on depth keeps a shape whose centre is at or behind the eye from dividing by
    // zero or turning negative.
    float pixels = radius * projection_.at(1, 1) * float(height_) * 0.5f / (perspective ? std::max(depth, 1e-3f) : 1.0f);
    return Slot(kind, pixels < kCoarseBelowPixels ? 1 : 0);
}

Renderer::Instance Renderer::MakeInstance(const Mat4& model, engine::Color color, ShapeStyle style) {
    Instance instance;
    CopyRows(model, instance.rows);
    instance.color[0] = color.r, instance.color[1] = color.g, instance.color[2] = color.b, instance.color[3] = color.a;
    instance.style[0] = style.lit ? 1.0f : 0.0f, instance.style[1] = style.softEdge;
    // A negative determinant means the matrix mirrors, as a scale of (-1, 1, 1) does with -1. A
    // flat matrix with determinant 0 counts as unmirrored. style[3] stays 0 until QueueInstance
    // fills in a solid's depth.
    float det = model.at(0, 0) * (model.at(1, 1) * model.at(2, 2) - model.at(1, 2) * model.at(2, 1)) -
                model.at(0, 1) * (model.at(1, 0) * model.at(2, 2) - model.at(1, 2) * model.at(2, 0)) +
                model.at(0, 2) * (model.at(1, 0) * model.at(2, 1) - model.at(1, 1) * model.at(2, 0));
    instance.style[2] = det < 0 ? -1.0f : 1.0f, instance.style[3] = 0;
    return instance;
}

// Nearly invisible shapes are dropped without counting as culled. A soft edge needs blending even
// at full alpha, so such a shape goes with the see-through ones.
void Renderer::AddShape(MeshKind kind, const Mat4& model, engine::Color color, ShapeStyle style) {
    if (color.a <= 0.001f) return;
    float depth = 0;
    size_t slot = SlotFor(kind, model, depth);
    if (slot == kCulled) {
        ++culled_;
        return;
    }
    QueueInstance(slot, MakeInstance(model, color, style), depth, color.a >= 0.999f && style.softEdge <= 0);
}

void Renderer::QueueInstance(size_t slot, const Instance& instance, float depth, bool opaque) {
    if (opaque) {
        // Mirrored solids get lists of their own because the winding is GL state for a whole draw
        // call, so one batch cannot mix the two kinds.
        std::vector<Instance>& list = (instance.style[2] < 0 ? mirrored_ : opaque_)[slot];
        list.push_back(instance);
        list.back().style[3] = depth;
    } else {
        // See-through instances are kept in one list across all meshes, since their order by depth
        // matters more than their grouping.
        transparent_.push_back({slot, instance, depth});
    }
}

// The counterpart of AddShape for loaded meshes. They do not fill the unit box, so the sphere
// UploadMesh measured is moved by the matrix and used instead, and there is no coarser cut to
// choose.
void Renderer::AddModelPart(size_t slot, const Mat4& model, engine::Color color) {
    if (color.a <= 0.001f || slot >= meshes_.size()) return;
    const MeshSlot& mesh = meshes_[slot];
    engine::Vector3 c{model.at(0, 0) * mesh.centre.x + model.at(0, 1) * mesh.centre.y + model.at(0, 2) * mesh.centre.z + model.at(0, 3),
                      model.at(1, 0) * mesh.centre.x + model.at(1, 1) * mesh.centre.y + model.at(1, 2) * mesh.centre.z + model.at(1, 3),
                      model.at(2, 0) * mesh.centre.x + model.at(2, 1) * mesh.centre.y + model.at(2, 2) * mesh.centre.z + model.at(2, 3)};
    // The radius grows by the longest axis: a sphere of radius 0.5 under a scale of (1, 3, 1)
    // becomes 1.5.
    float scale = 0;
    for (int col = 0; col < 3; ++col)
        scale = std::max(scale, engine::Vector3{model.at(0, col), model.at(1, col), model.at(2, col)}.magnitude());
    float radius = mesh.radius * scale;
    for (const engine::Vector4& p : frustum_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) {
            ++culled_;
            return;
        }
    float depth = view_.at(2, 0) * c.x + view_.at(2, 1) * c.y + view_.at(2, 2) * c.z + view_.at(2, 3);
    QueueInstance(slot, MakeInstance(model, color, ShapeStyle{}), depth, color.a >= 0.999f);
}

// Only the culling result of SlotFor is used; its detail level and depth are not. Shadows are not
// sorted either: black layers darken what lies below by the same amount in whatever order they are
// blended.
void Renderer::AddShadow(const Mat4& model, float opacity) {
    float depth = 0;
    if (SlotFor(MeshKind::Disc, model, depth) == kCulled) {
        ++culled_;
        return;
    }
    shadows_.push_back(MakeInstance(model, engine::Color{0, 0, 0, opacity}, ShapeStyle{false, 0.6f}));
}

void Renderer::Queue(size_t slot, const Instance* data, size_t count, Pass pass) {
    if (count == 0) return;
    // The batch records the buffer's length before the instances are appended, which is the index
    // of its first one. An empty list makes no batch, and so no empty draw call.
    batches_.push_back({slot, frameInstances_.size(), count, pass});
    frameInstances_.insert(frameInstances_.end(), data, data + count);
}

// Expects the program to be in use, its view and light set, and the frame's instances already
// uploaded.
void Renderer::DrawBatch(const Batch& batch, GLuint program) {
    const MeshSlot& mesh = meshes_[batch.slot];
    bool closed = !mesh.twoSided;
    glUniform1f(glGetUniformLocation(program, "uTwoSided"), closed ? 0.0f : 1.0f);
    // Solid closed shapes leave out their far faces before rasterising (a mirrored instance turns
    // its winding over); see-through ones drop them in the shader, their runs mixing both kinds.
    if (batch.pass == Pass::Blended) glUniform1f(glGetUniformLocation(program, "uCullBack"), closed ? 1.0f : 0.0f);
    if (closed && (batch.pass == Pass::Solid || batch.pass == Pass::SolidMirrored)) {
        glEnable(GL_CULL_FACE);
        glFrontFace(batch.pass == Pass::Solid ? GL_CW : GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    ++drawCalls_;
    triangles_ += batch.count * size_t(mesh.indices / 3);
    glBindVertexArray(mesh.vao);
    // The batch's run of the frame's one instance buffer (no base instance in GL ES 3.0).
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The pointers are moved to the run's first instance. With first = 10 the base is ten
    // instances in, and the colour, i = 3, lies 48 bytes after it.
    size_t base = batch.first * sizeof(Instance);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr, GLsizei(batch.count));
}

// The frame is applied here, on the processor, so that items with different transforms still fit
// in one draw call. picture chooses the texture: 1 the pictures, 0 the font atlas.
void Renderer::Push2D(const Frame2D& frame, float x, float y, float u, float v, engine::Color c, float picture) {
    float wx, wy;
    frame.Apply(x, y, wx, wy);
    ui_.push_back({wx, wy, u, v, c.r, c.g, c.b, c.a, picture});
}

void Renderer::AddRect(float x, float y, float w, float h, engine::Color color, const Frame2D& frame) {
    // Plain areas sample a white spot of the font atlas, so they need no program or texture change
    // and keep their place in the order between texts and pictures.
    float u = font_.whiteU(), v = font_.whiteV();
    Push2D(frame, x, y, u, v, color);
    Push2D(frame, x + w, y, u, v, color);
    Push2D(frame, x + w, y + h, u, v, color);
    Push2D(frame, x, y, u, v, color);
    Push2D(frame, x + w, y + h, u, v, color);
    Push2D(frame, x, y + h, u, v, color);
}

void Renderer::AddTriangle(const float xy[6], engine::Color color, const Frame2D& frame) {
    for (int i = 0; i < 3; ++i) Push2D(frame, xy[2 * i], xy[2 * i + 1], font_.whiteU(), font_.whiteV(), color);
}

// The points' u and v run from 0 to 1 across the picture and are mapped into its part of the
// atlas: for a region from 0.25 to 0.5, u = 0.5 becomes 0.375.
void Renderer::AddPictureTriangle(const PicturePoint p[3], const PictureRegion& picture, engine::Color tint, const Frame2D& frame) {
    for (int i = 0; i < 3; ++i)
        Push2D(frame, p[i].x, p[i].y, picture.u0 + (picture.u1 - picture.u0) * p[i].u,
               picture.v0 + (picture.v1 - picture.v0) * p[i].v, tint, 1);
}

void Renderer::AddPicture(float x, float y, float w, float h, const PictureRegion& picture, engine::Color tint, float border,
                          const Frame2D& frame) {
    // Columns and rows of the nine slices; without a border, one stretched quad.
    border = picture.border > 0 ? std::min({border, std::fabs(w) / 2, std::fabs(h) / 2}) : 0;
    // The border was cut to half the size so that opposite slices cannot overlap: 100 by 20 with a
    // border of 16 gets 10, and columns at 0, 10, 90 and 100 from x. In the texture the picture's
    // own border, a fraction of its size, marks the cuts, so corners keep their shape while the
    // middle stretches.
    int slices = border > 0 ? 3 : 1;
    float xs[4] = {x, x + border, x + w - border, x + w}, ys[4] = {y, y + border, y + h - border, y + h};
    float us[4] = {0, picture.border, 1 - picture.border, 1}, vs[4] = {0, picture.border, 1 - picture.border, 1};
    // With one slice only entries 0 and 1 are read, so entry 1 must be the far edge instead of the
    // inner border.
    if (slices == 1) xs[1] = x + w, ys[1] = y + h, us[1] = vs[1] = 1;
    for (int row = 0; row < slices; ++row)
        for (int col = 0; col < slices; ++col) {
            PicturePoint a{xs[col], ys[row], us[col], vs[row]}, b{xs[col + 1], ys[row], us[col + 1], vs[row]};
            PicturePoint c{xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1]}, d{xs[col], ys[row + 1], us[col], vs[row + 1]};
            const PicturePoint first[3] = {a, b, c}, second[3] = {a, c, d};
            AddPictureTriangle(first, picture, tint, frame);
            AddPictureTriangle(second, picture, tint, frame);
        }
}

void Renderer::AddText(const std::string& text, float x, float y, float pixelHeight, engine::Color color, const Frame2D& frame) {
    // y is the top of the line, while the font's quads are laid out relative to the baseline.
    float baseline = y + font_.Ascent(pixelHeight);
    for (const Font::Quad& q : font_.Layout(text, pixelHeight)) {
        float x0 = x + q.x0, x1 = x + q.x1, y0 = baseline + q.y0, y1 = baseline + q.y1;
        Push2D(frame, x0, y0, q.u0, q.v0, color);
        Push2D(frame, x1, y0, q.u1, q.v0, color);
        Push2D(frame, x1, y1, q.u1, q.v1, color);
        Push2D(frame, x0, y0, q.u0, q.v0, color);
        Push2D(frame, x1, y1, q.u1, q.v1, color);
        Push2D(frame, x0, y1, q.u0, q.v1, color);
    }
}

// Works in two steps: first it lists the batches in drawing order and gathers their instances,
// then it uploads them and walks the list once, changing GL state where the pass changes.
void Renderer::EndFrame() {
    // Every instance of the frame goes up in one buffer: opaque batches, the shadows, then the
    // see-through shapes back to front, consecutive ones of one mesh in one call (which keeps their order).
    // Solids go nearest first, closed ones before the thin surfaces (the ground is mostly planes),
    // so that what lies behind fails the depth test before it is shaded.
    batches_.clear();
    frameInstances_.clear();
    auto nearestFirst = [](const Instance& a, const Instance& b) { return a.style[3] < b.style[3]; };
    for (bool thin : {false, true})
        for (auto* lists : {&opaque_, &mirrored_})
            for (size_t k = 0; k < lists->size(); ++k) {
                std::vector<Instance>& list = (*lists)[k];
                if (list.empty() || meshes_[k].twoSided != thin) continue;
                // Sorts within one mesh's list only, since meshes are still drawn batch by batch.
                // The sort is stable, so instances at equal depth keep the order they were added
                // in.
                std::stable_sort(list.begin(), list.end(), nearestFirst);
                Queue(k, list.data(), list.size(), lists == &opaque_ ? Pass::Solid : Pass::SolidMirrored);
            }
    // The grass after the solids: blades hidden behind them fail the depth test before shading.
    batches_.push_back({0, 0, 0, Pass::Grass});
    // Shadows are soft blurs: the coarse disc serves them all.
    Queue(Slot(MeshKind::Disc, kMeshDetails - 1), shadows_.data(), shadows_.size(), Pass::Shadow);
    // Depth grows away from the eye, so the farthest comes first. Blending needs this order, as
    // each layer is mixed with what is already there.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    // A run ends where the slot changes: slots 4, 4, 7, 4 give three batches of 2, 1 and 1
    // instances. Joining the last with the first would draw it before the 7 it lies in front of.
    for (size_t i = 0; i < transparent_.size();) {
        size_t slot = transparent_[i].slot, first = frameInstances_.size();
        for (; i < transparent_.size() && transparent_[i].slot == slot; ++i) frameInstances_.push_back(transparent_[i].instance);
        batches_.push_back({slot, first, frameInstances_.size() - first, Pass::Blended});
    }

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (!batches_.empty()) {
        Mat4 viewProjection = projection_ * view_;
        engine::Vector3 eye = EyeOf(view_);
        // Uniforms belong to a program, so the view and the light are set again whenever the
        // program changes.
        auto useProgram = [&](GLuint program) {
            glUseProgram(program);
            SetViewAndLight(program, viewProjection, light_, eye);
        };
        GLuint program = solidProgram_;
        useProgram(program);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frameInstances_.size() * sizeof(Instance)), frameInstances_.data(),
                     GL_STREAM_DRAW);
        bool blending = false;
        for (const Batch& batch : batches_) {
            bool blended = batch.pass == Pass::Shadow || batch.pass == Pass::Blended;
            // Switched on once, at the first blended batch, and left on, which relies on no solid
            // or grass batch coming after a shadow. Depth is still tested but no longer written,
            // so see-through shapes are hidden by solids without hiding one another.
            if (blended && !blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                blending = true;
            }
            if (batch.pass == Pass::Blended && program != seeThroughProgram_) useProgram(program = seeThroughProgram_);
            if (batch.pass == Pass::Shadow) {
                // A negative offset draws the shadow as if slightly nearer, so that it does not
                // flicker against the ground it lies on.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-2, -8);
            }
            if (batch.pass == Pass::Grass) {
                grass_.Draw(viewProjection, light_, eye, drawCalls_, triangles_);
                // The grass may leave another program in use, and DrawBatch sets its uniforms on
                // the current one.
                glUseProgram(program);
                continue;
            }
            DrawBatch(batch, program);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        // Depth writes must be on again before the next frame: glClear obeys the mask and would
        // leave the old depths standing.
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }
    grass_.EndFrame();
    glBindVertexArray(0);
    // The screen's quads and text go over the resolved picture, one sample a pixel: their edges are
    // smooth in their atlases already, and blending them into every sample would cost four times.
    if (targetBound_) ResolveFrameTarget();
    // Comes after the resolve, which leaves the window's framebuffer bound and would otherwise
    // overwrite the quads.
    DrawScreen();
    glBindVertexArray(0);
}

// Returns true with the multisampled target bound, or false when the frame is to be drawn straight
// into the window. The target is kept until the size changes or SetSamples drops it.
bool Renderer::UseFrameTarget(int width, int height) {
    if (width != targetWidth_ || height != targetHeight_) {
        ReleaseFrameTarget();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = std::min(wantedSamples_, int(most));
        // The size is noted even when no target gets made, so that the attempt is not repeated
        // each frame at the same size.
        targetWidth_ = width, targetHeight_ = height;
        if (samples_ < 2) {
            samples_ = 1;
            return false;
        }
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            ReleaseFrameTarget();
            // ReleaseFrameTarget has just zeroed the size; it is set again so that the next frame
            // does not try the same failing target.
            targetWidth_ = width, targetHeight_ = height;
            samples_ = 1;
            return false;
        }
    }
    // Reached with an unchanged size as well, where no framebuffer means that an earlier attempt
    // settled on one sample.
    if (msaaFbo_ == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    return true;
}

// Made only when the copy is first needed, at the target's size. ReleaseFrameTarget drops it
// together with the multisampled buffers, so the two sizes stay equal. It leaves its framebuffer
// bound; the caller binds what it needs next.
bool Renderer::MakeResolveTarget() {
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Renderer::ResolveFrameTarget() {
    // Straight into the window where the GL lets samples resolve into its format (desktop GL
    // does); GL ES resolves only into a target of the same format, so there the samples go into
    // one of ours first and that is copied into the window. The first frame finds out which.
    if (resolve_ != Resolve::ThroughCopy) {
        const bool asking = resolve_ == Resolve::Unknown;
        // Errors left by earlier calls are cleared first, so that the check after the copy speaks
        // for the copy alone.
        if (asking)
            while (glGetError() != GL_NO_ERROR) {
            }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (asking) resolve_ = glGetError() == GL_NO_ERROR ? Resolve::Direct : Resolve::ThroughCopy;
        // If the direct way has just failed, control goes on to the copy below, so the frame that
        // found out is still shown.
        if (resolve_ == Resolve::Direct) return;
    }
    if (resolveFbo_ == 0 && !MakeResolveTarget()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisample resolve needs rectangles of the same size, so this first copy gathers the
    // samples and the second, from a plain buffer, moves the result into the window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::SetSamples(int wanted) {
    wantedSamples_ = std::max(1, wanted);
    ReleaseFrameTarget();  // the next frame makes its target anew
}

// Can be called at any time, as GL ignores the name 0. The zeroed size makes UseFrameTarget build
// again at the next frame, while resolve_ keeps its answer, since that depends on the GL and not
// on the size.
void Renderer::ReleaseFrameTarget() {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    glDeleteRenderbuffers(1, &resolveColor_);
    msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

// Draws the 2D list in one call, without a depth test, so what was added later covers what was
// added earlier. Positions are in pixels of the frame's size.
void Renderer::DrawScreen() {
    if (ui_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    Mat4 ortho = Mat4::Ortho2D(float(width_), float(height_));
    glUniformMatrix4fv(glGetUniformLocation(uiProgram_, "uProjection"), 1, GL_FALSE, ortho.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(glGetUniformLocation(uiProgram_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glUniform1i(glGetUniformLocation(uiProgram_, "uPictures"), 1);
    // Unit 0 is made active again, because texture calls elsewhere, such as those in MakeTexture,
    // act on whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui_.size() * sizeof(Vertex2D)), ui_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(ui_.size()));
    ++drawCalls_;
}

// Reads the framebuffer that is bound, which after EndFrame is the window's, so it should be
// called before the buffers are swapped: their contents are undefined afterwards.
std::vector<unsigned char> Renderer::ReadPixels() const {
    std::vector<unsigned char> pixels(size_t(width_) * height_ * 3);
    // Rows are read without padding. At 101 pixels a row has 303 bytes; the default alignment of 4
    // would make it 304 and run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; pictures' rows top down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = size_t(width_) * 3;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels[size_t(height_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
    return flipped;
}

bool Renderer::Screenshot(const std::string& path, std::string& error) const {
    return WritePng(path, width_, height_, ReadPixels(), error);
}

// Expects tightly packed rows of width * 3 bytes, top row first, as ReadPixels returns them. The
// PNG is encoded in memory before the file is touched, so a failed encoding writes nothing.
bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
                        std::string& error) {
    std::string png;
    // The encoder takes a plain function pointer, so the lambda may capture nothing; the string
    // reaches it through the context argument.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    // An empty text from the writer means success.
    error = engine::WriteWholeFile(path, png);
    return error.empty();
}

}  // namespace desktop
