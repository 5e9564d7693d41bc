// Every engine component the registry offers loads from a file, dumps, and loads back the same.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/data/platform_components.h"
#include "platform/data/state_dump.h"

namespace data_test {
namespace {

// Builds on the plain engine fixture and registers only the platform's own components, so the loop
// below runs over those and not over the test components of DataTest.
class PlatformComponents : public testing_support::EngineTest {
protected:
    PlatformComponents() : loader(registry, std::make_shared<MemoryAssets>()) { RegisterPlatformComponents(registry); }
    // Must stay declared before loader: members are constructed in declaration order, and loader's
    // constructor is given the registry.
    ComponentRegistry registry;
    SceneLoader loader;
};

TEST_F(PlatformComponents, EachRoundTripsThroughItsFileForm) {
    WriteContext authored = MakeWriteContext(registry, &loader, false);
    // Keeps the test from passing on an empty or nearly empty registry, where the loop would check
    // little.
    ASSERT_GT(registry.TypeNames().size(), 10u);
    for (const std::string& type : registry.TypeNames()) {
        // Files write a transform under the object's own "transform" key, not as an entry of its
        // components list.
        if (type == "Transform") continue;
        SceneLoadResult first = loader.LoadText(R"({"objects": [{"name": "A", "components": [{"type": ")" + type + "\"}]}]}", type);
        ASSERT_TRUE(first.ok()) << first.error;
        Json dumped = DumpObject(first.roots[0], authored);
        // Clears the first copy away before the second is loaded, so the two do not stand in the
        // scene together.
        Engine::Get().UnloadSceneObjects();
        SceneLoadResult again = loader.LoadText(Json{{"objects", Json::array({dumped})}}.dump(), type);
        ASSERT_TRUE(again.ok()) << again.error << "\n" << dumped.dump();
        // Compares the dumps as text, so a field that is lost, changed or reordered on the way
        // through the file shows up.
        EXPECT_EQ(DumpObject(again.roots[0], authored).dump(), dumped.dump()) << type;
        Engine::Get().UnloadSceneObjects();
        Frame();
    }
}

}  // namespace
}  // namespace data_test
