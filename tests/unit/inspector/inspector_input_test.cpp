// The inspector driven as a designer drives it, through the X server (Xvfb): keys and clicks made
// with XTest reach the game's window as a person's would, through GLFW to the window's handlers
// and Dear ImGui. On farm 0: F1 opens the panel, a click on a pay-in zone in the world selects it,
// a price typed into its field (Enter) shows on the zone's label, and a value of the wrong kind is
// refused with the loader's message, the field and the label keeping what they held. The keys
// typed into the panel do not steer the farmer.
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/inspector/inspector.h"
#include "app/inspector/pick.h"
#include "game/game_components.h"
#include "game/progression/cash_unlock_system.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"
#include "x_input.h"

namespace inspector_test {
namespace {

using namespace engine;

constexpr int kWidth = 1000, kHeight = 800;

class InspectorInput : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PrefStore::UseInMemory();
        PrefStore::SetInt("MainCash", 500);
        desktop::DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.frames = 1 << 30;  // a timed run: steps on without the focus, no waiting for the display
        options.frameSeconds = 1.0f / 60;
        options.samples = 1;
        options.overlay = [this](desktop::Window& window) {
            auto made = inspector::MakeInspector(window);
            inspector_ = made.get();
            return made;
        };
        std::string error;
        auto boot = [] {
            auto assets = std::make_shared<DirectoryAssets>(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
            Assets::Use(assets);  // the SDK's settings
            ASSERT_TRUE(SceneManager::Configure(GameRegistry(), assets).ok());
            ASSERT_TRUE(SceneManager::LoadSceneNow(2).ok());  // farm 0
        };
        if (!session_.Open(options, boot, error)) GTEST_SKIP() << error;
        window_ = glfwGetCurrentContext();
        ASSERT_TRUE(x_.connected());
        glfwFocusWindow(window_);  // the keys go to the window with the focus
        Frames(30);
    }
    void TearDown() override {
        PrefStore::Close();
        EngineTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            x_.Sync();
            session_.Frame();
        }
    }
    // The pointer to a point of the window (pixels from its top left).
    void MoveTo(float x, float y) {
        int left, top;
        glfwGetWindowPos(window_, &left, &top);
        x_.MoveTo(left + static_cast<int>(x), top + static_cast<int>(y));
        Frames(2);
    }
    void Click(float x, float y) {
        MoveTo(x, y);
        x_.Button(1, true);
        Frames(2);
        x_.Button(1, false);
        Frames(2);
    }
    void Key(const std::string& key, bool down) {
        x_.Key(key, down);
        Frames(2);
    }
    void Press(const std::string& key) {
        Key(key, true);
        Key(key, false);
    }
    void Type(const std::string& text) {
        for (char c : text) Press(std::string(1, c));
    }
    // Turns the mouse wheel over the panel until the field shows whole in it.
    void ScrollTo(const std::string& group, const std::string& field, inspector::Box& box) {
        inspector::Box panel;
        for (int turn = 0; turn < 40; ++turn) {
            ASSERT_TRUE(inspector_->FieldBox(group, field, box)) << group << "." << field << " is not on the panel";
            ASSERT_TRUE(inspector_->PanelBox(panel));
            if (box.top >= panel.top + 24 && box.bottom <= panel.bottom - 8) return;
            MoveTo(panel.left + 12, panel.bottom - 24);               // below the tree, which scrolls on its own
            const int wheel = box.bottom > panel.bottom - 8 ? 5 : 4;  // X's buttons for down and up
            x_.Button(wheel, true);
            x_.Button(wheel, false);
            Frames(2);
        }
        FAIL() << group << "." << field << " never showed in the panel";
    }
    // Clicks into a field of the selected object, selects its text and types `text` over it.
    void TypeInto(const std::string& group, const std::string& field, const std::string& text) {
        inspector::Box box;
        ScrollTo(group, field, box);
        if (HasFatalFailure()) return;
        Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        Key("Control_L", true);
        Press("a");
        Key("Control_L", false);
        Type(text);
        Press("Return");
    }

    // A pay-in zone of the farm that shows in the window beside the panel, and the point that shows
    // it: the ray from the camera through that point picks the zone.
    std::optional<std::pair<CashUnlockSystem*, Vector2>> ZoneInSight() {
        inspector::Box panel;
        for (CashUnlockSystem* zone : FindObjectsOfType<CashUnlockSystem>()) {
            Vector3 screen = Camera::main()->WorldToScreenPoint(zone->transform()->position());
            Vector2 at{screen.x, kHeight - screen.y};
            if (screen.z <= 0 || at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight) continue;
            if (inspector_->PanelBox(panel) && at.x <= panel.right + 4 && at.y <= panel.bottom + 4) continue;
            if (inspector::PickObject({screen.x, screen.y}) == zone->gameObject()) return {{zone, at}};
        }
        return std::nullopt;
    }

    desktop::DesktopSession session_;
    inspector::Inspector* inspector_ = nullptr;
    GLFWwindow* window_ = nullptr;
    XInput x_;
};

TEST_F(InspectorInput, F1AClickInTheWorldAndTypedValuesEditTheRunningFarm) {
    ASSERT_FALSE(inspector_->open());
    Press("F1");
    ASSERT_TRUE(inspector_->open()) << "F1 opens the panel";

    auto target = ZoneInSight();
    ASSERT_TRUE(target) << "no pay-in zone of farm 0 shows beside the panel";
    auto [zone, at] = *target;
    const std::string path = zone->transform()->Path();
    Click(at.x, at.y);
    EXPECT_EQ(inspector_->selection(), path) << "the click in the world selects what it shows";

    const Vector3 farmerWas = FindSceneObject("Farm/Farmer")->transform()->position();
    TypeInto("CashUnlockSystem", "unlockAmount", "320");
    EXPECT_EQ(zone->unlockAmount, 320);
    ASSERT_TRUE(zone->unlockAmountText);
    EXPECT_EQ(zone->unlockAmountText->text, "320$") << "the zone's label shows the typed price";
    EXPECT_EQ(inspector_->Refusal("CashUnlockSystem", "unlockAmount"), "");

    TypeInto("CashUnlockSystem", "unlockAmount", "lots");
    EXPECT_EQ(inspector_->Refusal("CashUnlockSystem", "unlockAmount"), "expected an integer, got a string ('lots')");
    EXPECT_EQ(zone->unlockAmount, 320);
    EXPECT_EQ(zone->unlockAmountText->text, "320$");
    EXPECT_LT(Vector3::Distance(FindSceneObject("Farm/Farmer")->transform()->position(), farmerWas), 0.01f)
        << "the keys typed into the panel (Ctrl+A, lots) steer nothing";

    Press("F1");
    EXPECT_FALSE(inspector_->open()) << "F1 closes it again";
}

}  // namespace
}  // namespace inspector_test
