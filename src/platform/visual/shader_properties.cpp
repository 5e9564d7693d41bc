/*
 * Property names become small integer ids through one table shared by the whole program, and each
 * property set stores its values in flat lists searched by those ids. The name overloads pass
 * through PropertyToID, so even asking for an unknown name adds it to the table.
 */
#include "platform/visual/shader_properties.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace engine {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int32_t> ids;
    std::deque<std::string> names;  // by id; a deque keeps handed-out references valid
};
PropertyNames& Names() {
    static auto* names = new PropertyNames();  // never destroyed: ids outlive every static user
    return *names;
}
}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    // The next id is the table's size before insertion: the first name gets 0, the second 1. The
    // name is appended only when new, which keeps names[id] in step with ids.
    auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int32_t>(table.names.size()));
    if (added) table.names.emplace_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int32_t id) {
    static const std::string none;
    const PropertyNames& table = Names();
    return id >= 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)] : none;
}

void ShaderProperties::SetVectorArray(int32_t id, const std::vector<Vector4>& values) {
    for (Entry<std::vector<Vector4>>& e : vectorArrays_)
        if (e.id == id) {
            e.value.assign(values.begin(), values.end());  // keeps the capacity: no allocation per frame
            return;
        }
    vectorArrays_.push_back({id, values});
}

// The reference is into the list itself, so adding an array under a new id or clearing the set can
// invalidate it.
const std::vector<Vector4>& ShaderProperties::GetVectorArray(int32_t id) const {
    static const std::vector<Vector4> empty;
    for (const Entry<std::vector<Vector4>>& e : vectorArrays_)
        if (e.id == id) return e.value;
    return empty;
}

bool ShaderProperties::HasProperty(int32_t id) const {
    auto in = [id](const auto& list) {
        for (const auto& e : list)
            if (e.id == id) return true;
        return false;
    };
    return in(floats_) || in(vectors_) || in(textures_) || in(vectorArrays_);
}

// This also frees the arrays' own storage, so the next SetVectorArray for an id allocates again.
void ShaderProperties::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
    vectorArrays_.clear();
}

bool ShaderProperties::empty() const {
    return floats_.empty() && vectors_.empty() && textures_.empty() && vectorArrays_.empty();
}

}  // namespace engine
