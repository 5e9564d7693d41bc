/*
 * Filters and prefixes the SDK's log lines before passing them to the engine log. The public log
 * methods all end in Write, which loads the settings on first use, drops the line unless they are
 * verbose, and picks the level by kind. The settings stay cached until ResetState.
 */
#include "sdk/core/custom_debug.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"

namespace Tern {

std::shared_ptr<TernSettings> LoadTernSettingsAsset() {
    auto settings = std::make_shared<TernSettings>();
    if (engine::LoadResult loaded = engine::Assets::LoadSettings("TernSettings", *settings); !loaded) {
        // This goes straight to the engine log: CustomDebug would come back here to load the
        // settings and never end.
        engine::Log::Error("Tern: the SDK has no settings: ", loaded.error);
        return nullptr;
    }
    return settings;
}

std::string CustomDebug::SDKName() {
    InitializeSettings();
    return "<color=#FFD900>" + (_settings ? _settings->SDKName : std::string("Tern")) + "</color>";
}

void CustomDebug::InitializeSettings() {
    // A failed load leaves the pointer null, so the next call tries again.
    if (!_settings) _settings = LoadTernSettingsAsset();
}

void CustomDebug::Log(const std::string& message) { Write(Kind::Info, message, nullptr); }
void CustomDebug::Log(const std::string& message, const engine::Object* context) { Write(Kind::Info, message, context); }
void CustomDebug::LogError(const std::string& message) { Write(Kind::Error, message, nullptr); }
void CustomDebug::LogError(const std::string& message, const engine::Object* context) {
    Write(Kind::Error, message, context);
}
void CustomDebug::LogFormat(const std::string& format, std::initializer_list<std::string> args) {
    Write(Kind::Format, format, nullptr, args);
}

// A token is replaced wherever it occurs, and one without an argument stays as text: "{0}-{0}-{1}"
// with only "a" gives "a-a-{1}".
std::string CustomDebug::Format(const std::string& format, std::initializer_list<std::string> args) {
    std::string out = format;
    size_t index = 0;
    for (const std::string& arg : args) {
        std::string token = "{";  // appended, not "{" + ...: GCC 12 at -O3 misreads that as an overlapping copy
        token += std::to_string(index++);
        token += '}';
        // The search resumes after the inserted text, so an argument that contains its own token
        // cannot loop forever.
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + arg.size()))
            out.replace(at, token.size(), arg);
    }
    return out;
}

// The next log call reads the asset afresh.
void CustomDebug::ResetState() { _settings = nullptr; }

void CustomDebug::Write(Kind kind, const std::string& message, const engine::Object* context,
                        std::initializer_list<std::string> args) {
    InitializeSettings();
    if (!_settings || !_settings->verbose) return;
    std::string line = SDKName() + ": " + message;
    if (!TernManager::IsTernManager()) {
        engine::Log::Info(line);  // unformatted, at info level, whatever the kind
        return;
    }
    // The engine log names a context object by its scene object's name.
    std::string where;
    // A null context fails both casts, which leaves `where` empty.
    if (const auto* component = dynamic_cast<const engine::Component*>(context)) where = " (" + component->name() + ")";
    if (const auto* object = dynamic_cast<const engine::GameObject*>(context)) where = " (" + object->name() + ")";
    switch (kind) {
        case Kind::Info: engine::Log::Info(line, where); break;
        case Kind::Error: engine::Log::Error(line, where); break;
        // The arguments are filled in after the prefix is added, and only on this path; without a
        // manager the tokens stay as written.
        case Kind::Format: engine::Log::Info(Format(line, args)); break;
    }
}

}  // namespace Tern
