#pragma once
// Plain lines on stderr. Debug lines are the game's own chatter ("same area"): the game binary
// prints them only when asked (--verbose, or FARM_LOG set); the tests keep every line below Error
// quiet unless FARM_LOG is set.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a URL, a key, a file's content) as a log line may show it: control characters
// become escapes (\n, \t, \x1b), so the text cannot break a line or forge one.
std::string EscapedForLog(std::string_view text);

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, const std::string& line);
    // Lines below this level are dropped (default Debug: everything shows).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Sees every line, also those below the minimum level (tests read what was logged); null removes it.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static void SetListener(Listener listener);
    static bool HasListener();

    template <class... Args> static void Debug(const Args&... args) { Emit(LogLevel::Debug, args...); }
    template <class... Args> static void Info(const Args&... args) { Emit(LogLevel::Info, args...); }
    template <class... Args> static void Warning(const Args&... args) { Emit(LogLevel::Warning, args...); }
    template <class... Args> static void Error(const Args&... args) { Emit(LogLevel::Error, args...); }

private:
    template <class... Args> static void Emit(LogLevel level, const Args&... args) {
        if (level < MinimumLevel() && !HasListener()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

}  // namespace engine
