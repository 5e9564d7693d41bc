#pragma once
// The rules the analytics clients publish for what they accept. Each check returns the rule an
// input breaks, or an empty text when it passes; a refused event reaches no client.
//
// App analytics: an event name is 1 to 40 characters, a letter first, then letters, digits and
// underscores (case counts); names beginning "firebase_", "google_" or "ga_" are reserved; a
// parameter name follows the same rules; a text value is at most 100 characters.
// Game analytics: a design event id is 1 to 5 parts joined by ":", a progression 1 to 3 parts;
// each part is 1 to 64 characters of letters, digits, spaces and - _ . ( ) ! ?
#include <string>
#include <string_view>
#include <vector>

namespace engine::analytics_rules {

constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxTextValueLength = 100;
constexpr size_t kMaxPartLength = 64;
constexpr size_t kMaxDesignParts = 5;
constexpr size_t kMaxProgressionParts = 3;

std::string CheckEventName(std::string_view name);
std::string CheckParameterName(std::string_view name);
std::string CheckTextValue(std::string_view value);
std::string CheckDesignEventId(std::string_view id);
// The progression's parts, empty trailing parts left out.
std::string CheckProgression(const std::vector<std::string>& parts);

}  // namespace engine::analytics_rules
