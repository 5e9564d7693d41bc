// The example in docs/scene-format.md loads as the text says, so the document cannot drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_fixture.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/transform.h"
#include "platform/data/object_paths.h"
#include "platform/data/platform_components.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/text.h"

namespace data_test {
namespace {

// The first ```json block after the line that starts with `marker`.
std::string BlockAfter(const std::string& document, const std::string& marker) {
    // The leading newline ties the marker to the start of a line, so a mention in the middle of a
    // sentence does not match.
    size_t at = document.find("\n" + marker);
    if (at == std::string::npos) return {};
    size_t start = document.find("```json\n", at);
    // 8 is the length of the opening fence with its newline. If no fence was found, start + 8
    // wraps round to 7, which is harmless because the next line rejects that start before it is
    // used.
    size_t end = document.find("\n```", start + 8);
    if (start == std::string::npos || end == std::string::npos) return {};
    return document.substr(start + 8, end - start - 8);
}

std::string ReadDocument() {
    // Starts from this source file's folder, tests/unit/data, so three steps up is the project
    // root.
    std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    std::ifstream in(here / "../../../docs/scene-format.md");
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, which the test reports as a document not
    // found.
    return text.str();
}

class DocsExample : public testing_support::EngineTest {
protected:
    // Registers the platform's own components, since the document's example uses those and not the
    // test classes.
    DocsExample() : assets(std::make_shared<MemoryAssets>()), loader(registry, assets) { RegisterPlatformComponents(registry); }
    ComponentRegistry registry;
    std::shared_ptr<MemoryAssets> assets;
    SceneLoader loader;
};

TEST_F(DocsExample, LoadsAsDescribed) {
    std::string document = ReadDocument();
    ASSERT_FALSE(document.empty()) << "docs/scene-format.md not found from " << __FILE__;
    std::string pen = BlockAfter(document, "`assets/templates/Pen.json`");
    std::string farm = BlockAfter(document, "`assets/scenes/farm0.json`");
    ASSERT_FALSE(pen.empty());
    ASSERT_FALSE(farm.empty());
    // Templates are stored before the scene is loaded so that the load can find them. Patch is
    // written out here because only Pen and the scene are read from the document.
    assets->Put("templates/Pen.json", pen);
    assets->Put("templates/Patch.json", R"({"objects": [{"name": "Patch", "components": [{"type": "Shape"}]}]})");
    registry.InstallAsEventDispatcher();

    SceneLoadResult result = loader.LoadText(farm, "assets/scenes/farm0.json");
    ASSERT_TRUE(result.ok()) << result.error;
    GameObject* cowPen = FindSceneObject("Farm/CowPen");
    ASSERT_NE(cowPen, nullptr);
    EXPECT_TRUE(FindSceneObject("Farm/CowPen/Sign")->activeInHierarchy());
    EXPECT_EQ(FindSceneObject("Farm/CowPen/Sign")->GetComponent<Text>()->text, "Cows");
    // activeSelf looks at the Sign's own flag, while activeInHierarchy above also needs its
    // parents to be active.
    EXPECT_FALSE(FindSceneObject("Farm/HenPen (0)/Sign")->activeSelf());
    EXPECT_EQ(FindSceneObject("Farm/HenPen (1)")->transform()->position(), Vector3(8, 0, 0));
    EXPECT_EQ(FindSceneObjects("Farm/Field/Patch*", true).size(), 400u);
    // follow refers to a Transform, so it is compared with the pen's transform and not with the
    // pen object.
    EXPECT_EQ(FindSceneObject("Label")->GetComponent<VirtualCamera>()->follow.get(), FindSceneObject("Farm/HenPen (1)")->transform());
    // Each copy's tween calls its own trough.
    auto* tween = FindSceneObject("Farm/HenPen (1)/Sign")->GetComponent<TweenAnimation>();
    // ASSERT, because the next check indexes calls[0].
    ASSERT_EQ(tween->onComplete.calls.size(), 1u);
    EXPECT_EQ(tween->onComplete.calls[0].target.get(), static_cast<Object*>(FindSceneObject("Farm/HenPen (1)/Trough")));
}

}  // namespace
}  // namespace data_test
