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
#include "platform/visual/model.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/camera/ray.h"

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

TEST_F(SceneViewTest, ShadowsLieCleanOnAPathAndCarriedItemsCastNone) {
    SetUpYard();
    // A path lifted just off the ground, as the farms lay them, where shadows would fight it.
    MakeShape("Path", ShapeKind::Plane, {0, 0.01f, 0}, {4, 1, 8}, {0.8f, 0.6f, 0.4f, 1});
    Shape* hen = MakeShape("Hen", ShapeKind::Sphere, {0, 1.5f, 0}, {0.8f, 0.8f, 0.8f}, {0, 0, 1, 1});
    hen->gameObject()->AddComponent<Animator>();
    Shape* egg = MakeShape("Egg", ShapeKind::Sphere, {0, 2.1f, 0}, {0.3f, 0.3f, 0.3f}, {1, 1, 1, 1}, hen->transform());
    egg->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);  // a carried item keeps its body
    DrawFrame();
    EXPECT_EQ(view_->counts().shadows, 1) << "the hen's shadow only";
    Pixels pixels = ReadBack();
    // The middle of the shadow on the path: every pixel darker than the open path.
    Rgb open = PixelOf(pixels, {1.5f, 0.01f, 2.5f});
    Vector2 c = WindowPixelOf({0, 0.01f, 0});
    int lit = pixels.Count(int(c.x) - 4, int(c.y) - 3, int(c.x) + 4, int(c.y) + 3,
                           [&](Rgb p) { return Brightness(p) > Brightness(open) - 40; });
    EXPECT_EQ(lit, 0) << "no stripes of path through the shadow";
}

TEST_F(SceneViewTest, AModelDrawsInPlaceOfItsShapesAndAMissingOneLeavesThem) {
    SetUpYard();
    // The barn model: its walls take the blue of the barn's shape, its roof stays the model's own.
    Shape* barn = MakeShape("Barn", ShapeKind::Box, {-1.2f, 0, 1}, {1, 1, 1}, {0.1f, 0.2f, 0.9f, 1});
    barn->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    barn->gameObject()->AddComponent<Model>()->model = "Barn";
    // A model nobody made: the red box shows instead, and one line says so.
    Shape* crate = MakeShape("Crate", ShapeKind::Box, {1.5f, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    crate->gameObject()->AddComponent<Model>()->model = "NoSuchCrate";
    Log::SetMinimumLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    DrawFrame();
    DrawFrame();
    std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetMinimumLevel(LogLevel::Error);
    Pixels pixels = ReadBack();
    EXPECT_TRUE(IsRed(PixelOf(pixels, {1.5f, 0.5f, 0}))) << "the crate's own shape";
    size_t first = log.find("NoSuchCrate.gltf: no such file");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("NoSuchCrate.gltf", first + 1), std::string::npos) << "said once: " << log;
    Rgb wall = PixelOf(pixels, {-1.2f + 0.65f, 0.6f, 1 - 0.76f});  // the front wall beside the door
    EXPECT_GT(wall.b, wall.r + 60) << "the walls take the shape's colour";
    Rgb roof = PixelOf(pixels, {-1.2f, 1.45f, 1});
    EXPECT_GT(roof.r, roof.b + 30) << "the roof is the model's own red-brown";
    EXPECT_FALSE(IsRed(PixelOf(pixels, {-1.2f, 0.15f, 1.3f}))) << "no box of the barn's shape shows";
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

// The share of a glyph's ink in the left half of its box: an "F" leans left, a mirrored one right.
float LeftShare(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    int minX = x1, maxX = x0, minY = y1, maxY = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsWhite(pixels.At(x, y))) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    if (maxX <= minX) return -1;
    int mid = (minX + maxX + 1) / 2;
    int left = pixels.Count(minX, minY, mid, maxY + 1, IsWhite), right = pixels.Count(mid, minY, maxX + 1, maxY + 1, IsWhite);
    return float(left) / float(std::max(1, left + right));
}

TEST_F(SceneViewTest, WorldLabelsFaceTheCameraUprightAndNeverMirrored) {
    SetUpYard();
    // Three signs turned every way: towards the camera, away from it, and lying on their back.
    const Vector3 turns[] = {{0, 180, 0}, {0, 0, 0}, {90, 0, 0}};
    for (Vector3 turn : turns) {
        auto* sign = GameObject::Create("Sign")->AddComponent<RichTextLabel>();
        sign->transform()->SetPosition({0, 1.5f, 0});
        sign->transform()->SetRotation(Quaternion::Euler(turn));
        sign->text = "F";
        sign->fontSize = 20;
        DrawFrame();
        Pixels pixels = ReadBack();
        Vector2 at = WindowPixelOf({0, 1.5f, 0});
        float left = LeftShare(pixels, int(at.x) - 60, int(at.y) - 60, int(at.x) + 60, int(at.y) + 60);
        EXPECT_GT(left, 0.6f) << "turned " << turn.x << ", " << turn.y << ": the F's stem stands on the left";
        // Upright: the F's top bar is wider than its foot.
        int top = pixels.Count(int(at.x) - 60, int(at.y) - 30, int(at.x) + 60, int(at.y) - 10, IsWhite);
        int foot = pixels.Count(int(at.x) - 60, int(at.y) + 10, int(at.x) + 60, int(at.y) + 30, IsWhite);
        EXPECT_GT(top, foot) << "turned " << turn.x << ", " << turn.y;
        sign->gameObject()->SetActive(false);
    }
}

TEST_F(SceneViewTest, FarLabelsStayLegibleAndLabelsAtTheEdgeSlideIntoTheScreen) {
    SetUpYard(540, 960);
    auto* far = GameObject::Create("Far")->AddComponent<RichTextLabel>();
    far->transform()->SetPosition({0, 0.5f, 14});
    far->text = "8";
    far->fontSize = 1;  // a tenth of a unit, 22 units away: 4 pixels if drawn to scale
    auto* edge = GameObject::Create("Edge")->AddComponent<RichTextLabel>();
    edge->transform()->SetPosition({4.2f, 1, 0});  // its text would hang over the right edge
    edge->text = "1,250$";
    edge->fontSize = 8;
    DrawFrame();
    Pixels pixels = ReadBack();
    Vector2 at = WindowPixelOf({0, 0.5f, 14});
    int minY = pixels.height, maxY = 0;
    for (int y = int(at.y) - 30; y < int(at.y) + 30; ++y)
        if (pixels.Count(int(at.x) - 20, y, int(at.x) + 20, y + 1, IsWhite) > 0) minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_GE(maxY - minY + 1, 14) << "the digit stands at least 14 pixels tall on a 540x960 screen";
    Vector2 edgeAt = WindowPixelOf({4.2f, 1, 0});
    ASSERT_GT(edgeAt.x, 480) << "the label's anchor is near the right edge";
    EXPECT_EQ(pixels.Count(pixels.width - 3, 0, pixels.width, pixels.height, IsWhite), 0) << "no text is cut at the edge";
    EXPECT_GT(pixels.Count(300, int(edgeAt.y) - 20, pixels.width, int(edgeAt.y) + 20, IsWhite), 100) << "the price shows whole";
}

TEST_F(SceneViewTest, AWorldLabelUnderTheHudPassesBehindItInsteadOfSlidingOut) {
    SetUpYard(540, 960);
    Canvas* hud = MakeCanvas("Hud");
    // The cash panel across the top of the screen and an offer half way down the left (canvas
    // units of the 1080x1920 reference).
    MakeImage("Cash", hud->transform(), {0, -110}, {1000, 110}, {0.1f, 0.1f, 0.1f, 1}, {0.5f, 1});
    MakeImage("Offer", hud->transform(), {-380, 0}, {300, 300}, {0.1f, 0.1f, 0.1f, 1}, {0.5f, 0.5f});
    auto* sign = GameObject::Create("Sign")->AddComponent<RichTextLabel>();
    sign->text = "SOON";
    sign->fontSize = 8;
    auto* price = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    price->text = "400$";
    price->fontSize = 8;
    DrawFrame();
    // Each on the line of sight through a panel's middle.
    Ray cashRay = Camera::main()->ScreenPointToRay({270, float(Screen::height()) - 55, 0});
    sign->transform()->SetPosition(cashRay.origin + cashRay.direction * 12);
    Ray offerRay = Camera::main()->ScreenPointToRay({75, float(Screen::height()) / 2, 0});
    price->transform()->SetPosition(offerRay.origin + offerRay.direction * 8);
    DrawFrame();
    Pixels pixels = ReadBack();
    EXPECT_EQ(pixels.Count(0, 0, pixels.width, 140, IsWhite), 0) << "not on the cash panel, nor piled up below it";
    EXPECT_EQ(pixels.Count(0, 380, 190, 580, IsWhite), 0) << "not on the offer, nor slid beside it";
    EXPECT_EQ(view_->counts().labels, 0);
}

TEST_F(SceneViewTest, AZonesTitleAndItsPriceStandApart) {
    SetUpYard(540, 960);
    // A sign over a zone and the zone's price a little nearer and lower: drawn where they stand,
    // they would run into each other.
    auto* title = GameObject::Create("Title")->AddComponent<RichTextLabel>();
    title->transform()->SetPosition({0, 1.4f, 0.3f});
    title->text = "HIRE A WORKER";
    title->fontSize = 5;
    auto* price = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    price->transform()->SetPosition({0, 1.3f, 0});
    price->text = "400$";
    price->fontSize = 7;
    DrawFrame();
    Pixels pixels = ReadBack();
    EXPECT_EQ(view_->counts().labels, 2);
    // The rows holding white text form two bands with a clear row between them.
    Vector2 at = WindowPixelOf({0, 1.3f, 0});
    std::vector<bool> inked;
    for (int y = int(at.y) - 120; y < int(at.y) + 60; ++y) inked.push_back(pixels.Count(0, y, pixels.width, y + 1, IsWhite) > 0);
    int bands = 0;
    for (size_t i = 0; i < inked.size(); ++i)
        if (inked[i] && (i == 0 || !inked[i - 1])) ++bands;
    EXPECT_EQ(bands, 2) << "the title above the price, not across it";
}

TEST_F(SceneViewTest, ANearerCaptionGivesWayToThePriceItWouldCover) {
    SetUpYard(540, 960);
    auto* price = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    price->transform()->SetPosition({0, 1.3f, 0});
    price->text = "400$";
    price->fontSize = 7;
    auto inkedRows = [this] {
        Pixels pixels = ReadBack();
        std::vector<int> rows;
        for (int y = 0; y < pixels.height; ++y)
            if (pixels.Count(0, y, pixels.width, y + 1, IsWhite) > 0) rows.push_back(y);
        return rows;
    };
    DrawFrame();
    std::vector<int> alone = inkedRows();
    ASSERT_FALSE(alone.empty());
    // A caption a little nearer the camera, right over the price.
    auto* caption = GameObject::Create("Caption")->AddComponent<RichTextLabel>();
    caption->transform()->SetPosition({0, 1.3f, -0.3f});
    caption->text = "HIRE A WORKER";
    caption->fontSize = 5;
    DrawFrame();
    std::vector<int> both = inkedRows();
    EXPECT_EQ(view_->counts().labels, 2);
    for (int y : alone) EXPECT_TRUE(std::binary_search(both.begin(), both.end(), y)) << "the price keeps its rows: " << y;
    EXPECT_GT(both.size(), alone.size()) << "the caption stands beside them";
}

TEST_F(SceneViewTest, AWorldSpaceCanvasHangsWhereItsTransformIs) {
    SetUpYard();
    Canvas* sign = MakeCanvas("PenSign");
    sign->renderMode = RenderMode::WorldSpace;
    sign->transform()->SetPosition({-1, 1.5f, 0});
    sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units to a world unit
    sign->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    MakeImage("Board", sign->transform(), {}, {300, 100}, {1, 0, 1, 1});
    DrawFrame();
    Pixels pixels = ReadBack();
    auto magenta = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    EXPECT_TRUE(magenta(PixelOf(pixels, {-1, 1.5f, 0})));
    EXPECT_TRUE(magenta(PixelOf(pixels, {-2.3f, 1.5f, 0})));
    EXPECT_FALSE(magenta(PixelOf(pixels, {-2.7f, 1.5f, 0}))) << "three units wide, no more";
    EXPECT_FALSE(magenta(PixelOf(pixels, {-1, 2.2f, 0})));
}

TEST_F(SceneViewTest, AWorldLabelDrawsOverTheCanvasesPlacedInTheWorld) {
    SetUpYard();
    // A zone's ring behind its price on the screen: the price stays readable over it.
    Canvas* ring = MakeCanvas("Ring");
    ring->renderMode = RenderMode::WorldSpace;
    ring->transform()->SetPosition({0, 1, 0.5f});
    ring->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    ring->GetComponent<RectTransform>()->SetSizeDelta({300, 300});
    MakeImage("Fill", ring->transform(), {}, {300, 300}, {1, 0, 1, 1});
    auto* price = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    price->transform()->SetPosition({0, 1, 0});
    price->text = "888";
    price->fontSize = 8;
    DrawFrame();
    Pixels pixels = ReadBack();
    Vector2 at = WindowPixelOf({0, 1, 0});
    EXPECT_GT(pixels.Count(int(at.x) - 30, int(at.y) - 12, int(at.x) + 30, int(at.y) + 12, IsWhite), 40);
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

TEST_F(SceneViewTest, GrassOutOfViewIsLeftOutAsCulled) {
    MakeShape("Ground", ShapeKind::Plane, {}, {40, 1, 40}, kGround);
    MakeCamera({0, 0.5f, -3}, {0, 0.3f, 0});
    MakeSun();
    OpenWindow(270, 480);
    GameObject::Create("Seen")->AddComponent<TuftPlanter>()->at = {0.3f, 0, 0};
    GameObject::Create("Behind")->AddComponent<TuftPlanter>()->at = {0, 0, -20};
    DrawFrame();
    EXPECT_EQ(view_->counts().instances, 1) << "only the tuft in front of the camera";
    EXPECT_GE(renderer_->culledShapes(), 1);
}

// Records a kept batch of tufts every frame, as a lawn does.
class KeptTufts : public Component {
public:
    std::shared_ptr<const InstanceBatch> batch;
    void Update() override { Graphics::DrawMeshInstanced("grassBlade", 0, MaterialLibrary::Get("Grass"), batch); }
};

std::shared_ptr<const InstanceBatch> TuftsAt(const std::vector<Vector3>& positions) {
    std::vector<Matrix4x4> matrices;
    for (Vector3 p : positions) matrices.push_back(Matrix4x4::TRS(p, Quaternion::identity(), Vector3::one()));
    return std::make_shared<const InstanceBatch>(matrices);
}

TEST_F(SceneViewTest, AKeptGrassBatchStaysOnTheGpuWhileDrawnAndIsLetGoAfter) {
    SetUpYard();
    auto* tufts = GameObject::Create("Lawn")->AddComponent<KeptTufts>();
    tufts->batch = TuftsAt({{0, 0, 0}, {0.5f, 0, 0}});
    DrawFrame();
    EXPECT_EQ(view_->counts().instances, 2);
    EXPECT_TRUE(renderer_->HasGrass(tufts->batch->id()));
    DrawFrame();
    EXPECT_EQ(view_->counts().instances, 2) << "drawn again from what the GPU holds";
    const uint64_t first = tufts->batch->id();
    tufts->batch = TuftsAt({{1, 0, 0}});
    DrawFrame();
    EXPECT_FALSE(renderer_->HasGrass(first)) << "a batch no longer drawn is let go";
    EXPECT_TRUE(renderer_->HasGrass(tufts->batch->id()));
    tufts->SetEnabled(false);
    DrawFrame();
    EXPECT_FALSE(renderer_->HasGrass(tufts->batch->id()));
    EXPECT_EQ(view_->counts().instances, 0);
}

TEST_F(SceneViewTest, OnlyTheChunksOfAGrassBatchInViewAreDrawn) {
    SetUpYard();
    // Blades in rows along z: the first 100 behind the camera, the next 100 in front of it.
    std::vector<Vector3> positions;
    for (int i = 0; i < 200; ++i) positions.push_back({float(i % 10) * 0.2f - 1, 0, (i < 100 ? -30.0f : 0.0f) + float(i / 10) * 0.2f});
    GameObject::Create("Lawn")->AddComponent<KeptTufts>()->batch = TuftsAt(positions);
    DrawFrame();
    EXPECT_EQ(view_->counts().instances, 100);
    EXPECT_GE(renderer_->culledShapes(), 100);
}

TEST_F(SceneViewTest, FarTuftsDrawFewerBladesAndFarthestOnlyEveryOtherTuft) {
    struct Case {
        float distance;
        int tufts;
        size_t triangles;
    } cases[] = {{3, 2, 6}, {11, 2, 4}, {25, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "two tufts " << c.distance << " away");
        Engine::Get().Reset();
        MakeCamera({0, 1, -c.distance}, {0, 0.15f, 0});
        MakeSun();
        OpenWindow(270, 480);
        GameObject::Create("Lawn")->AddComponent<KeptTufts>()->batch = TuftsAt({{0, 0, 0}, {0.2f, 0, 0}});
        DrawFrame();
        EXPECT_EQ(view_->counts().instances, c.tufts);
        EXPECT_EQ(renderer_->triangles(), c.triangles);
    }
}

}  // namespace
}  // namespace desktop_test
