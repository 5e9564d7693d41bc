#pragma once
// Plays a scenario script (docs/scenario-format.md) against the running engine: setup commands,
// input, waits at fixed frames and expectations. The first failed expectation stops the run with
// exit code 1; a line the runner cannot carry out (unknown command, missing argument, unknown path,
// a scene that does not load) stops it with exit code 2. Messages name the script's line.
#include <cstdint>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "app/headless/pointer_input.h"
#include "app/headless/script.h"
#include "platform/data/json_read.h"

namespace engine {
class ComponentRegistry;
class Component;
class GameObject;
}  // namespace engine

namespace headless {

enum ExitCode { kExitOk = 0, kExitExpectationFailed = 1, kExitError = 2 };

// What a picture of the frame holds, for the checks on screenshots: the number of distinct colours
// (each channel taken in steps of 8, so antialiased edges do not count as colours of their own) and
// the share of the picture the most common of them covers. A blank frame has 1 colour covering 1.
// With them, how many of the probe labels drawn over the same state (an F in the world, one on the
// HUD) read back upright, and what each read.
struct PictureStats {
    int colours = 0;
    double dominant = 0;
    int uprightProbes = 0;
    std::string probes;
};
// The stats of a picture of RGB pixels (3 bytes each).
PictureStats MeasurePicture(const std::vector<unsigned char>& rgb);
// Draws the engine's current state and writes it to `path` as PNG; returns an error text or "".
using CaptureFrame = std::function<std::string(const std::string& path, PictureStats& stats)>;

class ScenarioRunner {
public:
    // `scriptName` is how messages name the script; `sceneError` returns (and clears) the error of a
    // scene that failed to load during a frame.
    ScenarioRunner(const engine::ComponentRegistry& registry, std::string scriptName,
                   std::function<std::string()> sceneError);
    // Where `screenshot` lines draw: a window front end; without one they stop the run.
    void SetCapture(CaptureFrame capture) { capture_ = std::move(capture); }

    // Runs every line; returns the exit code, with the message of what stopped the run.
    int Run(const std::vector<ScriptLine>& lines, std::string& message);
    // A run that steps more frames than this stops with exit code 2 (the fuzz target's bound on
    // "wait 1e30"); by default there is no limit.
    void LimitFrames(std::int64_t frames) { frameLimit_ = frames; }

private:
    struct Stop {
        int code;
        std::string message;
    };
    using Handler = void (ScenarioRunner::*)(const ScriptLine&);
    struct Command {
        const char* name;
        size_t minWords, maxWords;  // arguments after the command
        Handler handler;
    };
    static constexpr size_t kAnyCount = static_cast<size_t>(-1);  // the rest of the line is one value
    static const std::vector<Command>& Commands();

    [[noreturn]] void Fail(const ScriptLine& line, const std::string& what) const;
    [[noreturn]] void Error(const ScriptLine& line, const std::string& what) const;
    std::string Where(const ScriptLine& line) const;

    // Arguments.
    int Int(const ScriptLine& line, size_t index) const;
    float Float(const ScriptLine& line, size_t index) const;
    bool Bool(const ScriptLine& line, size_t index) const;
    std::string Text(const ScriptLine& line, size_t index) const;
    engine::Json Value(const ScriptLine& line, size_t index) const;
    engine::GameObject* Object(const ScriptLine& line, size_t index) const;
    engine::Component* ComponentOf(const ScriptLine& line, engine::GameObject* object, const std::string& type) const;
    std::pair<std::string, std::string> TypeAndMember(const ScriptLine& line, size_t index) const;
    engine::Json FieldValue(const ScriptLine& line, engine::GameObject* object, const std::string& type,
                            const std::string& path) const;

    // Time.
    void Frames(int count);
    void CheckScene();

    // Commands.
    void PrefInt(const ScriptLine&);
    void PrefFloat(const ScriptLine&);
    void PrefString(const ScriptLine&);
    void PrefsClear(const ScriptLine&);
    void Load(const ScriptLine&);
    void Wait(const ScriptLine&);
    void FramesCommand(const ScriptLine&);
    void Stick(const ScriptLine&);
    void Release(const ScriptLine&);
    void WalkTo(const ScriptLine&);
    void Tap(const ScriptLine&);
    void TapOn(const ScriptLine&);
    void Teleport(const ScriptLine&);
    void TeleportTo(const ScriptLine&);
    void Set(const ScriptLine&);
    void Call(const ScriptLine&);
    void ExpectPref(const ScriptLine&);
    void ExpectActive(const ScriptLine&);
    void ExpectText(const ScriptLine&);
    void ExpectNear(const ScriptLine&);
    void ExpectField(const ScriptLine&);
    void ExpectCount(const ScriptLine&);
    void ExpectScene(const ScriptLine&);
    void ExpectEngine(const ScriptLine&);
    void Clock(const ScriptLine&);
    void Device(const ScriptLine&);
    void Dump(const ScriptLine&);
    void EditFile(const ScriptLine&);
    void Kill(const ScriptLine&);
    void BlankPageCommand(const ScriptLine&);
    void Screenshot(const ScriptLine&);
    void ExpectScreenshot(const ScriptLine&);
    void AdFill(const ScriptLine&);
    void AdLatency(const ScriptLine&);
    void AdNextShow(const ScriptLine&);

    void TapAt(engine::Vector2 point);
    static void PlaceAt(engine::GameObject* object, engine::Vector3 position);

    const engine::ComponentRegistry& registry_;
    std::string scriptName_;
    std::function<std::string()> sceneError_;
    PointerInput input_;
    const ScriptLine* current_ = nullptr;
    int expectations_ = 0;
    CaptureFrame capture_;
    std::optional<PictureStats> lastPicture_;
    std::int64_t framesRun_ = 0;
    std::int64_t frameLimit_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace headless
