// The 3D scene as the window shows it: what is active is drawn where its transform and the main
// camera put it; movers cast blob shadows; see-through shapes blend back to front; particles,
// lines, recorded grass and world labels appear; repeated shapes share draw calls.
#include "desktop_fixture.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/visual/graphics.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/material.h"
#include "platform/visual/particle_system.h"

namespace desktop_test {
namespace {

constexpr Color kGround{0.4f, 0.4f, 0.4f, 1};  // lit, still well below white

int Brightness(Rgb p) { return p.r + p.g + p.b; }

class SceneViewTest : public WindowTest {
protected:
    // A light grey ground, a camera above and behind the origin, the sun; then a window.
    void SetUpYard(int width = 270, int height = 480) {
        MakeShape("Ground", ShapeKind::Plane, {}, {40, 1, 40}, kGround);
        MakeCamera({0, 6, -7}, {0, 0, 0});
        MakeSun();
        OpenWindow(width, height);
    }
    Rgb PixelOf(const Pixels& pixels, Vector3 world) const {
        Vector2 p = WindowPixelOf(world);
        return pixels.At(int(p.x), int(p.y));
    }
};

TEST_F(SceneViewTest, OnlyActiveObjectsWithEnabledShapesShow) {
    SetUpYard();
    Shape* box = MakeShape("Box", ShapeKind::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    GameObject* parent = GameObject::Create("Pen");
    Shape* child = MakeShape("Cow", ShapeKind::Sphere, {2, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, parent->transform());
    DrawFrame();
    EXPECT_TRUE(IsRed(PixelOf(ReadBack(), {0, 0.5f, 0})));
    EXPECT_TRUE(IsRed(PixelOf(ReadBack(), {2, 0.5f, 0})));

    box->gameObject()->SetActive(false);
    parent->SetActive(false);
    DrawFrame();
    Pixels hidden = ReadBack();
    EXPECT_EQ(hidden.Count(0, 0, hidden.width, hidden.height, IsRed), 0);

    box->gameObject()->SetActive(true);
    box->SetEnabled(false);
    parent->SetActive(true);
    child->transform()->SetPosition({-2, 0.5f, 0});  // moved while hidden: shows where it is now
    DrawFrame();
    Pixels shown = ReadBack();
    EXPECT_FALSE(IsRed(PixelOf(shown, {0, 0.5f, 0}))) << "a disabled shape draws nothing";
    EXPECT_TRUE(IsRed(PixelOf(shown, {-2, 0.5f, 0})));
    EXPECT_FALSE(IsRed(PixelOf(shown, {2, 0.5f, 0})));
}

TEST_F(SceneViewTest, ShapesTakeTheirOffsetSizeRotationAndMaterialTint) {
    SetUpYard();
    Shape* post = MakeShape("Post", ShapeKind::Box, {0, 0, 0}, {0.4f, 2, 0.4f}, {1, 1, 1, 1});
    post->offset = {1.5f, 1, 0};
    post->rotation = {0, 0, 90};  // lying along x
    post->gameObject()->AddComponent<MeshRenderer>()->material()->SetColor({1, 0.1f, 0.1f, 1});
    DrawFrame();
    Pixels pixels = ReadBack();
    // Lying down, two units long along x around (1.5, 1, 0): both ends show, the object's origin not.
    EXPECT_TRUE(IsRed(PixelOf(pixels, {0.7f, 1, 0})));
    EXPECT_TRUE(IsRed(PixelOf(pixels, {2.3f, 1, 0})));
    EXPECT_FALSE(IsRed(PixelOf(pixels, {1.5f, 2, 0})));
    EXPECT_FALSE(IsRed(PixelOf(pixels, {0, 0.2f, 0})));
}

TEST_F(SceneViewTest, MoversCastABlobShadowAndStillThingsDoNot) {
    SetUpYard();
    // Two floating balls: one is animated (a mover), the other is scenery.
    Shape* mover = MakeShape("Hen", ShapeKind::Sphere, {-1.5f, 1.5f, 0}, {0.8f, 0.8f, 0.8f}, {1, 1, 0, 1});
    mover->gameObject()->AddComponent<Animator>();
    MakeShape("Lamp", ShapeKind::Sphere, {1.5f, 1.5f, 0}, {0.8f, 0.8f, 0.8f}, {1, 1, 0, 1});
    DrawFrame();
    Pixels pixels = ReadBack();
    Rgb open = PixelOf(pixels, {0, 0.01f, 2});
    Rgb underMover = PixelOf(pixels, {-1.5f, 0.01f, 0});
    Rgb underLamp = PixelOf(pixels, {1.5f, 0.01f, 0});
    EXPECT_LT(Brightness(underMover), Brightness(open) - 60);
    EXPECT_NEAR(Brightness(underLamp), Brightness(open), 6);
    // Soft: lighter at the rim than in the middle.
    Rgb rim = PixelOf(pixels, {-1.5f + 0.4f, 0.01f, 0});
    EXPECT_GT(Brightness(rim), Brightness(underMover) + 10);
}

TEST_F(SceneViewTest, SeeThroughShapesBlendBackToFront) {
    // Against black, lit head on: the colours come out exactly as authored.
    MakeCamera({0, 1, -6}, {0, 1, 0}, Color::black());
    MakeSun()->direction = {0, 0, 1};
    OpenWindow(270, 480);
    // Made near first, so only sorting puts the far one under the near one.
    MakeShape("Near", ShapeKind::Box, {0, 1, -1}, {1, 1, 0.1f}, {0, 0, 1, 0.5f});
    MakeShape("Far", ShapeKind::Box, {0, 1, 1}, {3, 3, 0.1f}, {1, 0, 0, 0.5f});
    DrawFrame();
    Pixels pixels = ReadBack();
    Rgb both = PixelOf(pixels, {0, 1, -1});
    // Red first, then blue over it: a quarter red, half blue (the other order gives the reverse).
    EXPECT_NEAR(both.r, 64, 8);
    EXPECT_NEAR(both.b, 128, 8);
    Rgb farOnly = PixelOf(pixels, {1.2f, 1, 1});
    EXPECT_NEAR(farOnly.r, 128, 8);
    EXPECT_EQ(farOnly.b, 0);
}

TEST_F(SceneViewTest, RepeatedShapesShareDrawCallsAndUnseenOnesAreLeftOut) {
    SetUpYard();
    auto plant = [](float shift) {
        for (int i = 0; i < 400; ++i) {
            Vector3 p{float(i % 20) - 10 + shift, 0.3f, float(i / 20) - 10};
            MakeShape("Patch", ShapeKind::Box, p, {0.3f, 0.3f, 0.3f}, {0.2f, 0.8f, 0.2f, 1});
            MakeShape("Flower", ShapeKind::Sphere, p + Vector3{0, 0.4f, 0}, {0.2f, 0.2f, 0.2f}, {1, 0.8f, 0, 1});
            if (i % 10 == 0) MakeShape("Hen", ShapeKind::Capsule, p, {0.3f, 0.5f, 0.3f}, Color::white())->gameObject()->AddComponent<Animator>();
        }
    };
    plant(0);
    Canvas* hud = MakeCanvas("Hud");
    for (int i = 0; i < 20; ++i) MakeText("Count", hud->transform(), {0, float(i * 60 - 600)}, {600, 60}, "12/20", 40);
    DrawFrame();
    EXPECT_EQ(view_->counts().shapes, 1 + 800 + 40);
    EXPECT_EQ(view_->counts().shadows, 40);
    // The camera sees the middle of the grid only: the rest never reaches the GL.
    EXPECT_GT(renderer_->culledShapes(), 100);
    int calls = renderer_->drawCalls();
    // Planes, boxes, spheres and capsules (near ones finely cut, far ones coarsely), shadows, the UI.
    EXPECT_LE(calls, 1 + 2 * 3 + 1 + 1);

    plant(0.5f);
    DrawFrame();
    EXPECT_EQ(view_->counts().shapes, 1 + 1600 + 80);
    EXPECT_EQ(renderer_->drawCalls(), calls) << "twice the shapes, the same calls";
}

TEST_F(SceneViewTest, TheViewFollowsTheBlendedRig) {
    SetUpYard();
    MakeShape("Box", ShapeKind::Box, {4, 0.5f, 3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({4, 0.5f, 3});
    Camera::main()->gameObject()->AddComponent<CameraBrain>()->blendStyle = CameraBlendStyle::Cut;
    auto* rig = GameObject::Create("Follow")->AddComponent<VirtualCamera>();
    rig->follow = target->transform();
    rig->lookAt = target->transform();
    rig->followOffset = {0, 5, -5};
    DrawFrame();
    DrawFrame();
    Pixels pixels = ReadBack();
    EXPECT_TRUE(IsRed(pixels.At(pixels.width / 2, pixels.height / 2))) << "the rig looks at the box";
    Vector3 eye = Camera::main()->transform()->position();
    EXPECT_NEAR(eye.x, 4, 1e-3f);
    EXPECT_NEAR(eye.y, 5.5f, 1e-3f);
}

TEST_F(SceneViewTest, ParticlesLinesAndWorldLabelsShow) {
    SetUpYard();
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->transform()->SetPosition({-2, 1, 0});
    sparks->main.startSpeed = 0;
    sparks->main.startSize = 0.6f;
    sparks->main.startColor = {1, 0, 1, 1};
    sparks->emission.rateOverTime = 0;
    sparks->Emit(5);
    auto* line = GameObject::Create("Guide")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0.05f, -2}, {3, 0.05f, -2}});
    line->SetWidth(0.4f);
    line->SetColor({0, 0, 1, 1});
    auto* price = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    price->transform()->SetPosition({0, 2, 2});
    price->text = "$250";
    price->fontSize = 10;
    DrawFrame();
    Pixels pixels = ReadBack();
    Rgb spark = PixelOf(pixels, {-2, 1, 0});
    EXPECT_GT(spark.r, 200);
    EXPECT_LT(spark.g, 60);
    EXPECT_GT(spark.b, 200);
    Rgb guide = PixelOf(pixels, {1.5f, 0.05f, -2});
    EXPECT_LT(guide.r, 40);
    EXPECT_GT(guide.b, 200);
    Vector2 at = WindowPixelOf({0, 2, 2});
    EXPECT_GT(pixels.Count(int(at.x) - 40, int(at.y) - 15, int(at.x) + 40, int(at.y) + 15, IsWhite), 30) << "the price";
    EXPECT_EQ(view_->counts().labels, 1);

    price->gameObject()->SetActive(false);
    sparks->Clear();
    DrawFrame();
    Pixels after = ReadBack();
    EXPECT_EQ(after.Count(int(at.x) - 40, int(at.y) - 15, int(at.x) + 40, int(at.y) + 15, IsWhite), 0);
    EXPECT_LT(PixelOf(after, {-2, 1, 0}).b, 240);
}

TEST_F(SceneViewTest, AWorldSpaceCanvasHangsWhereItsTransformIs) {
    SetUpYard();
    Canvas* sign = MakeCanvas("PenSign");
    sign->renderMode = RenderMode::WorldSpace;
    sign->transform()->SetPosition({-1, 1.5f, 0});
    sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units to a world unit
    sign->GetComponent<RectTransform>()->sizeDelta = {300, 100};
    MakeImage("Board", sign->transform(), {}, {300, 100}, {1, 0, 1, 1});
    DrawFrame();
    Pixels pixels = ReadBack();
    auto magenta = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    EXPECT_TRUE(magenta(PixelOf(pixels, {-1, 1.5f, 0})));
    EXPECT_TRUE(magenta(PixelOf(pixels, {-2.3f, 1.5f, 0})));
    EXPECT_FALSE(magenta(PixelOf(pixels, {-2.7f, 1.5f, 0}))) << "three units wide, no more";
    EXPECT_FALSE(magenta(PixelOf(pixels, {-1, 2.2f, 0})));
}

// Records one grass tuft per frame, as the grass component does.
class TuftPlanter : public Component {
public:
    Vector3 at;
    void Update() override {
        Matrix4x4 m = Matrix4x4::TRS(at, Quaternion::identity(), Vector3::one());
        Graphics::DrawMeshInstanced("grassBlade", 0, MaterialLibrary::Get("Grass"), std::span<const Matrix4x4>(&m, 1));
    }
};

TEST_F(SceneViewTest, RecordedGrassBendsAwayFromTheTrampler) {
    MakeShape("Ground", ShapeKind::Plane, {}, {40, 1, 40}, kGround);
    MakeCamera({0, 0.5f, -3}, {0, 0.3f, 0});
    MakeSun();
    OpenWindow(270, 480);
    MaterialLibrary::Get("Grass")->SetColor({0.1f, 0.9f, 0.1f, 1});
    GameObject::Create("Grass")->AddComponent<TuftPlanter>()->at = {0.3f, 0, 0};
    auto isGrass = [](Rgb p) { return p.g > 150 && p.r < 100 && p.b < 100; };

    DrawFrame();
    EXPECT_EQ(view_->counts().instances, 1);
    float upright = 0, uprightY = 0, bent = 0, bentY = 0;
    int count = 0;
    ASSERT_TRUE(ReadBack().Centroid(isGrass, upright, uprightY, count));

    // The farmer stands just left of the tuft: it leans right, away from him, and lower.
    MaterialLibrary::Get("Grass")->SetVector("_Trample", Vector4{0, 0, 0, 1.5f});
    DrawFrame();
    ASSERT_TRUE(ReadBack().Centroid(isGrass, bent, bentY, count));
    EXPECT_GT(bent, upright + 5);
    EXPECT_GT(bentY, uprightY);
}

}  // namespace
}  // namespace desktop_test
