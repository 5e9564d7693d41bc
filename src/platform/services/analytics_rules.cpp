/*
 * Checks names, text values and ids against fixed limits, keeping no state between calls. Two
 * private helpers do the character work: one for app-analytics names, one for a single part of a
 * game-analytics id. The public functions supply the noun for the message or split and count the
 * parts. Checking stops at the first broken rule, so the order of tests decides which message is
 * returned.
 */
#include "platform/services/analytics_rules.h"

#include <cctype>

namespace engine::analytics_rules {

namespace {

// Plain ASCII ranges, independent of the locale; the bytes of accented or other non-ASCII letters
// are not letters here.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string CheckName(std::string_view name, const std::string& what) {
    if (name.empty() || name.size() > kMaxNameLength)
        return what + " is 1 to " + std::to_string(kMaxNameLength) + " characters, this one " + std::to_string(name.size());
    // The length test above has already returned for an empty name, which front() must not be
    // called on.
    if (!IsLetter(name.front())) return what + " starts with a letter";
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return what + " holds only letters, digits and underscores";
    // The prefix match is case-sensitive and needs the underscore: "ga_start" is refused,
    // "Ga_start" and "game_start" pass.
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.starts_with(reserved)) return what + " beginning \"" + std::string(reserved) + "\" is reserved";
    return {};
}

std::string CheckPart(std::string_view part, const std::string& what) {
    if (part.empty() || part.size() > kMaxPartLength)
        return what + " part is 1 to " + std::to_string(kMaxPartLength) + " characters, this one " + std::to_string(part.size());
    // The colon is not in the allowed set, so a progression part cannot contain the separator its
    // id is joined with.
    for (char c : part) {
        bool allowed = IsLetter(c) || IsDigit(c) || c == ' ' || c == '-' || c == '_' || c == '.' || c == '(' || c == ')' ||
                       c == '!' || c == '?';
        if (!allowed) return what + " part holds only letters, digits, spaces and - _ . ( ) ! ?";
    }
    return {};
}

}  // namespace

std::string CheckEventName(std::string_view name) { return CheckName(name, "an event name"); }
std::string CheckParameterName(std::string_view name) { return CheckName(name, "a parameter name"); }

std::string CheckTextValue(std::string_view value) {
    if (value.size() > kMaxTextValueLength)
        return "a text value is at most " + std::to_string(kMaxTextValueLength) + " characters, this one " +
               std::to_string(value.size());
    return {};
}

// Walks the id colon by colon. `parts` goes up only when the loop continues past a colon, so at
// the break it is one less than the number of parts: "a:b:c" leaves 2, and six parts leave 5,
// which is refused as 5 + 1 > 5. An empty id, or one ending in a colon, yields an empty part and
// is refused by CheckPart.
std::string CheckDesignEventId(std::string_view id) {
    size_t parts = 0;
    for (size_t start = 0;; ++parts) {
        size_t colon = id.find(':', start);
        std::string_view part = id.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (std::string broken = CheckPart(part, "a design event id"); !broken.empty()) return broken;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts + 1 > kMaxDesignParts) return "a design event id has 1 to " + std::to_string(kMaxDesignParts) + " parts";
    return {};
}

// The count is tested before the parts, unlike in a design id, where a bad part is reported first.
std::string CheckProgression(const std::vector<std::string>& parts) {
    if (parts.empty() || parts.size() > kMaxProgressionParts)
        return "a progression has 1 to " + std::to_string(kMaxProgressionParts) + " parts";
    for (const std::string& part : parts)
        if (std::string broken = CheckPart(part, "a progression"); !broken.empty()) return broken;
    return {};
}

}  // namespace engine::analytics_rules
