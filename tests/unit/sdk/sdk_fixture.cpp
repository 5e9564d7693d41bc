#include "unit/sdk/sdk_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/assets.h"
#include "platform/data/platform_components.h"
#include "platform/data/scene_manager.h"
#include "platform/net/web_request.h"
#include "platform/services/event_log.h"
#include "platform/services/service_files.h"
#include "platform/services/services.h"
#include "platform/ui/selectable.h"
#include "sdk/core/tern_manager.h"
#include "sdk/sdk_components.h"

namespace sdk_test {

namespace {

// Has to match the SDK's status prefix to the character, colour tag included. If that prefix
// changes, Statuses comes back empty and the waits on a status time out.
constexpr const char* kStatusMark = "<color=#00F2FF>Info</color>->";

// Built on the first call and kept for the whole process, since the list of component types is the
// same after a reset. It holds both the platform's and the SDK's types because the scenes below
// mix them.
const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterPlatformComponents(r);
        Tern::RegisterSdkComponents(r);
        return r;
    }();
    return registry;
}

// A value such as "@Splash/Fill:Image" is a reference: the object's path, then after the colon the
// component wanted on it. Renaming an object therefore means changing the references to it as
// well.
const char* kSplash = R"({"objects": [
  {"name": "TernManager", "components": [{"type": "TernManager"}]},
  {"name": "Splash", "components": [{"type": "SplashController", "_fillImage": "@Splash/Fill:Image"}],
   "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": 1}]}]}
]})";

// Answer finds the buttons by the names Accept and Decline, so these are part of what the tests
// rely on.
const char* kConsentForm = R"({"objects": [{"name": "ConsentForm", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "Image"}],
  "children": [
    {"name": "Accept", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 100]},
                                      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Decline", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 100]},
                                       {"type": "Image"}, {"type": "Button"}]}]}]})";

// The Status text starts inactive, so finding it active in a test shows that the SDK switched it
// on.
const char* kStatusCanvas = R"({"objects": [{"name": "TernStatusCanvas",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "TernStatusScript", "_statusText": "@TernStatusCanvas/Status:Text"}],
  "children": [{"name": "Status", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

// Starts inactive for the same reason: a test that sees it active knows that the SDK showed it.
const char* kNoInternet = R"({"objects": [{"name": "NoInternetCanvas", "active": false,
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "InputBlocker"}]}]})";

const char* kAdComingLayer = R"({"objects": [{"name": "AdComingLayerCanvas", "active": false,
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "AdComingLayerScript", "_timerText": "@AdComingLayerCanvas/Timer:Text"}],
  "children": [{"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

const char* kTimerAdCanvas = R"({"objects": [{"name": "TimerAdCanvas", "active": false,
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "TimerAdCanvasScript", "_timerText": "@TimerAdCanvas/Timer:Text",
                  "_continueButton": "@TimerAdCanvas/Continue:Button", "_rewardMultiplyText": "@TimerAdCanvas/Reward:Button"}],
  "children": [{"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Continue", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
               {"name": "Reward", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})";

// Uses /tmp when TMPDIR is unset or empty. mkdtemp writes the chosen name over the six X's in the
// string itself, so `pattern` holds the real path afterwards. A fresh directory per test keeps one
// test's consent.json out of another's.
std::filesystem::path MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/farm-sdk-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Clears what a real process would lose on exit. The assets, data directory, log record and server
// belong to the fixture and stay. The fixed seed gives each launch the same random sequence.
void ResetProcess() {
    engine::Engine::Get().Reset();
    Tern::TernManager::ResetState();
    engine::Services::Reset();
    engine::EventLog::Reset();
    engine::Random::InitState(1);
}

}  // namespace

void SdkTest::SetUp() {
    dataDir = MakeTempDir();
    engine::ServiceFiles::SetDirectory(dataDir);
    engine::MainThreadQueue::SetLockstep(5);
    // The listener holds `this`, so TearDown must remove it before the fixture is destroyed. Lines
    // are stamped with engine time, which moves only as frames are stepped.
    engine::Log::SetListener([this](engine::LogLevel, const std::string& line) {
        log.push_back({engine::Time::timeAsDouble(), line});
    });
    std::string error;
    // Must come before WriteSettings, which copies the server's address into the settings file.
    ASSERT_TRUE(server.Start(error)) << error;
    ResetProcess();
    assets = std::make_shared<engine::MemoryAssets>();
    // The order of this list gives the build indices: Splash is 0, the scene Launch loads, and
    // Boot is 1.
    assets->Put("scenes/scenes.json", R"({"scenes": ["Splash", "Boot"]})");
    assets->Put("scenes/Splash.json", kSplash);
    assets->Put("scenes/Boot.json", R"({"objects": [{"name": "BootObject"}]})");
    assets->Put("templates/ConsentForm.json", kConsentForm);
    assets->Put("templates/TernStatusCanvas.json", kStatusCanvas);
    assets->Put("templates/NoInternetCanvas.json", kNoInternet);
    assets->Put("templates/AdComingLayerCanvas.json", kAdComingLayer);
    assets->Put("templates/TimerAdCanvas.json", kTimerAdCanvas);
    WriteSettings();
    Configure();
}

void SdkTest::TearDown() {
    ResetProcess();
    // From here on the static hooks set by SetUp or by a test are taken out, as they would
    // otherwise outlive this fixture and reach the next test.
    engine::Log::SetListener(nullptr);
    engine::MainThreadQueue::SetLockstep(0);
    engine::ServiceFiles::SetDirectory({});
    engine::WebRequest::SetTransport(nullptr);
    engine::Assets::Use(nullptr);
    std::error_code ignored;
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    std::filesystem::remove_all(dataDir, ignored);
}

void SdkTest::Configure() {
    engine::Assets::Use(assets);
    // Needs the assets filled in first. On failure the ASSERT leaves Configure here, before the
    // geography is set.
    engine::LoadResult configured = engine::SceneManager::Configure(Registry(), assets);
    ASSERT_TRUE(configured) << configured.error;
    // The stand-in's geography is outside the EEA unless a test says otherwise.
    engine::Services::LocalConsentService().behaviour.geography = engine::DebugGeography::NotEEA;
}

// Writes the whole file anew, so the `extra` of an earlier call is gone. The text goes last, after
// a comma only when there is some: `"autoSDKInit": false` ends the file as `"blankPageUrl": "...",
// "autoSDKInit": false}`. A key given twice counts on the later one winning.
void SdkTest::WriteSettings(const std::string& extra) {
    settingsExtra_ = extra;
    assets->Put("settings/TernSettings.json",
                R"({"TernComponents": {"TernStatusCanvas": "TernStatusCanvas", "NoInternetCanvas": "NoInternetCanvas",
                                       "AdComingLayerCanvas": "AdComingLayerCanvas", "TimerAdCanvas": "TimerAdCanvas"},
                    "verbose": true, "screenSDKInfo": true, "autoSDKInit": true, "showNoInternetUi": true,
                    "mediation": "GoogleAds", "blankPageUrl": ")" +
                    server.Url() + "\"" + (extra.empty() ? "" : ", " + extra) + "}");
}

void SdkTest::Launch() {
    engine::LoadResult loaded = engine::SceneManager::LoadSceneNow(0);
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on to its
    // next line.
    ASSERT_TRUE(loaded) << loaded.error;
}

void SdkTest::Restart() {
    ResetProcess();
    // Cleared after the reset, so that lines logged while shutting down do not count towards the
    // next launch.
    log.clear();
    Configure();
}

// Looks at the whole record since the last clear, so a status that was logged earlier returns true
// at once without stepping a frame. The limit is in engine seconds.
bool SdkTest::WaitForStatus(const std::string& status, float seconds) {
    double end = engine::Time::timeAsDouble() + seconds;
    while (Count(status) == 0 && engine::Time::timeAsDouble() < end) Frames(1);
    return Count(status) > 0;
}

bool SdkTest::WaitForScene(int buildIndex, float seconds) {
    double end = engine::Time::timeAsDouble() + seconds;
    while (ActiveScene() != buildIndex && engine::Time::timeAsDouble() < end) Frames(1);
    // Asks again after the loop, so a scene that arrives in the very last frame still counts.
    return ActiveScene() == buildIndex;
}

int SdkTest::ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

// Cuts each marked line behind the mark, so a line ending in "Info</color>->SDKStart" yields
// "SDKStart". Lines without the mark are passed over.
std::vector<std::string> SdkTest::Statuses() const {
    std::vector<std::string> statuses;
    for (const LogLine& line : log)
        if (size_t at = line.text.find(kStatusMark); at != std::string::npos)
            statuses.push_back(line.text.substr(at + std::string(kStatusMark).size()));
    return statuses;
}

// Compares whole messages, unlike Logged, which accepts a part of a line and also searches lines
// without the mark.
int SdkTest::Count(const std::string& status) const {
    int n = 0;
    for (const std::string& s : Statuses()) n += s == status;
    return n;
}

bool SdkTest::Logged(const std::string& text) const {
    for (const LogLine& line : log)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Also false when the form has no button of that name.
bool SdkTest::Answer(const std::string& button) {
    engine::GameObject* form = engine::Services::LocalConsentService().shownForm();
    if (!form) return false;
    for (engine::Button* b : form->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == button) {
            // Raises the click directly, without pointer input, so the button's place on screen
            // plays no part. The function returns straight after it, as the click may take down
            // the form whose buttons the loop is walking.
            b->onClick.Invoke();
            return true;
        }
    return false;
}

}  // namespace sdk_test
