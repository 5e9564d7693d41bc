#pragma once
// Renderers: what draws an object and with which material. The material is shared by name from
// the material library, or is the renderer's own copy, made the first time `material()` is asked
// for (as engines do): changing the copy changes only this renderer, changing the shared material
// changes every renderer that shares it. Copies of an object share the material by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/visual/material.h"

namespace engine {

class Renderer : public Component {
public:
    // What this renderer draws with: its own copy once made, else the shared material (null: none set).
    Material* sharedMaterial() const;
    // Shares `material` (a library material or another renderer's own copy) and drops this
    // renderer's own copy; references to that copy then read null through Ref<Material>.
    void SetSharedMaterial(Material* material);
    void SetSharedMaterial(std::string_view libraryName);
    // This renderer's own copy of the shared material (an empty white one when none is set).
    Material* material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    const std::string& materialName() const { return materialName_; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("material", &Renderer::materialName_);
    }

private:
    std::string materialName_;  // in the material library
    bool byPointer_ = false;    // shares `assigned_` rather than the library's `materialName_`
    Ref<Material> assigned_;
    std::unique_ptr<Material> own_;
};

class MeshRenderer final : public Renderer {
public:
    template <class V> static void Describe(V& v) { Renderer::Describe(v); }
};

struct BlendShape {
    std::string name;
    float weight = 0;  // 0..100

    template <class V> static void Describe(V& v) {
        v.Field("name", &BlendShape::name);
        v.Field("weight", &BlendShape::weight, AtLeast(0), AtMost(100));
    }
};

// A deformable mesh: its blend shapes (the cow's full belly, the sheep's wool) are weights from 0
// to 100 that the renderer turns into a change of shape.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::vector<BlendShape> blendShapes;

    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    int GetBlendShapeIndex(std::string_view name) const;  // -1 when there is none
    float GetBlendShapeWeight(int index) const;          // 0 for an index out of range
    // Clamped to 0..100. An index out of range is warned and ignored.
    void SetBlendShapeWeight(int index, float weight);

    template <class V> static void Describe(V& v) {
        Renderer::Describe(v);
        v.Field("blendShapes", &SkinnedMeshRenderer::blendShapes);
    }
};

}  // namespace engine
