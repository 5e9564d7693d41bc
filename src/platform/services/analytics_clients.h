#pragma once
// The two analytics services the SDK reports to, as interfaces a phone build fills with the real
// clients, and the stand-ins this build uses: they apply the clients' published rules
// (analytics_rules.h) and record what they accept and refuse in the event log (event_log.h).
//
// App analytics (the settings call it Firebase): a dependency check, then named events with at
// most one parameter. Game analytics: progression, design and ad events after Initialize.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/component.h"

namespace engine {

// The game-analytics client's scene component (the client looks for it in the loaded scenes and
// keeps it across scene loads).
class GameAnalyticsClientObject final : public Component {
public:
    void Awake() override;
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

// The app-analytics client's dependency status, numbered as the client numbers it.
enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* ToString(DependencyStatus status);

using AnalyticsValue = std::variant<std::string, int64_t, double>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

class AppAnalyticsClient {
public:
    virtual ~AppAnalyticsClient() = default;
    // Checks (and fixes) what the client needs; `done` runs on a worker thread with the result.
    // Throws when the check cannot even start.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void LogEvent(const std::string& name, const std::optional<AnalyticsParameter>& parameter) = 0;
};

// The game-analytics client's numbering.
enum class GAProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction : int32_t { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class GAAdType : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7,
};
const char* ToString(GAProgressionStatus status);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);

class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    // `progression02` and `progression03` may be empty.
    virtual void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02 = {}, const std::string& progression03 = {}) = 0;
    virtual void AddDesignEvent(const std::string& eventId, std::optional<float> value = {}) = 0;
    virtual void AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName, const std::string& placement) = 0;
};

// The stand-ins' settable behaviour (tests set it; the shipped game keeps the defaults).
struct AppAnalyticsStandIn {
    DependencyStatus dependencyResult = DependencyStatus::Available;
    bool checkThrows = false;  // starting the dependency check throws
};

class LocalAppAnalytics final : public AppAnalyticsClient {
public:
    AppAnalyticsStandIn behaviour;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const std::optional<AnalyticsParameter>& parameter) override;
};

class LocalGameAnalytics final : public GameAnalyticsClient {
public:
    void Initialize() override { initialized_ = true; }
    bool initialized() const override { return initialized_; }
    void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01, const std::string& progression02,
                             const std::string& progression03) override;
    void AddDesignEvent(const std::string& eventId, std::optional<float> value) override;
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName, const std::string& placement) override;

private:
    bool initialized_ = false;
};

}  // namespace engine
