// The visual state the renderer draws: materials (shared or an own copy), particle systems,
// blend shapes, line renderers, instanced draws and the authored look components.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/visual/graphics.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/particle_system.h"
#include "platform/visual/renderer.h"
#include "platform/visual/shape.h"
#include "platform/visual/visual_system.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares by component within a tolerance, for results that pass through rotations and are not
// exact in floating point.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

using VisualTest = testing_support::EngineTest;

// ---------------------------------------------------------------- materials

TEST_F(VisualTest, MaterialPropertiesReadBackByNameAndIdAndDefaultWhenAbsent) {
    Material m("Grass");
    EXPECT_EQ(m.color(), Color::white()) << "a fresh material is white";
    m.SetFloat("_TessellationUniform", 3);
    m.SetVector("_Trample", {1, 2, 3, 0.5f});
    m.SetColor("_Tint", Color{0.1f, 0.2f, 0.3f, 1});
    m.SetTexture("_MainTex", "happy_1");
    // Names and ids address the same property: it was set by name above and is read by id below.
    const int32_t trample = Shader::PropertyToID("_Trample");
    EXPECT_EQ(trample, Shader::PropertyToID("_Trample")) << "ids are stable";
    EXPECT_EQ(Shader::PropertyName(trample), "_Trample");
    EXPECT_EQ(m.GetFloat("_TessellationUniform"), 3);
    EXPECT_EQ(m.GetVector(trample), (Vector4{1, 2, 3, 0.5f}));
    EXPECT_EQ(m.GetColor("_Tint"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(m.GetVector("_Tint"), (Vector4{0.1f, 0.2f, 0.3f, 1})) << "a colour is a vector to the shader";
    EXPECT_EQ(m.mainTexture(), "happy_1");
    m.SetFloat("_TessellationUniform", 1);
    EXPECT_EQ(m.GetFloat("_TessellationUniform"), 1) << "setting again replaces";

    // A missing property reads as zero or empty; HasProperty tells absent from a stored zero.
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.GetFloat("_Missing"), 0);
    EXPECT_EQ(m.GetVector("_Missing"), Vector4{});
    EXPECT_EQ(m.GetTexture("_Missing"), "");
    EXPECT_TRUE(m.GetVectorArray("_Missing").empty());
}

TEST_F(VisualTest, RenderersShareALibraryMaterialUntilOneAsksForItsOwnCopy) {
    Renderer* a = GameObject::Create("PatchA")->AddComponent<MeshRenderer>();
    Renderer* b = GameObject::Create("PatchB")->AddComponent<MeshRenderer>();
    // Two renderers that name the same library material get the same object, not equal copies, as
    // the pointer checks below show.
    a->SetSharedMaterial("FieldGrass");
    b->SetSharedMaterial("FieldGrass");
    Material* shared = a->sharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(MaterialLibrary::Find("FieldGrass"), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    shared->SetFloat("_TessellationUniform", 2);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_TessellationUniform"), 2) << "a change of the shared material shows everywhere";

    // The first call to material() makes the copy and switches this renderer to it; later calls
    // return the same one. Code that only wants to read should use sharedMaterial(), which makes
    // no copy.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "FieldGrass (Instance)");
    EXPECT_EQ(own->GetFloat("_TessellationUniform"), 2) << "the copy starts with the shared values";
    EXPECT_EQ(a->material(), own) << "made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws with its copy";
    // Changing the copy must leave the library material, and so the other renderer, white.
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

    // A Ref reads as null once its object is gone, so it can show that the copy was dropped where
    // a raw pointer would dangle.
    Ref<Material> ownRef = own;
    a->SetSharedMaterial("FieldGrass");
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_FALSE(ownRef) << "the dropped copy reads as gone";
    EXPECT_EQ(a->sharedMaterial(), shared);

    // Sharing another renderer's own copy.
    b->SetSharedMaterial(a->material());
    EXPECT_EQ(b->sharedMaterial(), a->sharedMaterial());
    EXPECT_FALSE(b->hasOwnMaterial());
}

TEST_F(VisualTest, ARendererWithoutMaterialStillGivesAnOwnCopy) {
    Renderer* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // With nothing to copy from, material() still creates a material, and the renderer draws with
    // it from then on.
    ASSERT_NE(r->material(), nullptr);
    r->material()->SetMainTexture("sad_2");
    EXPECT_EQ(r->sharedMaterial()->mainTexture(), "sad_2");
}

TEST_F(VisualTest, ResettingTheEngineEmptiesTheLibraryWithoutPullingMaterialsFromUnderTheScene) {
    // Held by Ref, because the material is destroyed during the test and must then read as null.
    Ref<Material> grass = MaterialLibrary::Get("Grass");
    grass->SetFloat("_TessellationUniform", 3);
    Engine::Get().Reset();
    EXPECT_EQ(MaterialLibrary::Find("Grass"), nullptr);
    EXPECT_TRUE(grass) << "still readable while the old scene is torn down";
    // Reset empties the library at once, but the material itself lives until the next step.
    Frame();
    EXPECT_FALSE(grass);
    // Get makes a material when the name is unknown, while Find returned null above; the old value
    // of 3 must not come back.
    EXPECT_EQ(MaterialLibrary::Get("Grass")->GetFloat("_TessellationUniform"), 0) << "a fresh one";
}

// ---------------------------------------------------------------- particles

class ParticleTest : public VisualTest {
protected:
    // The object is switched off while the system is added and set up, so it cannot start playing
    // with default settings before playOnAwake is cleared.
    ParticleSystem* MakeSystem(const char* name = "Dust", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 2;
        ps->emission.rateOverTime = 30;  // half a particle per headless frame
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, PlayingEmitsAtTheRateAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_FALSE(ps->isPlaying()) << "playOnAwake off";
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // One second at 30 a second gives 30 particles, with one either way allowed for rounding at
    // the frame edges.
    Frames(60);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // Three seconds in all have passed. Particles live for 2 s, so the count settles at 30 times
    // 2, or 60, instead of growing to 90.
    Frames(120);
    EXPECT_NEAR(ps->particleCount(), 60, 1) << "births and deaths balance after one lifetime";
    for (const ParticleSystem::Particle& p : ps->particles()) {
        EXPECT_GE(p.age, 0);
        // Strictly less: a particle whose age reaches its lifetime is removed in that step.
        EXPECT_LT(p.age, p.lifetime);
    }
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsTheParticlesLiveOutUnlessCleared) {
    ParticleSystem* ps = MakeSystem();
    ps->Play();
    Frames(60);
    const int alive = ps->particleCount();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "particles still alive";
    // Half a second after the stop, the oldest particles are about 1.5 s old, so none has reached
    // its 2 s yet.
    Frames(30);
    EXPECT_LE(ps->particleCount(), alive) << "no more are born";
    EXPECT_GT(ps->particleCount(), 0);
    // Now 2.5 s after the stop, which is longer than a full lifetime, so even the youngest
    // particle is dead.
    Frames(120);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(VisualSystem::Get().liveParticleSystems(), 0u) << "a dead system costs nothing per frame";

    ps->Play();
    Frames(30);
    // This mode skips the fade-out: the system is stopped at once, where a plain Stop would wait
    // for the last particle.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Frames(30);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "clearing keeps it playing";
    Frames(30);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, APlayingSystemIsNotRestartedByPlay) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.burstCount = 5;
    ps->Play();
    // The burst appears inside Play itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 5) << "the burst comes at the start";
    Frames(30);
    const float time = ps->time();
    // Play on a playing system changes nothing, so callers may repeat it without a second burst or
    // a reset clock.
    ps->Play();
    EXPECT_EQ(ps->time(), time);
    ps->Stop();
    // The clock starts over although particles from before the stop are still alive; emission
    // having ended is enough.
    ps->Play();
    EXPECT_EQ(ps->time(), 0) << "after a stop, Play starts over";
}

TEST_F(ParticleTest, ACycleThatDoesNotLoopStopsEmittingThenStopsPlayingWhenItsParticlesDie) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.5f;
    ps->emission.burstCount = 4;
    ps->Play();
    Frames(30);
    EXPECT_TRUE(ps->isEmitting());
    // Frame 61 is at 1.017 s, just past the 1 s cycle. Emission has ended, but particles born in
    // the last half second remain.
    Frames(31);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its last particles are still alive";
    // Frame 92 is at 1.533 s, after the latest possible death at 1.5 s: the 1 s cycle plus the 0.5
    // s lifetime.
    Frames(31);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ALoopingSystemBurstsEveryCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 0.5f;
    // Longer than the whole test, so no particle dies and the count is the sum of all bursts. The
    // rate is zero so that only bursts add to it.
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 0;
    ps->emission.burstCount = 3;
    ps->Play();
    // Three cycle starts with 3 particles each make 9; frame 61 steps just past the start at 1.0
    // s.
    Frames(61);  // cycles start at 0, 0.5 and 1.0 s
    EXPECT_EQ(ps->particleCount(), 9);
}

TEST_F(ParticleTest, EmissionRateCanChangeWhilePlayingAndMaxParticlesCaps) {
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 10;
    ps->Play();
    // The rate alone would give about 30 particles in this second, so the 10 seen here come from
    // the cap.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 10);
    // Removes the ten living particles, so that a count of zero after the next second means no
    // births. Rate zero does not stop the system itself.
    ps->Clear();
    ps->emission.rateOverTime = 0;
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, SwitchingTheObjectOffClearsItAndOnAgainReplaysIt) {
    ParticleSystem* ps = MakeSystem();
    // MakeSystem turned this off and has already activated the object, so the setting first
    // matters when the object is switched on again below.
    ps->main.playOnAwake = true;
    ps->emission.burstCount = 2;
    ps->Play();
    Frames(30);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Refused, and not remembered for later: the restart below comes from playOnAwake.
    ps->Play();
    EXPECT_FALSE(ps->isPlaying()) << "an object switched off plays nothing";
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Exactly the burst: the continuous rate needs a step to add to it, and the particles from
    // before are gone.
    EXPECT_EQ(ps->particleCount(), 2) << "restarted from its start";
}

TEST_F(ParticleTest, PlayAndStopReachTheChildSystems) {
    ParticleSystem* parent = MakeSystem("Effect");
    // Parented by transform, which is what Play and Stop follow by default.
    ParticleSystem* child = MakeSystem("Sparks", parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    // With false, the call reaches this system alone, so the child stays as the parent's Stop left
    // it.
    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleTest, ParticlesFreezeWithGameTime) {
    ParticleSystem* ps = MakeSystem();
    ps->Play();
    Frames(30);
    const int count = ps->particleCount();
    // At scale zero, neither births nor ages advance, so the count stays the same for a whole
    // second.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(ps->particleCount(), count);
}

TEST_F(ParticleTest, TheSystemIsItsOwnRendererWithAMaterial) {
    ParticleSystem* ps = MakeSystem();
    ps->SetSharedMaterial("Emoji");
    Renderer* renderer = ps->GetComponent<Renderer>();
    // A particle system is itself a renderer, so asking the object for a Renderer returns the same
    // component, and the copy rule for materials holds for it too.
    ASSERT_EQ(renderer, ps);
    renderer->material()->SetTexture("_MainTex", "love_0");
    EXPECT_EQ(MaterialLibrary::Find("Emoji")->mainTexture(), "");
    EXPECT_EQ(ps->sharedMaterial()->mainTexture(), "love_0");
}

// ---------------------------------------------------------------- meshes, lines, draws

TEST_F(VisualTest, BlendShapeWeightsAreClampedAndOutOfRangeIndicesIgnored) {
    auto* skin = GameObject::Create("Cow")->AddComponent<SkinnedMeshRenderer>();
    skin->blendShapes = {{"Full", 0}, {"Wool", 10}};
    EXPECT_EQ(skin->GetBlendShapeIndex("Wool"), 1);
    EXPECT_EQ(skin->GetBlendShapeIndex("Horns"), -1);
    struct Case {
        int index;
        float set, expected0, expected1;
    };
    // The cases run in order on one mesh, so each expected pair includes what the earlier cases
    // left. Weights are held to 0..100: 150 becomes 100 and -5 becomes 0. Indices 2 and -1 match
    // no shape and change nothing.
    const Case cases[] = {{0, 42, 42, 10}, {0, 150, 100, 10}, {1, -5, 100, 0}, {2, 50, 100, 0}, {-1, 50, 100, 0}};
    for (const Case& c : cases) {
        skin->SetBlendShapeWeight(c.index, c.set);
        EXPECT_EQ(skin->GetBlendShapeWeight(0), c.expected0) << "set " << c.index << " to " << c.set;
        EXPECT_EQ(skin->GetBlendShapeWeight(1), c.expected1) << "set " << c.index << " to " << c.set;
    }
    // Reading out of range gives zero instead of failing.
    EXPECT_EQ(skin->GetBlendShapeWeight(7), 0);
}

TEST_F(VisualTest, LinePointsAreSetOneByOneOrAllAtOnceAndReadInWorldSpace) {
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    // The count comes first, because SetPosition only fills points that exist and does not grow
    // the line.
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(1, {2, 0, 5});
    line->SetPosition(2, {9, 9, 9});  // out of range: ignored
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), (Vector3{2, 0, 5}));
    EXPECT_EQ(line->WorldPositions()[0], (Vector3{1, 0, 0})) << "world-space points are taken as they are";
    line->useWorldSpace = false;
    // The same stored point is now read as local: 1 plus the object's x of 10 gives 11. The switch
    // changes the reading, not the points.
    EXPECT_EQ(line->WorldPositions()[0], (Vector3{11, 0, 0}));
    // Setting all points at once also sets the count, here from 2 to 3; lowering the count
    // afterwards keeps the points at the front.
    line->SetPositions({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPositionCount(1);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}}));
}

// Draws grass in batches of 1000 every frame, reusing one property block, as the grass does.
class GrassDrawer : public Component {
public:
    std::vector<std::vector<Matrix4x4>> batches;
    Material* material = nullptr;
    void Update() override {
        // One block serves all batches and is overwritten for each, so a recorded draw has to copy
        // its contents. Stored by reference, all three draws would show the last batch's values.
        MaterialPropertyBlock block;
        for (size_t b = 0; b < batches.size(); ++b) {
            // The batch number goes into y as a marker, by which the test tells the draws'
            // properties apart.
            block.SetVectorArray("_CollisionBending", std::vector<Vector4>(batches[b].size(), Vector4{0, float(b), 0, 0}));
            Graphics::DrawMeshInstanced("GrassBlade", 0, material, batches[b], &block, ShadowCastingMode::Off, false, 0);
        }
    }
};

TEST_F(VisualTest, InstancedDrawsAreRecordedForTheFrameWithTheirOwnPropertyCopies) {
    auto* drawer = GameObject::Create("Grass")->AddComponent<GrassDrawer>();
    drawer->material = MaterialLibrary::Get("GrassBlades");
    // Three batches of 1000 zero matrices; only the first matrix of the first batch is filled in
    // below.
    drawer->batches.assign(3, std::vector<Matrix4x4>(1000));
    drawer->batches[0][0] = Matrix4x4::TRS({1, 0, 2}, Quaternion::identity(), Vector3::one());
    Frame();
    auto draws = Graphics::InstancedMeshes();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].mesh, "GrassBlade");
    EXPECT_EQ(draws[0].material.get(), drawer->material);
    EXPECT_EQ(draws[0].matrices.size(), 1000u);
    EXPECT_EQ(draws[0].matrices[0].GetPosition(), (Vector3{1, 0, 2}));
    EXPECT_EQ(draws[0].matrices[1], Matrix4x4{}) << "unused entries stay zero";
    EXPECT_EQ(draws[0].castShadows, ShadowCastingMode::Off);
    for (size_t b = 0; b < 3; ++b)
        EXPECT_EQ(draws[b].properties.GetVectorArray("_CollisionBending").at(999).y, float(b))
            << "each draw keeps the block as it was when drawn";

    // The draws are issued again in each Update, so three more frames would make twelve if earlier
    // ones were kept.
    Frames(3);
    EXPECT_EQ(Graphics::InstancedMeshes().size(), 3u) << "one frame's draws, not an accumulation";
    // Disabling stops the Update calls; the list is then empty after the next frame, with nothing
    // left of the last draw.
    drawer->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Graphics::InstancedMeshes().empty());
}

TEST_F(VisualTest, InstancedDrawsWithoutMaterialOrOverTheLimitAreRefused) {
    std::vector<Matrix4x4> tooMany(Graphics::kMaxInstancesPerDraw + 1);
    Graphics::DrawMeshInstanced("GrassBlade", 0, MaterialLibrary::Get("G"), tooMany);
    // Ten instances are well within the limit, so the missing material alone causes this refusal;
    // the draw before it had a material and was refused for its size.
    Graphics::DrawMeshInstanced("GrassBlade", 0, nullptr, std::span(tooMany).first(10));
    EXPECT_TRUE(Graphics::InstancedMeshes().empty());
    // Exactly the limit is accepted, and the draw is listed at once, without a frame in between.
    Graphics::DrawMeshInstanced("GrassBlade", 0, MaterialLibrary::Get("G"), std::span(tooMany).first(Graphics::kMaxInstancesPerDraw));
    EXPECT_EQ(Graphics::InstancedMeshes().size(), 1u);
}

TEST_F(VisualTest, TRSPlacesScalesAndTurnsPoints) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1});  // +X turns to -Z, doubled, then moved
    // Multiplying by the identity must change nothing. By hand, +Z turns to +X, doubles to (2, 0,
    // 0) and moves to (3, 2, 3), by either route.
    ExpectNear((Matrix4x4::identity() * m).MultiplyPoint3x4({0, 0, 1}), m.MultiplyPoint3x4({0, 0, 1}));
}

// ---------------------------------------------------------------- look components

TEST_F(VisualTest, ShapeBoundsFollowSizeOffsetAndRotation) {
    struct Case {
        Vector3 size, offset, rotation, min, max;
    };
    // Case one: half the size, 1, 0.5 and 2, around a centre raised by 0.5 gives y from 0 to 1.
    // Case two: a quarter turn about Y swaps the x and z extents, so 2 by 4 becomes 4 by 2. Case
    // three: a flat 10 by 10 shape moved by 5 starts at the origin.
    const Case cases[] = {
        {{2, 1, 4}, {0, 0.5f, 0}, {0, 0, 0}, {-1, 0, -2}, {1, 1, 2}},
        {{2, 1, 4}, {0, 0, 0}, {0, 90, 0}, {-2, -0.5f, -1}, {2, 0.5f, 1}},
        {{10, 0, 10}, {5, 0, 5}, {0, 0, 0}, {0, 0, 0}, {10, 0, 10}},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.size = c.size;
        shape.offset = c.offset;
        shape.rotation = c.rotation;
        const Bounds b = shape.localBounds();
        ExpectNear(b.min(), c.min);
        ExpectNear(b.max(), c.max);
    }
}

TEST_F(VisualTest, AShapeIsTintedByItsMeshRenderersMaterial) {
    GameObject* go = GameObject::Create("Patch");
    auto* shape = go->AddComponent<Shape>();
    shape->color = {0.5f, 1, 0.5f, 1};
    // Without a renderer there is no tint, and the shape's own colour is used unchanged.
    EXPECT_EQ(shape->DrawColor(), shape->color);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial("Field");
    MaterialLibrary::Get("Field")->SetColor(Color{0.5f, 0.5f, 1, 0.5f});
    // The two colours are multiplied channel by channel, alpha included: 0.5 x 0.5 = 0.25, 1 x 0.5
    // = 0.5, 0.5 x 1 = 0.5 and 1 x 0.5 = 0.5.
    EXPECT_EQ(shape->DrawColor(), (Color{0.25f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(VisualTest, CopiesKeepTheAuthoredLookOfEveryVisualComponent) {
    // One object carries all the visual components, each with values unlike its defaults, so that
    // a field lost in copying shows up. A new authored field needs a line here and a check below.
    GameObject* go = GameObject::Create("Pen");
    auto* shape = go->AddComponent<Shape>();
    shape->kind = ShapeKind::Torus;
    shape->color = Color::red();
    shape->size = {3, 0.1f, 3};
    shape->offset = {0, 0.05f, 0};
    shape->rotation = {0, 45, 0};
    auto* light = go->AddComponent<DirectionalLight>();
    light->direction = {0, -1, 0};
    light->ambient = Color::black();
    auto* skin = go->AddComponent<SkinnedMeshRenderer>();
    skin->blendShapes = {{"Full", 30}};
    skin->SetSharedMaterial("Cow");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{1, 2, 3}});
    line->startWidth = 0.3f;
    line->endColor = Color::blue();
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startColor = Color::green();
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 200;

    GameObject* copy = Instantiate(go);
    const auto* s = copy->GetComponent<Shape>();
    EXPECT_EQ(s->kind, ShapeKind::Torus);
    EXPECT_EQ(s->color, Color::red());
    EXPECT_EQ(s->size, (Vector3{3, 0.1f, 3}));
    EXPECT_EQ(s->offset, (Vector3{0, 0.05f, 0}));
    EXPECT_EQ(s->rotation, (Vector3{0, 45, 0}));
    EXPECT_EQ(copy->GetComponent<DirectionalLight>()->direction, (Vector3{0, -1, 0}));
    EXPECT_EQ(copy->GetComponent<DirectionalLight>()->ambient, Color::black());
    EXPECT_EQ(copy->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 30);
    // The copy keeps the material by its library name.
    EXPECT_EQ(copy->GetComponent<SkinnedMeshRenderer>()->materialName(), "Cow");
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->positions(), (std::vector<Vector3>{{1, 2, 3}}));
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->startWidth, 0.3f);
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->endColor, Color::blue());
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->main.startColor, Color::green());
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->emission.rateOverTime, 200);

    // Torus is written as "torus", while reading also takes "ring" for the same kind, so text that
    // says "ring" comes back as "torus" when written again.
    EXPECT_EQ(EnumToName(ShapeKind::Torus), std::string("torus"));
    ShapeKind ring{};
    EXPECT_TRUE(EnumFromName("ring", ring));
    EXPECT_EQ(ring, ShapeKind::Torus);
}

}  // namespace
