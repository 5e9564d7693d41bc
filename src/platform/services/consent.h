#pragma once
// The user-consent service the SDK asks before ads start, as an interface a phone build fills with
// the real consent SDK, and the stand-in this build uses. The stand-in decides by a geography
// setting, answers in a later frame (as the real service does), shows a real consent form in the
// game's UI (the "ConsentForm" template: an Accept and a Decline button) and keeps the answer in
// consent.json beside the saved game, never among the game's keys. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_rules.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;

enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };
const char* ToString(ConsentStatus status);
template <> struct EnumNames<DebugGeography> {
    static constexpr EnumName<DebugGeography> values[] = {
        {"Disabled", DebugGeography::Disabled}, {"EEA", DebugGeography::EEA}, {"NotEEA", DebugGeography::NotEEA}};
};

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

// An error text when the step failed.
using ConsentError = std::optional<std::string>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form; `dismissed` runs once the user answered (or the form could not show).
    virtual void Show(std::function<void(ConsentError)> dismissed) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void(ConsentError)> done) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) = 0;
};

// What the stand-in does; tests set each outcome.
struct ConsentStandIn {
    DebugGeography geography = DebugGeography::EEA;  // where the device is
    std::string deviceHashedId;                      // a request's debug settings apply when they list it
    std::string updateError;                         // non-empty: the update fails with it
    bool formAvailable = true;
    std::string formLoadError;                       // non-empty: loading the form fails with it
    std::optional<ConsentStatus> forcedStatus;       // the status every update reports
    std::string formTemplate = "ConsentForm";

    template <class V> static void Describe(V& v) {
        v.Field("geography", &ConsentStandIn::geography);
        v.Field("deviceHashedId", &ConsentStandIn::deviceHashedId);
        v.Field("formAvailable", &ConsentStandIn::formAvailable);
        v.Field("formTemplate", &ConsentStandIn::formTemplate);
    }
};

class LocalConsent final : public ConsentService {
public:
    static constexpr const char* kFileName = "consent.json";
    static constexpr const char* kAccepted = "accepted";
    static constexpr const char* kDeclined = "declined";

    ConsentStandIn behaviour;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void(ConsentError)> done) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus consentStatus() const override { return status_; }
    void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) override;

    // The user's answer ("accepted", "declined"), empty before one was given; read from the file.
    std::string answer() const;
    // The form on screen, if any (tests and the bot find its buttons by name).
    GameObject* shownForm() const { return shown_.get(); }

private:
    friend class LocalConsentForm;
    void Answer(const std::string& answer);

    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    mutable std::optional<std::string> answer_;  // cached file contents
    Ref<GameObject> shown_;
};

}  // namespace engine
