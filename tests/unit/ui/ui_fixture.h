/*
 * Gives UI tests a known screen, short builders for images and buttons, and pointer gestures
 * driven through the input feed. Each gesture step feeds one pointer event and then runs a frame,
 * so its effects can be checked as soon as the call returns. Screen size and sprite sizes are
 * shared static state, which is why they are reset around every test.
 */
#pragma once
// A screen-space HUD built in code, and taps fed the way a front end feeds them.
#include <gtest/gtest.h>

#include <string>

#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "support/engine_fixture.h"
#include "support/ui_builders.h"

namespace ui_test {

using namespace engine;
using testing_support::MakeCanvas;
using testing_support::MakeRect;

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base goes up first and comes down last, so the resets run while the engine fixture
        // is in place.
        EngineTest::SetUp();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        SpriteSizes::Clear();
    }
    void TearDown() override {
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        SpriteSizes::Clear();
        EngineTest::TearDown();
    }

    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        return MakeRect(name, parent, position, size)->gameObject()->AddComponent<Image>();
    }
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                              int* clicks) {
        GameObject* go = MakeImage(name, parent, position, size)->gameObject();
        auto* button = go->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must outlive every tap on the button.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Screen pixel of a canvas-centred position at the reference resolution.
    static Vector2 Centre(Vector2 offset = {}) {
        return {Screen::width() / 2.0f + offset.x, Screen::height() / 2.0f + offset.y};
    }

    static void Press(Vector2 p) {
        InputFeed::PointerDown(p.x, p.y);
        Frame();
    }
    static void Drag(Vector2 p) {
        InputFeed::PointerMove(p.x, p.y);
        Frame();
    }
    static void Lift(Vector2 p) {
        InputFeed::PointerUp(p.x, p.y);
        Frame();
    }
    static void Tap(Vector2 p) {
        // Two frames pass, one for the press and one for the release.
        Press(p);
        Lift(p);
    }
};

inline void ExpectNear(Vector2 actual, Vector2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

}  // namespace ui_test
