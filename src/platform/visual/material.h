#pragma once
// Materials: named sets of shader properties that renderers share. The library holds the shared
// materials by name; a renderer's own copy (see Renderer::material) belongs to that renderer.
// A Ref<Material> reads null once its material is gone.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/visual/shader_properties.h"

namespace engine {

class Material final : public Object, public ShaderProperties {
public:
    // A fresh material: white "_Color", nothing else set.
    explicit Material(std::string name, std::string shader = "Standard");
    // An own copy of `source` (same shader and properties), named "<source> (Instance)".
    static std::unique_ptr<Material> InstanceOf(const Material& source);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // The main colour ("_Color") and main texture ("_MainTex").
    using ShaderProperties::SetColor;
    using ShaderProperties::GetColor;
    Color color() const;
    void SetColor(Color value);
    std::string mainTexture() const;
    void SetMainTexture(std::string textureName);

    void CopyPropertiesFromMaterial(const Material& other) { CopyFrom(other); }

private:
    std::string name_;
    std::string shader_;
};

// The shared materials, by name. Cleared with the engine (Engine::Reset): the materials made so far
// stay readable until the next frame begins, so components torn down with the scene may still
// touch them.
class MaterialLibrary {
public:
    static Material* Find(std::string_view name);
    // The shared material called `name`, made (white, no texture) on first use. Null for "".
    static Material* Get(std::string_view name);
    static void Clear();
    // Frees the materials of the last Clear (the visual system calls this when a frame begins).
    static void ReleaseCleared();
};

}  // namespace engine
