/*
 * Turns a settings name into a file name, reads it from the one shared source and parses it. The
 * source is null until Use is called, and LoadJson hands failures back as a LoadResult, DataError
 * included.
 */
#include "platform/data/assets.h"

#include "platform/data/scene_loader.h"

namespace engine {

namespace {
std::shared_ptr<const AssetSource>& Current() {
    static std::shared_ptr<const AssetSource> source;
    return source;
}
}  // namespace

void Assets::Use(std::shared_ptr<const AssetSource> source) { Current() = std::move(source); }
std::shared_ptr<const AssetSource> Assets::Source() { return Current(); }

std::string Assets::SettingsFile(std::string_view name) { return "settings/" + std::string(name) + ".json"; }

const ComponentRegistry& Assets::NoComponents() {
    static const ComponentRegistry registry;
    return registry;
}

LoadResult Assets::LoadJson(std::string_view name, Json& out) {
    std::string file = SettingsFile(name);
    if (!Current()) return {FormatDataError(file, "", "no assets are in use (Assets::Use)")};
    // Checked on the built name, so "../x" is refused as "settings/../x.json" here, before Read
    // would throw for it.
    if (!IsSafeAssetName(file)) return {FormatDataError(file, "", "not an asset name")};
    std::string display = Current()->DisplayName(file);
    try {
        std::optional<std::string> text = Current()->Read(file);
        if (!text) return {FormatDataError(display, "", "no such file")};
        return {SceneLoader::Parse(*text, display, out)};
    } catch (const DataError& e) {
        return {e.what()};
    }
}

}  // namespace engine
