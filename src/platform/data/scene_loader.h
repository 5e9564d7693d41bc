#pragma once
// Scene and template files (docs/scene-format.md) into objects.
//
// A file is built in full as template objects (never stepped, never found) under a holder, every
// reference resolved and every field rule checked, before anything goes live; a file with an error
// leaves nothing behind. Templates load on first use and stay, as template objects, until the engine
// resets; placing one copies it with Instantiate, so copies cost no JSON parsing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/data/asset_source.h"
#include "platform/data/data_error.h"
#include "platform/data/json_read.h"

namespace engine {

// Limits that keep a broken or hostile file from exhausting the stack or the memory: templates
// placed inside one another (each level is a recursion of the loader), and the objects one file
// creates with its entries, grid copies and the objects inside the templates it places.
inline constexpr std::size_t kMaxTemplateDepth = 32;
inline constexpr std::int64_t kMaxObjectsPerFile = 100000;

class ComponentRegistry;
class GameObject;

struct SceneLoadResult {
    std::string error;
    std::vector<GameObject*> roots;
    bool ok() const { return error.empty(); }
};

// A scene read and built, not yet live. Dropping it without committing removes its objects.
class StagedScene {
public:
    StagedScene() = default;
    StagedScene(StagedScene&& other) noexcept;
    StagedScene& operator=(StagedScene&& other) noexcept;
    ~StagedScene();

private:
    friend class SceneLoader;
    explicit StagedScene(GameObject* holder);
    Ref<GameObject> holder_;
};

class SceneLoader {
public:
    SceneLoader(const ComponentRegistry& registry, std::shared_ptr<const AssetSource> assets);

    // Reads, builds and starts a scene file beside whatever is loaded (the scene manager unloads
    // first). The roots wake in file order: Awake and OnEnable run before this returns.
    SceneLoadResult Load(const std::string& relativeFile);
    SceneLoadResult LoadText(const std::string& text, const std::string& displayName);

    // The steps of Load, for loads spread over frames. Each returns an error text, empty on success.
    std::string ReadFile(const std::string& relativeFile, std::string& text) const;
    static std::string Parse(const std::string& text, const std::string& displayName, Json& document);
    std::string Stage(const Json& document, const std::string& displayName, StagedScene& staged);
    // Makes a staged scene live; returns its roots, awake and enabled.
    std::vector<GameObject*> Commit(StagedScene& staged);

    // A template's root (loading it on first use); null with `error` set when it is missing or broken.
    GameObject* Template(std::string_view name, std::string& error);
    // The name a template root was loaded under; empty for any other object.
    std::string TemplateName(const GameObject* root) const;
    // Forgets loaded templates (destroying them), so edited files are read again.
    void ClearTemplates();
    // Stage with every template read afresh from its file (hot reload). On an error the templates
    // loaded before stay, so the running scene goes on copying what it copied before.
    std::string StageWithFreshTemplates(const Json& document, const std::string& displayName, StagedScene& staged);

    const ComponentRegistry& registry() const { return registry_; }
    const AssetSource& assets() const { return *assets_; }

    // Used while files are built; throw DataError.
    GameObject* TemplateForCopy(std::string_view name, const ReadContext& ctx, const JsonPath& at);
    GameObject* TemplateForReference(std::string_view name);

private:
    GameObject* LoadTemplate(const std::string& name);

    struct Loading {
        std::string name;
        Ref<GameObject> holder;  // its first child is the root being built
    };

    const ComponentRegistry& registry_;
    std::shared_ptr<const AssetSource> assets_;
    std::map<std::string, Ref<GameObject>, std::less<>> templates_;
    std::vector<Loading> loading_;
};

}  // namespace engine
