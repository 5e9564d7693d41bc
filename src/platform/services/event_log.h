#pragma once
// What the analytics stand-ins accepted and refused, one JSON object a line, in events.jsonl beside
// the saved game. The file keeps the newest kKeptEvents events; its first line says so. Older ones
// are dropped kTrimStep at a time (one rewrite per kTrimStep events rather than one per event), so
// the file and Events() may hold up to kTrimStep - 1 more; ReadFile gives only the newest. Each event:
//   {"time": 12.34, "client": "GameAnalytics", "kind": "design", "event": "open_rack", "value": 1}
//   {"time": 12.34, "client": "AppAnalytics", "event": "1bad", "refused": "an event name starts with a letter"}
// `time` is game seconds, so the same seed writes the same lines. Main thread only.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class EventLog {
public:
    static constexpr size_t kKeptEvents = 5000;
    static constexpr size_t kTrimStep = 1000;
    static constexpr const char* kFileName = "events.jsonl";
    // The client of the ad network's own log lines, which the table lists apart.
    static constexpr const char* kAdNetworkClient = "AdNetwork";

    // Adds `event` (an object) with the game time first; writes the file when there is a directory.
    static void Record(nlohmann::ordered_json event);
    // The events recorded since the last Reset (and those the file held when it was first written),
    // oldest first: the newest kKeptEvents and at most kTrimStep - 1 older ones.
    static const std::vector<nlohmann::ordered_json>& Events();
    // Forgets the events in memory (a fresh process); the file stays.
    static void Reset();

    // Reads a log file's newest kKeptEvents events; false with the reason (naming the file and
    // line) when it cannot.
    static bool ReadFile(const std::filesystem::path& file, std::vector<nlohmann::ordered_json>& events, std::string& error);
    // The events as a plain-text table: time, client, event, details, refusal; the ad network's
    // own log follows in a table of its own.
    static std::string Table(const std::vector<nlohmann::ordered_json>& events);
};

}  // namespace engine
