// The on-screen joystick: its three kinds, dead zone and axes, release, and who gets a press.
#include "platform/input/joystick.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

constexpr Vector2 kRing{540, 400};  // the authored ring centre in pixels; radius 100

class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hud = MakeCanvas("Hud");
        // The touch area is the lower half of the screen; it has no image of its own.
        RectTransform* area = MakeRect("Joystick", hud->transform(), {0, 0}, {0, 0});
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({1, 0.5f});
        area->SetAnchoredPosition({0, 0});
        ring = MakeRect("Background", area->transform(), {0, 400}, {200, 200}, {0.5f, 0});
        ring->gameObject()->AddComponent<Image>();
        knob = MakeRect("Handle", ring->transform(), {0, 0}, {80, 80});
        knob->gameObject()->AddComponent<Image>();
        stick = area->gameObject()->AddComponent<Joystick>();
        stick->background = ring;
        stick->handle = knob;
    }
    void Use(JoystickType type) {
        stick->joystickType = type;
        Frame();  // Start
    }
    Vector2 RingCentre() const {
        auto c = ring->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    Canvas* hud = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* knob = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, EachKindPlacesTheRingAndReadsTheDragFromItsCentre) {
    struct Case {
        const char* what;
        JoystickType type;
        Vector2 press, drag;
        Vector2 axes;        // after the drag
        Vector2 ringCentre;  // after the drag
    };
    const Case cases[] = {
        {"fixed, half right", JoystickType::Fixed, {590, 400}, {590, 400}, {0.5f, 0}, kRing},
        {"fixed, far up is cut to 1", JoystickType::Fixed, {540, 400}, {540, 900}, {0, 1}, kRing},
        {"fixed, pressed away from the ring", JoystickType::Fixed, {240, 400}, {240, 500}, {-0.9487f, 0.3162f}, kRing},
        {"floating appears under the press", JoystickType::Floating, {300, 600}, {350, 600}, {0.5f, 0}, {300, 600}},
        {"floating stays when dragged far", JoystickType::Floating, {300, 600}, {600, 600}, {1, 0}, {300, 600}},
        {"dynamic follows a long drag", JoystickType::Dynamic, {300, 600}, {600, 600}, {1, 0}, {500, 600}},
        {"dynamic holds within the ring", JoystickType::Dynamic, {300, 600}, {300, 520}, {0, -0.8f}, {300, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.type);
        Press(c.press);
        Drag(c.drag);
        ExpectNear(stick->Direction(), c.axes, 1e-3f);
        EXPECT_FLOAT_EQ(stick->Horizontal(), stick->Direction().x);
        ExpectNear(RingCentre(), c.ringCentre, 1e-2f);
        // The knob sits at the deflection times the ring's radius.
        ExpectNear(knob->anchoredPosition(), c.axes * 100.0f, 1e-2f);
        Lift(c.drag);
        ExpectNear(stick->Direction(), {0, 0});
        ExpectNear(knob->anchoredPosition(), {0, 0});
        EXPECT_EQ(ring->gameObject()->activeSelf(), c.type == JoystickType::Fixed) << "a floating ring hides on release";
    }
}

TEST_F(JoystickTest, DeadZoneAndAxisOptionsShapeTheReading) {
    Use(JoystickType::Fixed);
    struct Case {
        float deadZone;
        AxisOptions axes;
        Vector2 deflection;
        Vector2 expected;
    };
    const Case cases[] = {
        {0.2f, AxisOptions::Both, {0.1f, 0.1f}, {0, 0}},
        {0.2f, AxisOptions::Both, {0.3f, 0}, {0.3f, 0}},
        {0, AxisOptions::Horizontal, {0.6f, 0.6f}, {0.6f, 0}},
        {0, AxisOptions::Vertical, {0.6f, -0.6f}, {0, -0.6f}},
        {0.5f, AxisOptions::Horizontal, {0.4f, 0.9f}, {0, 0}},
    };
    for (const Case& c : cases) {
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        Press(kRing + c.deflection * 100.0f);
        ExpectNear(stick->Direction(), c.expected, 1e-3f);
        Lift(kRing);
    }
}

TEST_F(JoystickTest, APressOnOtherUiOrOutsideTheAreaLeavesTheStickAlone) {
    Use(JoystickType::Floating);
    int clicks = 0;
    MakeButton("Boost", hud->transform(), {0, -700}, {200, 200}, &clicks);  // over the area at (540, 260)
    Press({540, 260});
    Drag({640, 260});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    Lift({540, 260});
    EXPECT_EQ(clicks, 1);
    // Above the touch area: nothing.
    Press({540, 1500});
    Drag({640, 1500});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    Lift({640, 1500});
    // An invisible blocker over the whole screen.
    MakeRect("Blocker", hud->transform(), {}, {4000, 4000})->gameObject()->AddComponent<InputBlocker>();
    Press({300, 600});
    Drag({400, 600});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    Lift({400, 600});
}

TEST_F(JoystickTest, AFixedRingWithItsOwnImageTakesPressesOnItself) {
    Use(JoystickType::Fixed);
    // The area gets an image that catches the pointer: a press on it is the stick's own.
    stick->gameObject()->AddComponent<Image>()->color = Color::clear();
    Press({640, 400});
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4f);
    Lift({640, 400});
}

TEST_F(JoystickTest, TheStickIsReadableInThePhysicsStepsOfTheFrameItMoved) {
    struct Reader : Component {
        Ref<Joystick> stick;
        std::vector<float> seen;
        void FixedUpdate() override { seen.push_back(stick->Horizontal()); }
    };
    Use(JoystickType::Fixed);
    auto* reader = GameObject::Create("Farmer")->AddComponent<Reader>();
    reader->stick = stick;
    Engine::Get().Step(0.02f);
    reader->seen.clear();
    InputFeed::PointerDown(590, 400);
    Engine::Get().Step(0.02f);
    EXPECT_EQ(reader->seen, std::vector<float>{0.5f});
}

TEST_F(JoystickTest, HeldAxesKeysAndReleaseFromCode) {
    Use(JoystickType::Floating);
    EXPECT_TRUE(stick->SetHeldAxes(0.6f, 0.8f));
    ExpectNear(stick->Direction(), {0.6f, 0.8f});
    EXPECT_TRUE(stick->SetHeldAxes(3, 4));
    ExpectNear(stick->Direction(), {0.6f, 0.8f});  // cut to the ring
    Frames(3);
    ExpectNear(stick->Direction(), {0.6f, 0.8f});  // held across frames
    // A tap on a button elsewhere does not let go of the stick.
    int clicks = 0;
    MakeButton("Shop", hud->transform(), {0, 700}, {200, 200}, &clicks);
    Tap(Centre({0, 700}));
    EXPECT_EQ(clicks, 1);
    ExpectNear(stick->Direction(), {0.6f, 0.8f});
    stick->ReleaseHeldAxes();
    ExpectNear(stick->Direction(), {0, 0});

    // Keys drive it while nothing else does; the pointer takes over and its release zeroes it.
    InputFeed::SetKeyAxes(-1, 0);
    Frame();
    ExpectNear(stick->Direction(), {-1, 0});
    EXPECT_EQ(stick->source(), Joystick::Source::Keys);
    Press({300, 600});
    Drag({300, 650});
    ExpectNear(stick->Direction(), {0, 0.5f});
    Lift({300, 650});
    Frame();
    ExpectNear(stick->Direction(), {-1, 0});  // the key is still down
    InputFeed::SetKeyAxes(0, 0);
    Frame();
    ExpectNear(stick->Direction(), {0, 0});

    // Switched off (a cut-scene): zeroed, and it cannot be held.
    stick->SetHeldAxes(1, 0);
    stick->gameObject()->SetActive(false);
    ExpectNear(stick->Direction(), {0, 0});
    EXPECT_FALSE(stick->SetHeldAxes(1, 0));
    stick->gameObject()->SetActive(true);
    ExpectNear(stick->Direction(), {0, 0});
    // The release the HUD calls when it re-enables the stick.
    stick->SetHeldAxes(0, 1);
    stick->Release();
    ExpectNear(stick->Direction(), {0, 0});
}

TEST_F(JoystickTest, ACopyOfTheHudStickDrivesItsOwnRing) {
    Use(JoystickType::Fixed);
    GameObject* copy = Instantiate(stick->gameObject(), hud->transform());
    auto* copied = copy->GetComponent<Joystick>();
    EXPECT_EQ(copied->background.get(), copy->transform()->Find("Background")->gameObject()->GetComponent<RectTransform>());
    EXPECT_EQ(copied->handle.get(), copy->transform()->Find("Background/Handle")->gameObject()->GetComponent<RectTransform>());
    EXPECT_TRUE(copied->SetHeldAxes(1, 0));
    ExpectNear(copied->handle->anchoredPosition(), {100, 0});
    ExpectNear(knob->anchoredPosition(), {0, 0});
}

}  // namespace
}  // namespace ui_test
