#pragma once
// The SDK's log. Lines are written only when the settings' `verbose` is set, and read
// "<color=#FFD900>Tern</color>: message". Without a registered TernManager every line goes out at
// info level (after the manager test's own line "TernManager is not initialised yet.").
#include <initializer_list>
#include <memory>
#include <string>

namespace engine {
class Object;
}

namespace Tern {

struct TernSettings;

class CustomDebug {
public:
    // "<color=#FFD900>" + the settings' SDKName + "</color>".
    static std::string SDKName();
    static void InitializeSettings();

    static void Log(const std::string& message);
    static void Log(const std::string& message, const engine::Object* context);
    static void LogError(const std::string& message);
    static void LogError(const std::string& message, const engine::Object* context);
    // `format` with {0}, {1} ... replaced by `args` in order.
    static void LogFormat(const std::string& format, std::initializer_list<std::string> args);

    // "{0}" ... in `format` replaced by `args`.
    static std::string Format(const std::string& format, std::initializer_list<std::string> args);

    static void ResetState();

private:
    enum class Kind { Info, Error, Format };
    static void Write(Kind kind, const std::string& message, const engine::Object* context,
                      std::initializer_list<std::string> args = {});
    static inline std::shared_ptr<const TernSettings> _settings;
};

// Reads the "TernSettings" asset; null, with the error in the engine log, when it cannot.
std::shared_ptr<TernSettings> LoadTernSettingsAsset();

}  // namespace Tern
