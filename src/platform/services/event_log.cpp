/*
 * Keeps the analytics log in memory and mirrors it to a file of JSON lines. Record loads what an
 * earlier run left, stamps the event, trims the list once it is a whole step too long, and has
 * Append either add one line or rewrite the file. These steps share one LogState, which picks its
 * file at the first Record and keeps it until Reset, so the directory must be set before that.
 * ReadFile and Table use no shared state and work on whatever file or list they are given.
 */
#include "platform/services/event_log.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/service_files.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct LogState {
    std::vector<Json> events;
    std::filesystem::path file;  // the file the events were read from and are written to
    // Set by the first Record even when there is no file or it could not be read, so loading is
    // tried once until Reset.
    bool loaded = false;
    // Once true, Append writes nothing more until Reset, so a failing disk logs one error rather
    // than one per event.
    bool writeFailed = false;
};

LogState& State() {
    static LogState state;
    return state;
}

Json Header() {
    // ReadFile knows this line by its "log" key, so an event must not carry a key of that name or
    // reading would skip it.
    return Json{{"log", EventLog::kFileName},
                {"keeps", "the newest " + std::to_string(EventLog::kKeptEvents) + " events; older ones are dropped, " +
                              std::to_string(EventLog::kTrimStep) + " at a time"}};
}

// The first write of a run continues the file an earlier run left.
void LoadExisting(LogState& state) {
    state.loaded = true;
    state.file = ServiceFiles::PathOf(EventLog::kFileName);
    std::error_code ec;
    if (state.file.empty() || !std::filesystem::exists(state.file, ec)) return;
    std::vector<Json> earlier;
    std::string error;
    if (!EventLog::ReadFile(state.file, earlier, error)) {
        // The list stays empty, and as the first write is a rewrite, the unreadable file is
        // replaced.
        Log::Warning("events: ", error, "; starting a new log");
        return;
    }
    state.events.insert(state.events.begin(), earlier.begin(), earlier.end());
}

void Append(LogState& state, const Json& event, bool rewrite) {
    if (state.file.empty() || state.writeFailed) return;
    std::ofstream out(state.file, rewrite ? std::ios::trunc : std::ios::app);
    if (rewrite) {
        out << Header().dump() << '\n';
        for (const Json& e : state.events) out << e.dump() << '\n';
    } else {
        out << event.dump() << '\n';
    }
    if (!out) {
        state.writeFailed = true;
        Log::Error("events: cannot write ", state.file.string(), "; events are kept in memory only");
    }
}

std::string Cell(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void EventLog::Record(Json event) {
    LogState& state = State();
    bool first = !state.loaded;
    if (first) LoadExisting(state);
    // Rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    Json stamped{{"time", std::round(Time::timeAsDouble() * 1000) / 1000}};
    // An event that brings its own "time" replaces the stamp, and the key still comes first.
    for (auto& [key, value] : event.items()) stamped[key] = value;
    state.events.push_back(stamped);
    // Trimming rewrites the whole file, so it waits until a whole step of old events can go.
    bool trimmed = state.events.size() >= kKeptEvents + kTrimStep;
    // At 6000 events the oldest 1000 go and 5000 stay, so the next trim is 1000 events away.
    if (trimmed) state.events.erase(state.events.begin(), state.events.end() - kKeptEvents);
    std::error_code ec;
    // A file deleted during the run is written whole again, since an append would leave it without
    // its header and earlier events.
    bool fresh = !state.file.empty() && !std::filesystem::exists(state.file, ec);
    // The first write is a rewrite too, which brings an earlier run's file down to its newest 5000
    // events plus this one.
    Append(state, stamped, trimmed || fresh || first);
}

const std::vector<Json>& EventLog::Events() { return State().events; }

void EventLog::Reset() { State() = LogState{}; }

bool EventLog::ReadFile(const std::filesystem::path& file, std::vector<Json>& events, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::vector<Json> read;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        // With exceptions off, a bad line comes back as a discarded value, which the next test
        // turns into an error.
        Json value = Json::parse(line, nullptr, false);
        if (value.is_discarded() || !value.is_object()) {
            error = file.string() + ":" + std::to_string(number) + ": not a JSON object";
            return false;
        }
        if (value.contains("log")) continue;  // the header
        read.push_back(std::move(value));
    }
    if (read.size() > kKeptEvents) read.erase(read.begin(), read.end() - kKeptEvents);
    // Assigned only once the whole file has parsed, so a failed read leaves the caller's list as
    // it was.
    events = std::move(read);
    return true;
}

namespace {

void TableRows(std::ostringstream& out, const std::vector<const Json*>& events) {
    out << std::left << std::setw(10) << "time" << std::setw(15) << "client" << std::setw(22) << "kind" << std::setw(34)
        << "event" << "details\n";
    for (const Json* event : events) {
        const Json& e = *event;
        std::string details;
        for (const auto& [key, value] : e.items()) {
            if (key == "time" || key == "client" || key == "kind" || key == "event" || key == "refused") continue;
            details += (details.empty() ? "" : "  ") + key + "=" + Cell(value);
        }
        if (e.contains("refused")) details += (details.empty() ? "" : "  ") + std::string("REFUSED: ") + Cell(e["refused"]);
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", e.value("time", 0.0));
        out << std::setw(10) << time << std::setw(15) << e.value("client", "") << std::setw(22) << e.value("kind", "")
            << std::setw(34) << (e.contains("event") ? Cell(e["event"]) : "") << details << '\n';
    }
}

}  // namespace

// The analytics events, then apart the ad network's own log (requests, fills, shows, paid values).
std::string EventLog::Table(const std::vector<Json>& events) {
    // Pointers into `events`, so the split copies nothing; they are used only within this call.
    std::vector<const Json*> analytics, network;
    for (const Json& e : events) (e.value("client", "") == kAdNetworkClient ? network : analytics).push_back(&e);
    std::ostringstream out;
    TableRows(out, analytics);
    out << analytics.size() << (analytics.size() == 1 ? " event\n" : " events\n");
    if (!network.empty()) {
        out << "\nThe ad network's own log:\n";
        TableRows(out, network);
        out << network.size() << (network.size() == 1 ? " network event\n" : " network events\n");
    }
    return out.str();
}

}  // namespace engine
