#pragma once
// Grass blades drawn by the GPU. Each batch's instances (a blade's transform and its
// "_CollisionBending" vector) go up once into a buffer of their own, written out as every tuft's
// vertices with its blade's values on each, and stay there for as long as the batch is drawn every
// frame; the vertex shader poses every blade (its lean away from the
// trampling object inside the "_Trample" radius, the batch's bending, a slight sway in time) and
// lights it, and the fragment shader only writes the colour. A frame costs a draw call per batch in
// view and no work per blade on the CPU.
// On upload a batch's blades are put in order along its longer side and cut into chunks of
// kChunkBlades, each with the box its posed blades stay in, and laid out in the buffer as two
// layers of every other blade: a frame draws only the runs of chunks that reach into the view (one
// run a layer for a lawn's strip of columns), the far ones from the first layer alone, so a
// software GL shades no vertex of the blades out of sight. Batches are drawn nearest first, so blades hidden behind
// nearer ones fail the depth test before they are shaded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl.h"
#include "app/desktop/mat4.h"
#include "app/desktop/meshes.h"
#include "platform/core/math.h"
#include "platform/visual/vector4.h"

namespace desktop {

struct Light;

// What the GPU holds per blade.
struct GrassInstance {
    float rows[12];     // the first three rows of the blade's transform (a tuft of 1 high at scale 1)
    float bending[4];   // its "_CollisionBending": xz lean, y how upright (1 fully)
};

// The camera a frame's grass is seen through.
struct GrassView {
    std::span<const engine::Vector4> frustum;  // planes: inside where dot(xyz, p) + w >= 0
    const Mat4& view;
    const Mat4& projection;
    int height;  // of the frame, in pixels
};

// What one draw of a batch shares.
struct GrassLook {
    engine::Color color;
    engine::Vector4 trample;  // "_Trample": xyz the trampling object, w its radius (0: none)
    float time = 0;           // seconds, for the sway
};

class GrassLayer {
public:
    // A tuft of one unit at scale 1 is this large in the world.
    static constexpr engine::Vector3 kTuftSize{0.35f, 0.3f, 0.35f};

    bool Init(std::string& error);
    void Shutdown();

    bool Has(uint64_t key) const { return batches_.count(key) != 0; }
    // Uploads a batch's instances under `key` (replacing what it held).
    void Keep(uint64_t key, std::span<const GrassInstance> instances);
    static constexpr size_t kChunkBlades = 50;
    // Far copies of a tuft: under kFullTuftPixels tall on screen a tuft draws two of its three
    // blades; under kThinTuftPixels only every other tuft draws, kThinWiden times as wide, so the
    // lawn keeps its cover. At that size the eye sees no difference, and a software GL sets up
    // every small triangle.
    static constexpr float kFullTuftPixels = 16, kThinTuftPixels = 11, kThinWiden = 1.41f;

    // Draws the kept batch's chunks that reach into the view this frame: the number of blades
    // drawn; the others add to `culled`.
    size_t Add(uint64_t key, const GrassLook& look, const GrassView& view, int& culled);
    // Draws the frame's batches nearest to `eye` first; counts its calls and triangles.
    void Draw(const Mat4& viewProjection, const Light& light, engine::Vector3 eye, int& drawCalls, size_t& triangles);
    // Lets go of the batches that were not drawn this frame (culled ones count as drawn).
    void EndFrame();

private:
    struct Box {
        engine::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    };
    struct Batch {
        GLuint vao = 0, vertices = 0;  // every tuft's vertices, each with its blade's values
        size_t count = 0;
        std::vector<Box> chunks;  // the boxes the posed blades of each chunk stay in
        bool used = false;        // drawn (or culled) this frame
    };
    // A run of a batch's blades to draw.
    struct Queued {
        const Batch* batch;
        size_t first, count;  // in the buffer: the first layer, then the second
        int blades;           // of each tuft
        float widen;
        GrassLook look;
        float distance;
    };
    static constexpr size_t kTuftVertices = 9;  // three blades of a triangle each
    void Release(Batch& batch);
    void HaveTwoBladeIndices(size_t tufts);

    GLuint program_ = 0, twoBlades_ = 0;
    size_t twoBladesTufts_ = 0;
    std::vector<Vertex> tuft_;
    std::unordered_map<uint64_t, Batch> batches_;
    std::vector<Queued> queued_;
    std::vector<GrassInstance> sorted_, layered_;  // scratch
};

}  // namespace desktop
