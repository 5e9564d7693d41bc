#include "platform/core/log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel g_minimum = LogLevel::Debug;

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
    std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
LogLevel Log::MinimumLevel() { return g_minimum; }

}  // namespace engine
