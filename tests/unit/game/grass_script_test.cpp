// Grass patches share their field's material and set its detail by the device's memory.
#include "game/production/food.h"

#include "game/production/field.h"
#include "game/production/resource_controller.h"
#include "game_fixture.h"
#include "platform/device/system_info.h"
#include "platform/visual/renderer.h"
#include "platform/visual/shader_properties.h"

using engine::GameObject;

namespace {

class GrassScriptTest : public game_test::GameTest {
protected:
    // A grass field with one patch under its controller; returns the patch.
    GrassScript* Patch() {
        GameObject* field = GameObject::Create("GrassField");
        field->SetActive(false);  // everything wakes at once, as a scene loads
        field->AddComponent<GrassFieldSetup>()->grassMaterial = "FieldGrass";
        GameObject* patches = GameObject::Create("Patches", field->transform());
        patches->AddComponent<GrassController>();
        GameObject* patch = GameObject::Create("Patch", patches->transform());
        patch->AddComponent<engine::MeshRenderer>();
        auto* grass = patch->AddComponent<GrassScript>();
        field->SetActive(true);
        return grass;
    }
    static float Detail() {
        return engine::MaterialLibrary::Get("FieldGrass")->GetFloat(engine::Shader::PropertyToID("_TessellationUniform"));
    }
};

TEST_F(GrassScriptTest, PatchesShareTheFieldsMaterialAndRegisterWhileShown) {
    GrassScript* grass = Patch();
    EXPECT_EQ(grass->myMaterial.get(), engine::MaterialLibrary::Get("FieldGrass"));
    EXPECT_EQ(grass->GetComponent<engine::Renderer>()->sharedMaterial(), grass->myMaterial.get());
    ASSERT_TRUE(grass->rC);
    EXPECT_EQ(grass->rC->activePatch.size(), 1u);
    grass->gameObject()->SetActive(false);
    EXPECT_TRUE(grass->rC->activePatch.empty());
}

TEST_F(GrassScriptTest, TheGrassDetailFollowsTheDevicesMemory) {
    struct Case {
        int system, graphics;
        float detail;
    };
    const Case cases[] = {
        {4096, 256, 1},   // small device, little graphics memory
        {3000, 1024, 2},  // mid-range
        {4096, 1024, 2},  // mid-range wins over large at exactly 4 GB
        {8192, 1024, 3},  // large
        {8192, 512, 2},   // none of the rules: the middle detail
        {1024, 1024, 2},
    };
    for (const Case& c : cases) {
        engine::SystemInfo::SetSystemMemorySize(c.system);
        engine::SystemInfo::SetGraphicsMemorySize(c.graphics);
        Patch();
        EXPECT_EQ(Detail(), c.detail) << c.system << " MB, " << c.graphics << " MB graphics";
    }
}

}  // namespace
