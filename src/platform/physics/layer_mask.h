#pragma once
// Layer names and masks. A scene object's layer is a number 0..31 (GameObject::layer()); a mask
// holds one bit per layer (1 << layer). The name table starts with the engine's built-in layers
// and a project names the rest.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
    static constexpr int32_t kCount = 32;

    // The layer called `name`, or -1 when none is.
    static int32_t NameToLayer(std::string_view name);
    // The name of `layer`, or empty when it has none.
    static std::string LayerToName(int32_t layer);
    // The mask of the named layers; an unknown name adds nothing and is logged.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static int32_t GetMask(const std::vector<std::string>& names);

    static void SetLayerName(int32_t layer, std::string name);
    // Back to the built-in names only (Engine::Reset does this).
    static void ResetNames();
};

}  // namespace engine
