#pragma once
// Named shader inputs: floats, vectors (colours are vectors too), texture names and vector arrays,
// keyed by a property id. Materials hold a set of them; a MaterialPropertyBlock carries per-draw
// overrides (the per-instance "_CollisionBending" vectors of a grass batch).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/vector4.h"

namespace engine {

class Shader {
public:
    // The same name gives the same id for the whole run. Main thread only.
    static int32_t PropertyToID(std::string_view name);
    // The name of an id handed out by PropertyToID ("" for any other number).
    static const std::string& PropertyName(int32_t id);
};

class ShaderProperties {
public:
    void SetFloat(int32_t id, float value) { Set(floats_, id, value); }
    void SetVector(int32_t id, Vector4 value) { Set(vectors_, id, value); }
    void SetColor(int32_t id, Color value) { Set(vectors_, id, Vector4(value)); }
    void SetTexture(int32_t id, std::string textureName) { Set(textures_, id, std::move(textureName)); }
    void SetVectorArray(int32_t id, const std::vector<Vector4>& values);

    // Absent properties read as 0, a zero vector, a clear colour, no texture, an empty array.
    float GetFloat(int32_t id) const { return Get(floats_, id).value_or(0.0f); }
    Vector4 GetVector(int32_t id) const { return Get(vectors_, id).value_or(Vector4{}); }
    Color GetColor(int32_t id) const { return GetVector(id).color(); }
    std::string GetTexture(int32_t id) const { return Get(textures_, id).value_or(std::string()); }
    const std::vector<Vector4>& GetVectorArray(int32_t id) const;
    bool HasProperty(int32_t id) const;

    // The same by name.
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetTexture(std::string_view name, std::string textureName) {
        SetTexture(Shader::PropertyToID(name), std::move(textureName));
    }
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
        SetVectorArray(Shader::PropertyToID(name), values);
    }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    const std::vector<Vector4>& GetVectorArray(std::string_view name) const {
        return GetVectorArray(Shader::PropertyToID(name));
    }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    void CopyFrom(const ShaderProperties& other) { *this = other; }
    void Clear();
    bool empty() const;

    template <class T> struct Entry {
        int32_t id;
        T value;
    };
    const std::vector<Entry<float>>& floats() const { return floats_; }
    const std::vector<Entry<Vector4>>& vectors() const { return vectors_; }
    const std::vector<Entry<std::string>>& textures() const { return textures_; }
    const std::vector<Entry<std::vector<Vector4>>>& vectorArrays() const { return vectorArrays_; }

private:
    // A handful of properties per material: a flat list beats a map.
    template <class T> static void Set(std::vector<Entry<T>>& list, int32_t id, T value) {
        for (Entry<T>& e : list)
            if (e.id == id) {
                e.value = std::move(value);
                return;
            }
        list.push_back({id, std::move(value)});
    }
    template <class T> static std::optional<T> Get(const std::vector<Entry<T>>& list, int32_t id) {
        for (const Entry<T>& e : list)
            if (e.id == id) return e.value;
        return std::nullopt;
    }

    std::vector<Entry<float>> floats_;
    std::vector<Entry<Vector4>> vectors_;
    std::vector<Entry<std::string>> textures_;
    std::vector<Entry<std::vector<Vector4>>> vectorArrays_;
};

// Per-draw property overrides handed to an instanced draw.
class MaterialPropertyBlock : public ShaderProperties {};

}  // namespace engine
