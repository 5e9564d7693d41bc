/*
 * Implements materials over ShaderProperties and the library that owns the shared ones. Get hands
 * out raw pointers that the library keeps owning. Clear moves the materials to a holding list, and
 * ReleaseCleared destroys them later, so those pointers outlive the Clear itself.
 */
#include "platform/visual/material.h"

#include <map>
#include <vector>

#include "platform/visual/visual_system.h"

namespace engine {

namespace {
// Asks for the visual system at load time, since that is what calls ReleaseCleared when a frame
// begins.
[[maybe_unused]] const bool registered = (VisualSystem::Get(), true);

struct Library {
    // The transparent comparator std::less<> lets Find search by string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<Material>, std::less<>> shared;
    std::vector<std::unique_ptr<Material>> cleared;
};
int32_t ColorId() {
    static const int32_t id = Shader::PropertyToID("_Color");
    return id;
}
int32_t MainTexId() {
    static const int32_t id = Shader::PropertyToID("_MainTex");
    return id;
}

Library& TheLibrary() {
    static auto* library = new Library();  // never destroyed: components may outlive static teardown
    return *library;
}
}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {
    SetColor(Color::white());
}

Color Material::color() const { return GetColor(ColorId()); }
void Material::SetColor(Color value) { ShaderProperties::SetColor(ColorId(), value); }
std::string Material::mainTexture() const { return GetTexture(MainTexId()); }
void Material::SetMainTexture(std::string textureName) { SetTexture(MainTexId(), std::move(textureName)); }

// The copy overwrites the white set by the constructor. The caller owns the result, which is not
// entered in the library.
std::unique_ptr<Material> Material::InstanceOf(const Material& source) {
    auto copy = std::make_unique<Material>(source.name_ + " (Instance)", source.shader_);
    copy->CopyPropertiesFromMaterial(source);
    return copy;
}

Material* MaterialLibrary::Find(std::string_view name) {
    Library& library = TheLibrary();
    auto it = library.shared.find(name);
    return it != library.shared.end() ? it->second.get() : nullptr;
}

Material* MaterialLibrary::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    if (Material* found = Find(name)) return found;
    auto material = std::make_unique<Material>(std::string(name));
    Material* result = material.get();
    TheLibrary().shared.emplace(std::string(name), std::move(material));
    return result;
}

void MaterialLibrary::Clear() {
    Library& library = TheLibrary();
    // Frees the previous Clear's materials first, so two Clears in a row keep only the second's.
    ReleaseCleared();
    for (auto& [name, material] : library.shared) library.cleared.push_back(std::move(material));
    library.shared.clear();
}

void MaterialLibrary::ReleaseCleared() { TheLibrary().cleared.clear(); }

}  // namespace engine
