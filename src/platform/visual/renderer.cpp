/*
 * A renderer resolves its material from three sources in order: its own copy, a material assigned
 * by pointer, then a library name. The setters drop the own copy and choose between the last two,
 * while material() creates the copy on demand. Blend shape weights are read and written by index
 * into a plain list.
 */
#include "platform/visual/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

Material* Renderer::sharedMaterial() const {
    if (own_) return own_.get();
    if (byPointer_) return assigned_.get();
    return MaterialLibrary::Get(materialName_);
}

void Renderer::SetSharedMaterial(Material* material) {
    // Handing back the own copy must change nothing, because the reset below would destroy the
    // very material passed in.
    if (material != nullptr && material == own_.get()) return;
    own_.reset();
    // The pointer must match too: a material that merely has the same name as a library entry is
    // kept by pointer.
    if (material != nullptr && MaterialLibrary::Find(material->name()) == material) {
        SetSharedMaterial(material->name());
        return;
    }
    byPointer_ = true;
    assigned_ = material;
    materialName_ = material != nullptr ? material->name() : std::string();
}

void Renderer::SetSharedMaterial(std::string_view libraryName) {
    own_.reset();
    byPointer_ = false;
    assigned_ = nullptr;
    materialName_ = std::string(libraryName);
}

Material* Renderer::material() {
    if (!own_) {
        const Material* shared = sharedMaterial();
        own_ = shared != nullptr ? Material::InstanceOf(*shared) : std::make_unique<Material>("Default-Material (Instance)");
    }
    return own_.get();
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    // With duplicate names the first one wins.
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < blendShapeCount() ? blendShapes[static_cast<size_t>(index)].weight : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Warning("SkinnedMeshRenderer on '", gameObject()->name(), "': no blend shape ", index, " (it has ",
                     blendShapeCount(), ")");
        return;
    }
    blendShapes[static_cast<size_t>(index)].weight = Mathf::Clamp(weight, 0.0f, 100.0f);
}

}  // namespace engine
