#pragma once
// Assets by name. JSON settings live in settings/<name>.json under the assets root and are read
// whole or into a record through its Describe:
//
//   TernSettings settings;
//   if (LoadResult r = Assets::LoadSettings("TernSettings", settings); !r) Log::Error(r.error);
//
// Pictures and sounds are plain names in fields; front ends turn them into pixels and samples.
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_error.h"
#include "platform/data/json_read.h"

namespace engine {

class Assets {
public:
    // Where every asset comes from (the driver: the assets directory; tests: memory).
    static void Use(std::shared_ptr<const AssetSource> source);
    static std::shared_ptr<const AssetSource> Source();

    // settings/<name>.json, parsed. The error names the file.
    static LoadResult LoadJson(std::string_view name, Json& out);
    // The same file read into a record: its keys must be the record's fields.
    template <class T> static LoadResult LoadSettings(std::string_view name, T& out);

private:
    static std::string SettingsFile(std::string_view name);
    static const ComponentRegistry& NoComponents();
};

template <class T> LoadResult Assets::LoadSettings(std::string_view name, T& out) {
    Json document;
    LoadResult result = LoadJson(name, document);
    if (!result) return result;
    try {
        ReadContext ctx{Source()->DisplayName(SettingsFile(name)), NoComponents(), EmptyReferenceScope()};
        JsonPath root;
        T read = out;
        LoadFields(read, document, ctx, root, json_read::NameOf<T>());
        CheckFields(read, CheckContext{ctx.file}, root);
        out = std::move(read);
    } catch (const DataError& e) {
        return {e.what()};
    }
    return {};
}

}  // namespace engine
