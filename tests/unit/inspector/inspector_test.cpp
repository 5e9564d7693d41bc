// The inspector in a window (under Xvfb): opened, it draws its panel over the frame with a row of
// the object tree for each object of the scene; closed, it draws nothing.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/desktop/gl.h"
#include "app/desktop/window.h"
#include "app/inspector/inspector.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_manager.h"
#include "support/engine_fixture.h"

namespace inspector_test {
namespace {

using namespace engine;

class InspectorWindow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        if (!window_.Open(400, 600, false, "inspector test", error)) GTEST_SKIP() << error;
        overlay_ = inspector::MakeInspector(window_);
    }
    void TearDown() override {
        overlay_.reset();
        EngineTest::TearDown();
    }

    // A scene of `roots` plain objects, live.
    void LoadScene(int roots) {
        auto assets = std::make_shared<MemoryAssets>();
        assets->Put("scenes/scenes.json", R"({"scenes": ["Only"]})");
        std::string objects;
        for (int i = 0; i < roots; ++i)
            objects += (i ? ", " : "") + std::string("{\"name\": \"Root") + std::to_string(i) + "\"}";
        assets->Put("scenes/Only.json", "{\"objects\": [" + objects + "]}");
        ASSERT_TRUE(SceneManager::Configure(registry_, assets).ok());
        ASSERT_TRUE(SceneManager::LoadSceneNow(0).ok());
    }

    // Draws a few frames over a black background; the share of the panel's corner that is not black.
    float DrawAndMeasure() {
        for (int frame = 0; frame < 3; ++frame) {
            window_.Poll();
            glViewport(0, 0, window_.framebufferWidth(), window_.framebufferHeight());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            overlay_->BeforeFrame();
            overlay_->Draw({0.016f, 7});
        }
        const int w = 100, h = 100, top = window_.framebufferHeight() - h;
        std::vector<unsigned char> rgb(size_t(w) * h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(20, top - 20, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int lit = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
        return static_cast<float>(lit) / (w * h);
    }

    ComponentRegistry registry_;
    desktop::Window window_;
    std::unique_ptr<desktop::FrameOverlay> overlay_;
};

TEST_F(InspectorWindow, DrawsItsPanelWithARowPerObjectOnlyWhenOpen) {
    LoadScene(1);
    EXPECT_EQ(DrawAndMeasure(), 0) << "closed, the frame is the game's alone";
    overlay_->SetOpen(true);
    EXPECT_GT(DrawAndMeasure(), 0.9f) << "open, the panel covers its corner";
    const int oneRoot = ImGui::GetIO().MetricsRenderVertices;
    LoadScene(6);
    DrawAndMeasure();
    // Each of the five more roots is a row of the tree: its name, five letters of four vertices.
    EXPECT_GE(ImGui::GetIO().MetricsRenderVertices, oneRoot + 5 * 5 * 4);
}

}  // namespace
}  // namespace inspector_test
