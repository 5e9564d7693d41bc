#include "platform/core/log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel g_minimum = LogLevel::Debug;
Log::Listener g_listener;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    if (g_listener) g_listener(level, line);
    if (level >= g_minimum) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetListener(Listener listener) { g_listener = std::move(listener); }
bool Log::HasListener() { return static_cast<bool>(g_listener); }

void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
LogLevel Log::MinimumLevel() { return g_minimum; }

}  // namespace engine
