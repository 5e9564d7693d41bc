/*
 * Each line goes to the listener whatever its level, then to stderr if it reaches the minimum
 * level; both settings are process-wide, and text is escaped only where a caller runs it through
 * EscapedForLog.
 */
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

std::string EscapedForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Bytes of UTF-8 text are 0x80 and up; where char is signed they would be negative and
        // fail the 0x20 test, so the cast keeps them as they are.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Four characters and the terminator: byte 0x07 becomes \x07.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        }
    }
    return out;
}

void Log::Write(LogLevel level, const std::string& line) {
    if (g_listener) g_listener(level, line);
    if (level >= g_minimum) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetListener(Listener listener) { g_listener = std::move(listener); }
bool Log::HasListener() { return static_cast<bool>(g_listener); }

void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
LogLevel Log::MinimumLevel() { return g_minimum; }

}  // namespace engine
