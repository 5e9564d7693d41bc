#include "app/desktop/grass_layer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/gl_program.h"
#include "app/desktop/meshes.h"
#include "app/desktop/renderer.h"

namespace desktop {

namespace {

// A blade's base is its transform's translation; the tuft is posed in its own space before the
// transform places it, as bend * tuft with the bend's columns x = (size.x, 0, 0),
// y = (lean.x, squash * upright, lean.z) * size.y, z = (0, 0, size.z). Normals go through the same
// matrix and face the eye (the blades are thin), so a blade is lit per vertex: its triangles are
// flat, which makes that the same as lighting each pixel.
const char* kGrassVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aBending;
uniform mat4 uViewProjection;
uniform vec3 uTuftSize;
uniform vec4 uTrample;
uniform float uTrampleLean;
uniform float uSway;
uniform float uTime;
uniform float uWiden;
uniform vec3 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vColor;
void main() {
    vec3 base = vec3(aRow0.w, aRow1.w, aRow2.w);
    vec2 lean = aBending.xz;
    float squash = 1.0;
    if (uTrample.w > 0.0) {
        vec2 away = base.xz - uTrample.xz;
        float distance = length(away);
        float push = 1.0 - distance / uTrample.w;
        if (push > 0.0 && distance > 1e-4) {
            lean += away / distance * (push * uTrampleLean);
            squash = 1.0 - 0.5 * push;
        }
    }
    float phase = uTime * 1.7 + base.x * 1.3 + base.z * 0.9;
    lean += uSway * vec2(sin(phase), cos(phase * 0.8));
    vec3 y = vec3(lean.x, squash * (0.5 + 0.5 * clamp(aBending.y, 0.0, 1.0)), lean.y) * uTuftSize.y;
    vec3 local = vec3(aPosition.x * uTuftSize.x, 0.0, aPosition.z * uTuftSize.z) * uWiden + aPosition.y * y;
    vec3 bentNormal = vec3(aNormal.x * uTuftSize.x, 0.0, aNormal.z * uTuftSize.z) + aNormal.y * y;
    vec4 p = vec4(local, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vec3 n = normalize(vec3(dot(aRow0.xyz, bentNormal), dot(aRow1.xyz, bentNormal), dot(aRow2.xyz, bentNormal)));
    if (dot(n, uEye - world) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vColor = uColor * (uAmbient + uLightColor * diffuse);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kGrassFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// How far a blade leans at most: away from the trampling object, and with the sway.
constexpr float kTrampleLean = 0.9f;
constexpr float kSway = 0.06f;

bool OutsideView(engine::Vector3 lo, engine::Vector3 hi, std::span<const engine::Vector4> frustum) {
    for (const engine::Vector4& p : frustum) {
        engine::Vector3 far{p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
    }
    return false;
}

}  // namespace

bool GrassLayer::Init(std::string& error) {
    program_ = LinkProgram(kGrassVertex, kGrassFragment, error);
    if (!program_) return false;
    tuft_ = BuildMesh(MeshKind::GrassTuft);
    glGenBuffers(1, &twoBlades_);
    return true;
}

void GrassLayer::Shutdown() {
    for (auto& [key, batch] : batches_) Release(batch);
    batches_.clear();
    queued_.clear();
    glDeleteBuffers(1, &twoBlades_);
    glDeleteProgram(program_);
    program_ = twoBlades_ = 0;
    twoBladesTufts_ = 0;
}

void GrassLayer::Release(Batch& batch) {
    glDeleteVertexArrays(1, &batch.vao);
    glDeleteBuffers(1, &batch.vertices);
    batch.vao = batch.vertices = 0;
}

namespace {
// What the GPU holds per vertex of a tuft: the tuft's vertex and its blade's instance values.
struct GrassVertex {
    Vertex tuft;
    GrassInstance blade;
};
static_assert(sizeof(GrassVertex) == 22 * sizeof(float));
}  // namespace

// The indices that pick the first two blades of every tuft, for up to `tufts` tufts (into the
// element buffer every batch's vertex array holds, bound with one of them).
void GrassLayer::HaveTwoBladeIndices(size_t tufts) {
    if (tufts <= twoBladesTufts_) return;
    std::vector<GLuint> indices;
    indices.reserve(tufts * 6);
    for (size_t t = 0; t < tufts; ++t)
        for (GLuint v = 0; v < 6; ++v) indices.push_back(GLuint(t * kTuftVertices) + v);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, twoBlades_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    twoBladesTufts_ = tufts;
}

namespace {

engine::Vector3 BaseOf(const GrassInstance& blade) { return {blade.rows[3], blade.rows[7], blade.rows[11]}; }

// How far a posed blade reaches from its base: its height and its farthest lean.
float ReachOf(const GrassInstance& blade) {
    float scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(blade.rows[c] * blade.rows[c] + blade.rows[4 + c] * blade.rows[4 + c] +
                                          blade.rows[8 + c] * blade.rows[8 + c]));
    float lean = kTrampleLean + kSway + std::fabs(blade.bending[0]) + std::fabs(blade.bending[2]);
    return scale * (GrassLayer::kTuftSize.x + GrassLayer::kTuftSize.y * (1 + lean));
}
}  // namespace

void GrassLayer::Keep(uint64_t key, std::span<const GrassInstance> instances) {
    Batch& batch = batches_[key];
    if (batch.vao == 0) {
        glGenVertexArrays(1, &batch.vao);
        glGenBuffers(1, &batch.vertices);
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
        for (GLuint i = 0; i < 6; ++i) {
            const size_t offset = i < 2 ? i * 3 * sizeof(float) : 6 * sizeof(float) + (i - 2) * 4 * sizeof(float);
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, i < 2 ? 3 : 4, GL_FLOAT, GL_FALSE, sizeof(GrassVertex), reinterpret_cast<void*>(offset));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, twoBlades_);
        glBindVertexArray(0);
    }
    // In order along the batch's longer side, so that a chunk of neighbours in the list is a patch
    // of neighbours on the ground.
    Box all;
    for (const GrassInstance& blade : instances) {
        all.lo = engine::Vector3::Min(all.lo, BaseOf(blade));
        all.hi = engine::Vector3::Max(all.hi, BaseOf(blade));
    }
    const bool alongX = all.hi.x - all.lo.x > all.hi.z - all.lo.z;
    sorted_.assign(instances.begin(), instances.end());
    std::stable_sort(sorted_.begin(), sorted_.end(), [alongX](const GrassInstance& a, const GrassInstance& b) {
        return alongX ? BaseOf(a).x < BaseOf(b).x : BaseOf(a).z < BaseOf(b).z;
    });
    // Two layers, every other blade each: far away the first alone stands for both.
    layered_.clear();
    for (int layer = 0; layer < 2; ++layer)
        for (size_t i = size_t(layer); i < sorted_.size(); i += 2) layered_.push_back(sorted_[i]);
    // Every tuft written out whole, its blade's values on each of its vertices: one draw of a run
    // is then one long run of vertices, where a software GL sets up an instanced draw's pipeline
    // again for every instance.
    std::vector<GrassVertex> vertices;
    vertices.reserve(layered_.size() * kTuftVertices);
    for (const GrassInstance& blade : layered_)
        for (const Vertex& v : tuft_) vertices.push_back({v, blade});
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GrassVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(batch.vao);
    HaveTwoBladeIndices(layered_.size());
    glBindVertexArray(0);
    batch.count = sorted_.size();
    batch.chunks.assign((sorted_.size() + kChunkBlades - 1) / kChunkBlades, Box{});
    for (size_t i = 0; i < sorted_.size(); ++i) {
        Box& chunk = batch.chunks[i / kChunkBlades];
        const float reach = ReachOf(sorted_[i]);
        chunk.lo = engine::Vector3::Min(chunk.lo, BaseOf(sorted_[i]) - engine::Vector3{reach, reach, reach});
        chunk.hi = engine::Vector3::Max(chunk.hi, BaseOf(sorted_[i]) + engine::Vector3{reach, reach, reach});
    }
}

namespace {
struct Detail {
    int blades = 0;  // of a tuft's three; 0: outside the view
    int layers = 0;
    bool operator==(const Detail&) const = default;
};

// How a chunk draws, by how tall its nearest tuft stands on screen.
Detail DetailOf(const engine::Vector3& lo, const engine::Vector3& hi, const GrassView& view) {
    if (OutsideView(lo, hi, view.frustum)) return {};
    const bool perspective = view.projection.at(3, 2) != 0;
    float pixels = GrassLayer::kTuftSize.y * view.projection.at(1, 1) * float(view.height) * 0.5f;
    if (perspective) {
        const engine::Vector3 centre = (lo + hi) * 0.5f;
        const float depth = view.view.at(2, 0) * centre.x + view.view.at(2, 1) * centre.y + view.view.at(2, 2) * centre.z +
                            view.view.at(2, 3) - (hi - lo).magnitude() * 0.5f;
        pixels /= std::max(depth, 1e-3f);
    }
    if (pixels >= GrassLayer::kFullTuftPixels) return {3, 2};
    return {2, pixels >= GrassLayer::kThinTuftPixels ? 2 : 1};
}
}  // namespace

size_t GrassLayer::Add(uint64_t key, const GrassLook& look, const GrassView& view, int& culled) {
    auto found = batches_.find(key);
    if (found == batches_.end()) return 0;
    Batch& batch = found->second;
    batch.used = true;
    size_t drawn = 0;
    // Each run of chunks in view that draws alike is one draw per layer it draws.
    const size_t perLayer = kChunkBlades / 2, firstLayer = (batch.count + 1) / 2, layerSize[2] = {firstLayer, batch.count - firstLayer};
    for (size_t c = 0; c < batch.chunks.size();) {
        const Detail detail = DetailOf(batch.chunks[c].lo, batch.chunks[c].hi, view);
        size_t end = c + 1;
        while (end < batch.chunks.size() && DetailOf(batch.chunks[end].lo, batch.chunks[end].hi, view) == detail) ++end;
        for (int layer = 0; layer < detail.layers; ++layer) {
            const size_t first = c * perLayer, last = std::min(end * perLayer, layerSize[layer]);
            if (last <= first) continue;
            const float widen = detail.layers == 1 ? kThinWiden : 1;
            queued_.push_back({&batch, (layer == 0 ? 0 : firstLayer) + first, last - first, detail.blades, widen, look, 0});
            drawn += last - first;
        }
        c = end;
    }
    culled += int(batch.count - drawn);
    return drawn;
}

void GrassLayer::Draw(const Mat4& viewProjection, const Light& light, engine::Vector3 eye, int& drawCalls, size_t& triangles) {
    if (queued_.empty()) return;
    for (Queued& q : queued_) {
        const size_t firstLayer = (q.batch->count + 1) / 2, inLayer = q.first >= firstLayer ? q.first - firstLayer : q.first;
        const Box& near = q.batch->chunks[inLayer / (kChunkBlades / 2)];
        const Box& far = q.batch->chunks[(inLayer + q.count - 1) / (kChunkBlades / 2)];
        q.distance = ((near.lo + far.hi) * 0.5f - eye).sqrMagnitude();
    }
    std::sort(queued_.begin(), queued_.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    glUseProgram(program_);
    glDisable(GL_CULL_FACE);
    SetViewAndLight(program_, viewProjection, light, eye);
    glUniform3f(glGetUniformLocation(program_, "uTuftSize"), kTuftSize.x, kTuftSize.y, kTuftSize.z);
    glUniform1f(glGetUniformLocation(program_, "uTrampleLean"), kTrampleLean);
    glUniform1f(glGetUniformLocation(program_, "uSway"), kSway);
    const GLint trample = glGetUniformLocation(program_, "uTrample"), color = glGetUniformLocation(program_, "uColor"),
                time = glGetUniformLocation(program_, "uTime"), widen = glGetUniformLocation(program_, "uWiden");
    for (const Queued& q : queued_) {
        glUniform4f(trample, q.look.trample.x, q.look.trample.y, q.look.trample.z, q.look.trample.w);
        glUniform3f(color, q.look.color.r, q.look.color.g, q.look.color.b);
        glUniform1f(time, q.look.time);
        glUniform1f(widen, q.widen);
        glBindVertexArray(q.batch->vao);
        // A tuft's blades are its triangles in turn: all three, or the first two by the indices.
        if (q.blades == 3) {
            glDrawArrays(GL_TRIANGLES, GLint(q.first * kTuftVertices), GLsizei(q.count * kTuftVertices));
        } else {
            glDrawElements(GL_TRIANGLES, GLsizei(q.count * 6), GL_UNSIGNED_INT, reinterpret_cast<void*>(q.first * 6 * sizeof(GLuint)));
        }
        ++drawCalls;
        triangles += q.count * size_t(q.blades);
    }
    glBindVertexArray(0);
    queued_.clear();
}

void GrassLayer::EndFrame() {
    queued_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            Release(it->second);
            it = batches_.erase(it);
        }
    }
}

}  // namespace desktop
