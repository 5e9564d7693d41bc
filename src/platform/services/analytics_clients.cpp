/*
 * Turns analytics calls into JSON records in the event log, in place of sending them to a service.
 * The event calls build their record first and check it afterwards, so a refused event is logged
 * with its full content plus the rule it broke. The game client refuses events until Initialize
 * has run, while the app client has no such gate. The dependency check is apart from this path: it
 * writes no record and hands its result to a callback on a background thread.
 */
#include "platform/services/analytics_clients.h"

#include <stdexcept>
#include <vector>

#include "platform/core/background.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_rules.h"
#include "platform/services/event_log.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
namespace rules = analytics_rules;

constexpr const char* kAppClient = "AppAnalytics";
constexpr const char* kGameClient = "GameAnalytics";

// Takes the record by value so callers can move theirs in, and returns nothing, which lets them
// write `return Refuse(...)` to log and leave in one step.
void Refuse(Json event, const std::string& rule) {
    event["refused"] = rule;
    EventLog::Record(std::move(event));
}

// Visiting the variant keeps the held type in the JSON: text becomes a string, and the two number
// types stay numbers.
Json ValueJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// Design values are single-precision; written with the digits a float holds.
Json FloatJson(float value) { return Json(std::stod(std::to_string(value))); }

// The name is checked before the value, so a parameter broken in both reports the name's rule.
// Numbers have no rule of their own; only text is limited, by length.
std::string CheckParameter(const AnalyticsParameter& parameter) {
    if (std::string broken = rules::CheckParameterName(parameter.name); !broken.empty()) return broken;
    if (const auto* text = std::get_if<std::string>(&parameter.value)) return rules::CheckTextValue(*text);
    return {};
}

// A value that is neither text nor int64_t must be the variant's third type, double, hence the
// plain fallback. A new alternative in AnalyticsValue would be reported as "float" until it gets a
// test here.
const char* TypeName(const AnalyticsValue& value) {
    return std::holds_alternative<std::string>(value) ? "text" : std::holds_alternative<int64_t>(value) ? "integer" : "float";
}

}  // namespace

void GameAnalyticsClientObject::Awake() { DontDestroyOnLoad(gameObject()); }

// Names match the enumerators letter for letter, UnavilableMissing included. A number outside the
// enum leaves the switch and reads as UnavailableOther.
const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The table is indexed by the enum's number, so its order must follow the enumerators. A negative
// number becomes a huge size_t and fails the range test like one past the end: both 4 and -1 give
// "Undefined".
const char* ToString(GAProgressionStatus status) {
    static const char* names[] = {"Undefined", "Start", "Complete", "Fail"};
    auto i = static_cast<size_t>(status);
    return i < std::size(names) ? names[i] : "Undefined";
}

const char* ToString(GAAdAction action) {
    static const char* names[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
    auto i = static_cast<size_t>(action);
    return i < std::size(names) ? names[i] : "Undefined";
}

// Same indexed lookup: type 5 gives "OfferWall", and a type added to the enum reads "Undefined"
// until its name is appended here.
const char* ToString(GAAdType type) {
    static const char* names[] = {"Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall", "Banner", "AppOpen"};
    auto i = static_cast<size_t>(type);
    return i < std::size(names) ? names[i] : "Undefined";
}

// With checkThrows set, the exception reaches the caller before work is queued, so `done` never
// runs. Otherwise the result is copied at the call, and a later change to `behaviour` does not
// alter an answer already on its way.
void LocalAppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (behaviour.checkThrows) throw std::runtime_error("the app-analytics dependency check could not start");
    // As the real client's task does, the result comes from a thread of its own.
    RunInBackground([done = std::move(done), result = behaviour.dependencyResult] { done(result); });
}

void LocalAppAnalytics::LogEvent(const std::string& name, const std::optional<AnalyticsParameter>& parameter) {
    Json event{{"client", kAppClient}, {"kind", "event"}, {"event", name}};
    if (parameter) {
        event["parameter"] = parameter->name;
        event["value"] = ValueJson(parameter->value);
        event["type"] = TypeName(parameter->value);
    }
    // The event name is judged before the parameter, and only the first broken rule is recorded.
    if (std::string broken = rules::CheckEventName(name); !broken.empty()) return Refuse(std::move(event), broken);
    if (parameter)
        if (std::string broken = CheckParameter(*parameter); !broken.empty()) return Refuse(std::move(event), broken);
    EventLog::Record(std::move(event));
}

// An empty second or third part is dropped, but the first is kept even when empty so that
// CheckProgression can refuse it. "world", "" and "boss" become two parts and the id "world:boss".
void LocalGameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                             const std::string& progression02, const std::string& progression03) {
    std::vector<std::string> parts{progression01};
    if (!progression02.empty()) parts.push_back(progression02);
    if (!progression03.empty()) parts.push_back(progression03);
    std::string id;
    // The separator goes in only once the id has text, so there is no leading colon.
    for (const std::string& part : parts) id += (id.empty() ? "" : ":") + part;
    Json event{{"client", kGameClient}, {"kind", "progression"}, {"event", id}, {"status", ToString(status)}};
    // Initialization is tested before the naming rules, so a badly named event sent too early is
    // logged as not initialised.
    if (!initialized_) return Refuse(std::move(event), "the client is not initialised");
    if (std::string broken = rules::CheckProgression(parts); !broken.empty()) return Refuse(std::move(event), broken);
    EventLog::Record(std::move(event));
}

void LocalGameAnalytics::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    Json event{{"client", kGameClient}, {"kind", "design"}, {"event", eventId}};
    // The key is written when a value was passed, zero included, and left out otherwise. Going
    // through six-decimal text makes 0.1f read 0.1 in the log, not 0.10000000149.
    if (value) event["value"] = FloatJson(*value);
    if (!initialized_) return Refuse(std::move(event), "the client is not initialised");
    if (std::string broken = rules::CheckDesignEventId(eventId); !broken.empty()) return Refuse(std::move(event), broken);
    EventLog::Record(std::move(event));
}

// Placement and SDK name are recorded as given, with no naming rule applied; the initialization
// gate is the only ground for refusal.
void LocalGameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                                    const std::string& placement) {
    Json event{{"client", kGameClient}, {"kind", "ad"},          {"event", placement},
               {"action", ToString(action)}, {"adType", ToString(type)}, {"adSdk", adSdkName}};
    if (!initialized_) return Refuse(std::move(event), "the client is not initialised");
    EventLog::Record(std::move(event));
}

}  // namespace engine
