// Which UI element a tap reaches, and what buttons and toggles do with it.
#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/event_list.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using PointerTest = UiTest;

// The counters run on through the whole test, so each expected value includes the taps before it,
// and a step can't be moved or dropped without changing the later numbers.
TEST_F(PointerTest, TheTopmostCatchingGraphicGetsTheTap) {
    // Overlapping buttons at the screen centre in every arrangement that decides who is on top.
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 10);
    int lowClicks = 0, highClicks = 0, earlyClicks = 0, lateClicks = 0;
    Button* onLow = MakeButton("OnLow", low->transform(), {}, {300, 300}, &lowClicks);
    Button* onHigh = MakeButton("OnHigh", high->transform(), {}, {300, 300}, &highClicks);

    Tap(Centre());
    EXPECT_EQ(highClicks, 1) << "higher sorting order is on top";
    EXPECT_EQ(lowClicks, 0);

    // From 10 to -1 puts this canvas below the other one's 0, so the same tap now reaches OnLow.
    high->sortingOrder = -1;
    Tap(Centre());
    EXPECT_EQ(lowClicks, 1);

    // Within a canvas the later sibling is on top, and a child over its parent.
    Button* early = MakeButton("Early", low->transform(), {}, {300, 300}, &earlyClicks);
    Button* late = MakeButton("Late", low->transform(), {}, {300, 300}, &lateClicks);
    Tap(Centre());
    EXPECT_EQ(lateClicks, 1);
    // The sibling order becomes Late, OnLow, Early, which leaves Early on top.
    late->transform()->SetAsFirstSibling();
    Tap(Centre());
    EXPECT_EQ(earlyClicks, 1);

    // Graphics that do not catch the pointer let it through to the one below.
    early->GetComponent<Image>()->raycastTarget = false;
    // With Early let through, OnLow is the next one down and its count goes from 1 to 2.
    Tap(Centre());
    EXPECT_EQ(lowClicks, 2);
    // Disabling the image alone is enough to take OnLow out of hit testing, though its button
    // stays enabled. Late, the lowest sibling, is what remains.
    onLow->GetComponent<Image>()->SetEnabled(false);
    Tap(Centre());
    EXPECT_EQ(lateClicks, 2);
    late->gameObject()->SetActive(false);
    Tap(Centre());
    EXPECT_EQ(highClicks, 2) << "nothing on the low canvas catches it any more";
    // The buttons reach 150 to either side of the centre, so a point 400 to the right misses them
    // all.
    Tap(Centre({400, 0}));
    EXPECT_EQ(UiSystem::Get().RaycastAt(Centre({400, 0})), nullptr);
    EXPECT_FALSE(UiSystem::Get().IsPointerOverUi());
    (void)onHigh;
}

TEST_F(PointerTest, BlockersAndPanelsSwallowTapsMeantForWhatIsBelow) {
    Canvas* hud = MakeCanvas("Hud");
    int clicks = 0;
    MakeButton("Button", hud->transform(), {}, {200, 200}, &clicks);
    // Added after the button, the blocker is the later sibling and lies over it. It gets no Image
    // here; the InputBlocker is what catches the tap.
    GameObject* blocker = MakeRect("Blocker", hud->transform(), {}, {2000, 2000})->gameObject();
    blocker->AddComponent<InputBlocker>();
    Tap(Centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(UiSystem::Get().IsPointerOverUi());
    blocker->SetActive(false);
    Tap(Centre());
    EXPECT_EQ(clicks, 1);
    // A canvas that takes no part in hit tests lets taps through.
    Canvas* overlay = MakeCanvas("Overlay", 100);
    // The panel has no click handler, yet its image on the higher canvas stops the tap, so the
    // count stays at 1.
    MakeImage("Panel", overlay->transform(), {}, {2000, 2000});
    Tap(Centre());
    EXPECT_EQ(clicks, 1);
    // The panel stays active and still covers the button; only the canvas flag changes, and the
    // count moves to 2.
    overlay->receivesPointer = false;
    Tap(Centre());
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, AButtonClicksOnReleaseOnlyWhenThePressBeganOnIt) {
    Canvas* hud = MakeCanvas("Hud");
    int aClicks = 0, bClicks = 0;
    // A covers x from -300 to -100 and B from 100 to 300, both y from -100 to 100. The gesture
    // points below are chosen against these bounds.
    Button* a = MakeButton("A", hud->transform(), {-200, 0}, {200, 200}, &aClicks);
    MakeButton("B", hud->transform(), {200, 0}, {200, 200}, &bClicks);
    // A label on the button: the tap reaches the button through it.
    MakeRect("Label", a->transform(), {}, {100, 50})->gameObject()->AddComponent<Text>();

    Press(Centre({-200, 0}));
    EXPECT_EQ(aClicks, 0) << "nothing happens on the press";
    EXPECT_TRUE(a->isPressed());
    Lift(Centre({-200, 0}));
    EXPECT_EQ(aClicks, 1);
    EXPECT_FALSE(a->isPressed());

    // One press, drag and release in screen pixels, with the clicks that this gesture alone should
    // add to each button.
    struct Gesture {
        const char* what;
        Vector2 press, drag, release;
        int aClicks, bClicks;
    };
    // A click needs both press and release on the same button, whatever lies between: wandering to
    // (0, 500) leaves A, but letting go at (-190, 10) is inside it again and counts. The label
    // covers x from -225 to -175, so the last row presses on it and releases at -250, on bare
    // button; that still clicks because the press belongs to A, not to the label.
    const Gesture gestures[] = {
        {"press A, release on B", Centre({-200, 0}), Centre({200, 0}), Centre({200, 0}), 0, 0},
        {"press B, release on A", Centre({200, 0}), Centre({-200, 0}), Centre({-200, 0}), 0, 0},
        {"press A, wander off and come back", Centre({-200, 0}), Centre({0, 500}), Centre({-190, 10}), 1, 0},
        {"press empty space, release on A", Centre({0, 500}), Centre({-200, 0}), Centre({-200, 0}), 0, 0},
        {"press the label on A, release on A", Centre({-200, 0}), Centre({-150, 0}), Centre({-250, 0}), 1, 0},
    };
    for (const Gesture& g : gestures) {
        // The listeners hold pointers to these two counters, so they are zeroed in place for each
        // gesture.
        aClicks = bClicks = 0;
        Press(g.press);
        Drag(g.drag);
        Lift(g.release);
        EXPECT_EQ(aClicks, g.aClicks) << g.what;
        EXPECT_EQ(bClicks, g.bClicks) << g.what;
    }
}

TEST_F(PointerTest, AButtonThatIsNotInteractableNeitherClicksNorLetsTheTapThrough) {
    Canvas* hud = MakeCanvas("Hud");
    int belowClicks = 0, clicks = 0;
    MakeButton("Below", hud->transform(), {}, {200, 200}, &belowClicks);
    // Same place and size as Below but a later sibling, so it covers Below completely and any leak
    // would show in belowClicks.
    Button* button = MakeButton("Button", hud->transform(), {}, {200, 200}, &clicks);
    button->interactable = false;
    Press(Centre());
    EXPECT_FALSE(button->isPressed());
    Lift(Centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);
    // Restored so that the disabled component is the only reason left for the missing click.
    button->interactable = true;
    button->SetEnabled(false);  // a disabled button is no handler: its image swallows the tap
    Tap(Centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(PointerTest, AuthoredClickCallsRunBeforeRuntimeListeners) {
    std::vector<std::string> calls;
    // The dispatcher is set on the class, not on this button, and captures a local by reference.
    // It has to be cleared before the test returns, or it would outlive the vector it writes to.
    EventList::SetDispatcher([&calls](const EventCall& call) { calls.push_back(call.operation); });
    Canvas* hud = MakeCanvas("Hud");
    // A null counter means no counting listener is added, so the only listener is the one
    // registered below.
    Button* button = MakeButton("Button", hud->transform(), {}, {200, 200}, nullptr);
    button->onClick.calls.push_back({button->gameObject(), "SelectCow", {}});
    button->onClick.AddListener([&calls] { calls.push_back("listener"); });
    Tap(Centre());
    EventList::SetDispatcher(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"SelectCow", "listener"}));
}

TEST_F(PointerTest, TogglesFlipOnTapAndCanBeSetWithoutNotifying) {
    Canvas* hud = MakeCanvas("Hud");
    Image* image = MakeImage("Sound", hud->transform(), {}, {200, 200});
    Image* mark = MakeImage("Mark", image->transform(), {}, {50, 50});
    auto* toggle = image->gameObject()->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });

    // The toggle starts on, so the first tap turns it off. The tap lands on Mark, the child on
    // top, and still reaches the toggle on its parent.
    Tap(Centre());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    // The mark follows the new state although no listener hears of it.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    toggle->SetIsOn(true);  // no change, no call
    Tap(Centre());
    toggle->SetIsOn(true);
    // The tap gives false, the silent set and the repeated true give nothing, the second tap gives
    // false and the last SetIsOn gives true.
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
    toggle->interactable = false;
    Tap(Centre());
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(PointerTest, WorldSpaceCanvasesAreHitThroughTheMainCameraAndLieBelowTheScreen) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    // A 2 x 2 unit sign, 10 units in front of the camera.
    Canvas* sign = MakeCanvas("Sign");
    sign->renderMode = RenderMode::WorldSpace;
    sign->transform()->SetPosition({0, 0, 10});
    sign->GetComponent<RectTransform>()->SetSizeDelta({2, 2});
    int signClicks = 0, hudClicks = 0;
    Button* onSign = MakeButton("OnSign", sign->transform(), {}, {2, 2}, &signClicks);
    Tap(Centre());
    EXPECT_EQ(signClicks, 1);
    // The sign ends at x = 1, so 1.2 is just past its edge. Projecting the world point finds the
    // matching pixel without assuming the camera's field of view.
    Vector3 edge = Camera::main()->WorldToScreenPoint({1.2f, 0, 10});
    Tap({edge.x, edge.y});
    EXPECT_EQ(signClicks, 1) << "beside the sign";
    // Behind the camera: not hit.
    sign->transform()->SetPosition({0, 0, -10});
    Tap(Centre());
    EXPECT_EQ(signClicks, 1);
    // Back in front of the camera, where the sign would take the tap if the HUD did not.
    sign->transform()->SetPosition({0, 0, 10});
    // Sorting order ranks screen canvases among themselves; even -100 does not put one behind a
    // world-space sign.
    Canvas* hud = MakeCanvas("Hud", -100);
    MakeButton("OnHud", hud->transform(), {}, {100, 100}, &hudClicks);
    Tap(Centre());
    EXPECT_EQ(hudClicks, 1) << "any screen canvas is over the world";
    (void)onSign;
}

}  // namespace
}  // namespace ui_test
