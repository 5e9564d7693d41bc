/*
 * Plays the consent service locally: it works out whether consent is needed, builds the form from
 * a scene template, and keeps the user's answer in a file. The usual order is an info update, then
 * loading a form, then showing it; a tap on one of its buttons stores the answer and takes the
 * form down. Results reach callers through the main-thread queue, not inside the call that asked
 * for them. The service's `shown_` reference ties the parts together, allowing one form on screen
 * at a time and one answer per form.
 */
#include "platform/services/consent.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/services/service_files.h"
#include "platform/ui/selectable.h"

namespace engine {

namespace {

// The real service answers from its own machinery; the stand-in answers in the next frame.
void Later(std::function<void()> work) { MainThreadQueue::Post(std::move(work)); }

// An empty result means the user has not answered. No storage path and no file give it silently; a
// file that opens but holds neither known answer also logs a warning.
std::string ReadAnswerFile() {
    std::filesystem::path file = ServiceFiles::PathOf(LocalConsent::kFileName);
    if (file.empty()) return {};
    std::ifstream in(file);
    if (!in) return {};
    // With exceptions turned off, unparsable text gives a discarded value. That is not an object,
    // so it ends in the warning below.
    nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    std::string answer = saved.is_object() ? saved.value("answer", "") : "";
    if (answer != LocalConsent::kAccepted && answer != LocalConsent::kDeclined) {
        Log::Warning("consent: ", file.string(), " holds no answer; the user will be asked again");
        return {};
    }
    return answer;
}

void WriteAnswerFile(const std::string& answer) {
    std::filesystem::path file = ServiceFiles::PathOf(LocalConsent::kFileName);
    // Without a storage path the answer lives only in memory, for this run.
    if (file.empty()) return;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, so the file is complete on disk
        // under its temporary name first.
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"answer", answer}}.dump() << '\n';
        if (!out) {
            Log::Error("consent: cannot write ", temporary.string(), "; the answer is kept for this run only");
            return;
        }
    }
    // The error_code form reports a failed rename without throwing; the answer in memory still
    // stands.
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);  // whole or not at all
    if (ec) Log::Error("consent: cannot write ", file.string(), ": ", ec.message());
}

// Finds a button by its object's name and returns null if there is none. LoadConsentForm uses this
// to vet the template, which is why Show can use the result unchecked.
Button* FormButton(const GameObject* form, const std::string& name) {
    for (Button* button : form->GetComponentsInChildren<Button>(true))
        if (button->gameObject()->name() == name) return button;
    return nullptr;
}

}  // namespace

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// A loaded form is only a handle: the screen is made by Show, a fresh copy each time. It holds the
// service by reference, so the service must outlive it.
class LocalConsentForm final : public ConsentForm {
public:
    LocalConsentForm(LocalConsent& service, GameObject* original) : service_(service), template_(original) {}

    void Show(std::function<void(ConsentError)> dismissed) override {
        if (!template_ || service_.shown_) {
            // Whether a form was up is captured now, so the message describes the moment of the
            // call and not the next frame.
            Later([dismissed, shown = bool(service_.shown_)] {
                dismissed(shown ? "a consent form is already shown" : "the consent form's template is gone");
            });
            return;
        }
        GameObject* form = Instantiate(template_.get());
        form->SetName(template_->name());
        // The form outlives a scene change and stays up until it is answered.
        DontDestroyOnLoad(form);
        service_.shown_ = form;
        for (const char* answer : {LocalConsent::kAccepted, LocalConsent::kDeclined}) {
            Button* button = FormButton(form, answer == LocalConsent::kAccepted ? "Accept" : "Decline");
            // The listener captures the service and not this object, so the caller may drop its
            // form handle while the screen is still up.
            LocalConsent* service = &service_;
            button->onClick.AddListener([service, dismissed, answer] {
                if (!service->shown_) return;  // a second tap in the same frame
                service->Answer(answer);
                // By the time `dismissed` runs, the answer is stored and the status is Obtained.
                Later([dismissed] { dismissed(std::nullopt); });
            });
        }
    }

private:
    LocalConsent& service_;
    Ref<GameObject> template_;
};

// The file is read at the first call only. An empty result is cached too, so a missing answer does
// not cause a read each time.
std::string LocalConsent::answer() const {
    if (!answer_) answer_ = ReadAnswerFile();
    return *answer_;
}

void LocalConsent::Answer(const std::string& answer) {
    answer_ = answer;
    WriteAnswerFile(answer);
    status_ = ConsentStatus::Obtained;
    if (shown_) Destroy(shown_.get());
    // Cleared at once, so a second tap is ignored and a new form may be shown straight away.
    shown_ = {};
}

void LocalConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, std::function<void(ConsentError)> done) {
    // A configured error leaves the status and form availability as they were.
    if (!behaviour.updateError.empty()) {
        Later([done, error = behaviour.updateError] { done(error); });
        return;
    }
    const auto& debug = parameters.debugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    // An empty device id never counts as a test device, even if the list holds an empty string.
    bool testDevice = !behaviour.deviceHashedId.empty() && std::find(ids.begin(), ids.end(), behaviour.deviceHashedId) != ids.end();
    DebugGeography geography =
        testDevice && debug.debugGeography != DebugGeography::Disabled ? debug.debugGeography : behaviour.geography;
    // A saved answer outranks geography. With none saved, a listed test device with debug
    // geography EEA gets Required; an unlisted one falls back to the configured geography.
    ConsentStatus status = !answer().empty()                   ? ConsentStatus::Obtained
                           : geography == DebugGeography::EEA ? ConsentStatus::Required
                                                               : ConsentStatus::NotRequired;
    // A forced status overrides even a saved answer.
    if (behaviour.forcedStatus) status = *behaviour.forcedStatus;
    bool available = behaviour.formAvailable;
    // The status is worked out now but stored just before `done`, so until then readers see the
    // old one.
    Later([this, done, status, available] {
        status_ = status;
        formAvailable_ = available;
        done(std::nullopt);
    });
}

void LocalConsent::LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, ConsentError)> done) {
    std::string error = behaviour.formLoadError;
    GameObject* original = nullptr;
    if (error.empty()) {
        if (SceneLoader* loader = SceneManager::loader())
            original = loader->Template(behaviour.formTemplate, error);
        else
            error = "no scenes are configured, so the consent form cannot be built";
        // Both buttons are checked at load time, so a bad template is reported as a load error
        // before a form is shown.
        if (original && (!FormButton(original, "Accept") || !FormButton(original, "Decline")))
            error = "the consent form '" + behaviour.formTemplate + "' needs an Accept and a Decline button";
    }
    // The form is made only when there is no error, so the callback gets exactly one of the two.
    std::shared_ptr<ConsentForm> form = error.empty() ? std::make_shared<LocalConsentForm>(*this, original) : nullptr;
    Later([done, form, error] { done(form, error.empty() ? ConsentError{} : ConsentError{error}); });
}

}  // namespace engine
