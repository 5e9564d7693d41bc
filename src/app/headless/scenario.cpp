/*
 * Plays a parsed scenario script against the live game, line after line. Run looks up the first
 * word of a line in the command table and calls its handler, which reads its arguments through the
 * typed helpers and then changes the game, lets time pass or compares what it sees with what the
 * script expects. Time passes through Frames, which applies the held input, steps the engine and
 * then checks for a failed scene load. Fail and Error throw a Stop that Run catches, so the first
 * problem ends the script, with different exit codes for an unmet expectation and for a script
 * that cannot go on.
 */
#include "app/headless/scenario.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cmath>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <variant>

#include "app/headless/blank_page.h"
#include "game/player/joystick_controls.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/file_write.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/field_edit.h"
#include "platform/data/json_parse.h"
#include "platform/data/json_write.h"
#include "platform/data/object_fields.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/data/state_dump.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/services.h"
#include "platform/ui/rich_text.h"

namespace headless {

using namespace engine;

namespace {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// Compares the whole word, so "<" cannot match the start of "<=" and the order of the table is
// free. On false `op` is left unset; the handlers stop with an error before they read it.
bool ParseOp(std::string_view text, Op& op) {
    static const std::pair<const char*, Op> kOps[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                      {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
    for (const auto& [name, value] : kOps)
        if (text == name) {
            op = value;
            return true;
        }
    return false;
}

// The tolerance is 1e-5 of the larger magnitude, but at least 1e-5: 100000 and 100000.9 are close
// (about 1.0 allowed), 0 and 0.00002 are not.
bool Close(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b))); }

// The tolerance widens <= and >= but does not narrow < and >. With 1.000001 seen and 1 expected,
// ==, <= and > all hold.
bool CompareNumbers(double seen, Op op, double expected) {
    switch (op) {
        case Op::Eq: return Close(seen, expected);
        case Op::Ne: return !Close(seen, expected);
        case Op::Lt: return seen < expected;
        case Op::Le: return seen <= expected || Close(seen, expected);
        case Op::Gt: return seen > expected;
        case Op::Ge: return seen >= expected || Close(seen, expected);
    }
    return false;
}

// Numbers compare by value (with float tolerance), lists of numbers element by element, anything
// else only for (in)equality. False in `comparable` when the operator does not apply.
bool EqualJson(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return Close(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        // Lists of different length are unequal even if one begins with the other.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!EqualJson(a[i], b[i])) return false;
        return true;
    }
    // Objects are compared here exactly, so numbers inside an object get no tolerance. A number
    // and a string, such as 3 and "3", are unequal.
    return a == b;
}

// A false result has two meanings, so callers look at `comparable` next: true means the comparison
// did not hold, false means that <, <=, > or >= was asked of something that is not a pair of
// numbers.
bool CompareJson(const Json& seen, Op op, const Json& expected, bool& comparable) {
    comparable = true;
    if (seen.is_number() && expected.is_number()) return CompareNumbers(seen.get<double>(), op, expected.get<double>());
    if (op == Op::Eq) return EqualJson(seen, expected);
    if (op == Op::Ne) return !EqualJson(seen, expected);
    comparable = false;
    return false;
}

// References typed in scripts resolve against the live scene.
class LiveScope final : public ReferenceScope {
public:
    GameObject* FindObject(std::string_view path) const override { return FindSceneObject(path); }
    GameObject* FindTemplate(std::string_view name) override {
        // Fetched at each lookup and not stored, so the scope follows whichever loader is current;
        // with none, the answer is null.
        SceneLoader* loader = SceneManager::loader();
        return loader ? loader->TemplateForReference(name) : nullptr;
    }
};

// For messages only. Three decimals can hide a small difference: 0.0004 prints as 0.000.
std::string VectorText(Vector3 v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace

ScenarioRunner::ScenarioRunner(const ComponentRegistry& registry, std::string scriptName,
                               std::function<std::string()> sceneError)
    : registry_(registry), scriptName_(std::move(scriptName)), sceneError_(std::move(sceneError)) {}

const std::vector<ScenarioRunner::Command>& ScenarioRunner::Commands() {
    // A row holds the name, the fewest and the most words after it, and the handler. Handlers
    // index line.words without looking at its length, so the minimum must cover each word a
    // handler reads unconditionally. kAnyCount marks the commands whose last argument may run to
    // the end of the line.
    static const std::vector<Command> commands = {
        {"pref-int", 2, 2, &ScenarioRunner::PrefInt},
        {"pref-float", 2, 2, &ScenarioRunner::PrefFloat},
        {"pref-string", 2, kAnyCount, &ScenarioRunner::PrefString},
        {"prefs-clear", 0, 0, &ScenarioRunner::PrefsClear},
        {"load", 1, 1, &ScenarioRunner::Load},
        {"wait", 1, 1, &ScenarioRunner::Wait},
        {"frames", 1, 1, &ScenarioRunner::FramesCommand},
        {"stick", 2, 2, &ScenarioRunner::Stick},
        {"release", 0, 0, &ScenarioRunner::Release},
        {"walk-to", 3, 4, &ScenarioRunner::WalkTo},
        {"tap", 2, 2, &ScenarioRunner::Tap},
        {"tap-on", 1, 1, &ScenarioRunner::TapOn},
        {"teleport", 4, 4, &ScenarioRunner::Teleport},
        {"teleport-to", 2, 2, &ScenarioRunner::TeleportTo},
        {"set", 3, kAnyCount, &ScenarioRunner::Set},
        {"call", 2, kAnyCount, &ScenarioRunner::Call},
        {"expect-pref", 3, 3, &ScenarioRunner::ExpectPref},
        {"expect-active", 2, 2, &ScenarioRunner::ExpectActive},
        {"expect-text", 2, 2, &ScenarioRunner::ExpectText},
        {"expect-near", 5, 5, &ScenarioRunner::ExpectNear},
        {"expect-field", 4, kAnyCount, &ScenarioRunner::ExpectField},
        {"expect-count", 3, 3, &ScenarioRunner::ExpectCount},
        {"expect-scene", 1, 1, &ScenarioRunner::ExpectScene},
        {"expect-engine", 3, 3, &ScenarioRunner::ExpectEngine},
        {"clock", 1, 1, &ScenarioRunner::Clock},
        {"device", 2, 2, &ScenarioRunner::Device},
        {"dump", 1, 1, &ScenarioRunner::Dump},
        {"edit-file", 3, 3, &ScenarioRunner::EditFile},
        {"kill", 0, 0, &ScenarioRunner::Kill},
        {"blank-page", 1, 1, &ScenarioRunner::BlankPageCommand},
        {"screenshot", 1, 1, &ScenarioRunner::Screenshot},
        {"expect-screenshot", 3, 3, &ScenarioRunner::ExpectScreenshot},
        {"ad-fill", 1, 1, &ScenarioRunner::AdFill},
        {"ad-latency", 1, 1, &ScenarioRunner::AdLatency},
        {"ad-next-show", 1, 1, &ScenarioRunner::AdNextShow},
    };
    return commands;
}

int ScenarioRunner::Run(const std::vector<ScriptLine>& lines, std::string& message) {
    try {
        for (const ScriptLine& line : lines) {
            // Frames and CheckScene are not handed the line, so they take it from here to say
            // which command was running.
            current_ = &line;
            // Relies on the parser passing on no line without words.
            const std::string& name = line.words[0].text;
            const Command* command = nullptr;
            for (const Command& c : Commands())
                if (name == c.name) command = &c;
            // Error throws, so command is not null from here on.
            if (command == nullptr) Error(line, "unknown command '" + name + "'");
            // The command's own name is words[0] and is not counted. For "wait 2" the count is 1,
            // and the argument is words[1].
            size_t given = line.words.size() - 1;
            if (given < command->minWords)
                Error(line, "missing argument (" + name + " takes " + std::to_string(command->minWords) + ")");
            if (given > command->maxWords)
                Error(line, command->maxWords == 0 ? name + " takes no arguments"
                                                   : "too many arguments (" + name + " takes " + std::to_string(command->maxWords) + ")");
            (this->*command->handler)(line);
        }
    } catch (const Stop& stop) {
        // Only Stop is turned into an exit code; other exceptions go on to the caller.
        message = stop.message;
        return stop.code;
    }
    // The expect handlers count themselves on entry. As a failing one throws, this line is reached
    // only when the number counted is the number met.
    message = scriptName_ + ": " + std::to_string(expectations_) + " expectations met";
    return kExitOk;
}

std::string ScenarioRunner::Where(const ScriptLine& line) const {
    return scriptName_ + ":" + std::to_string(line.number) + ": " + line.RestFrom(0);
}
// For a game that did something other than the script expects. Like Error it does not return,
// which lets callers use what they have just checked without another test.
void ScenarioRunner::Fail(const ScriptLine& line, const std::string& what) const {
    throw Stop{kExitExpectationFailed, Where(line) + ": " + what};
}
// For a line that cannot be carried out at all, such as a bad argument, a missing object or a
// scene that did not load; its exit code differs from that of an unmet expectation.
void ScenarioRunner::Error(const ScriptLine& line, const std::string& what) const { throw Stop{kExitError, Where(line) + ": " + what}; }

// ---------------------------------------------------------------- arguments

int ScenarioRunner::Int(const ScriptLine& line, size_t index) const {
    const std::string& text = line.words[index].text;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word has to be used up: "3.5" stops at the dot and is refused, and a number too
    // big for an int comes back as an error code.
    if (ec != std::errc() || ptr != text.data() + text.size()) Error(line, "'" + text + "' is not a whole number");
    return value;
}

float ScenarioRunner::Float(const ScriptLine& line, size_t index) const {
    const std::string& text = line.words[index].text;
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "inf" and "nan" do parse as floats, so they are refused separately; otherwise they would
    // reach positions and time limits.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) Error(line, "'" + text + "' is not a number");
    return value;
}

bool ScenarioRunner::Bool(const ScriptLine& line, size_t index) const {
    const std::string& text = line.words[index].text;
    if (text == "true") return true;
    if (text == "false") return false;
    // No return follows, because Error always throws.
    Error(line, "expected true or false, got '" + text + "'");
}

// The last argument may be quoted or, for text, run to the end of the line.
std::string ScenarioRunner::Text(const ScriptLine& line, size_t index) const {
    // A single last word is taken from the parsed word, so quotes around it have done their work.
    // Several words are taken as one stretch of the line, which lets "pref-string" store text with
    // spaces unquoted.
    if (index + 1 == line.words.size()) return line.words[index].text;
    return line.RestFrom(index);
}

// A value as JSON: quoted text is a string; otherwise JSON if it reads as JSON ([1, 2, 3], true,
// 0.5, {"a": 1}), else the text itself (pear, @Farm/Pen, template:Cow).
Json ScenarioRunner::Value(const ScriptLine& line, size_t index) const {
    if (index >= line.words.size()) Error(line, "missing value");
    // Has to come before the JSON attempt: a quoted "5" stays text, while a bare 5 becomes a
    // number.
    if (index + 1 == line.words.size() && line.words[index].quoted) return Json(line.words[index].text);
    std::string rest = line.RestFrom(index);
    try {
        return ParseJson(rest, scriptName_);
    } catch (const DataError& e) {
        if (!IsSyntaxError(e)) Error(line, e.problem());  // JSON, but nested too deep or a number too big
    }
    // Text that is not JSON at all is no mistake here: names and references are written without
    // quotes.
    return Json(rest);
}

// Never returns null: a path that finds nothing ends the script, so handlers use the result
// directly.
GameObject* ScenarioRunner::Object(const ScriptLine& line, size_t index) const {
    const std::string& path = line.words[index].text;
    GameObject* object = FindSceneObject(path);
    if (object == nullptr) Error(line, "no object at '" + path + "'");
    return object;
}

Component* ScenarioRunner::ComponentOf(const ScriptLine& line, GameObject* object, const std::string& type) const {
    const ComponentInfo* info = registry_.Find(type);
    if (info == nullptr) Error(line, "unknown component type '" + type + "'");
    // Compares the exact type, so a component is not found under the name of its base class. With
    // several of the same type, the first in the object's order is used.
    for (const auto& c : object->components())
        if (&c->type() == info->type) return c.get();
    Error(line, "'" + object->transform()->Path() + "' has no " + type);
}

std::pair<std::string, std::string> ScenarioRunner::TypeAndMember(const ScriptLine& line, size_t index) const {
    const std::string& text = line.words[index].text;
    // Splits at the first dot only, so the member may hold a path: "Pen.slots.2.count" gives "Pen"
    // and "slots.2.count". ".count" and "Pen." are refused, so neither half is ever empty.
    size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        Error(line, "expected Component.member, got '" + text + "'");
    return {text.substr(0, dot), text.substr(dot + 1)};
}

// The value a field (or run-time state, or a part of either: "slots.2.count") reads now.
Json ScenarioRunner::FieldValue(const ScriptLine& line, GameObject* object, const std::string& type,
                                const std::string& path) const {
    // The path is not empty (TypeAndMember sees to that), so there is at least one part and
    // parts[0] exists.
    std::vector<std::string> parts;
    std::stringstream split(path);
    for (std::string part; std::getline(split, part, '.');) parts.push_back(part);
    Json all;
    // These two names are not looked up as components; their values are put together here, with
    // the world position added beside the transform's written fields.
    if (type == "GameObject") {
        all = {{"name", object->name()},        {"tag", object->tag()},
               {"active", object->activeSelf()}, {"activeInHierarchy", object->activeInHierarchy()},
               {"layer", object->layer()}};
    } else if (type == "Transform") {
        all = WriteTransform(object->transform());
        all["worldPosition"] = json_write::Vector3Value(object->transform()->position());
    } else {
        all = DumpComponent(ComponentOf(line, object, type), MakeWriteContext(registry_, SceneManager::loader(), true));
    }
    // Points into `all`, which ends with this function, so the value is returned as a copy. The
    // component's own fields are searched first, then its "state", so a field hides run-time state
    // of the same name.
    const Json* value = nullptr;
    if (auto it = all.find(parts[0]); it != all.end())
        value = &*it;
    else if (auto state = all.find("state"); state != all.end() && state->contains(parts[0]))
        value = &(*state)[parts[0]];
    if (value == nullptr) Error(line, type + " has no field '" + parts[0] + "'");
    // Goes one level down per part. For "slots.2.count" it starts at slots, takes 2 as a list
    // index (the third entry, counted from 0), then the key count. A key is tried before an index,
    // so an object with a key "2" is read by that key.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (value->is_object() && value->contains(parts[i])) {
            value = &(*value)[parts[i]];
            continue;
        }
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), index);
        if (!value->is_array() || ec != std::errc() || ptr != parts[i].data() + parts[i].size() || index >= value->size())
            Error(line, "'" + path + "' has no part '" + parts[i] + "' (the value is " + JsonText(*value) + ")");
        value = &(*value)[index];
    }
    return *value;
}

// ---------------------------------------------------------------- time

void ScenarioRunner::CheckScene() {
    // The callback may be unset, which counts as no error. It is asked after frames and after
    // calls, because either can load a scene without a load command in the script.
    std::string error = sceneError_ ? sceneError_() : std::string();
    if (!error.empty()) Error(*current_, "a scene did not load: " + error);
}

void ScenarioRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // framesRun_ is never reset between commands, so the limit covers the whole script. It
        // also ends loops whose condition the game never meets.
        if (++framesRun_ > frameLimit_)
            Error(*current_, "the script runs past its limit of " + std::to_string(frameLimit_) + " frames");
        // The held stick is set before the step so that this frame already sees it; set
        // afterwards, it would act one frame late.
        input_.BeforeFrame();
        Engine::Get().Step(Engine::kHeadlessFrame);
        // Checked after each frame, so a failed load is reported at once and the remaining frames
        // are not run on a broken scene.
        CheckScene();
    }
}

void ScenarioRunner::FramesCommand(const ScriptLine& line) {
    int count = Int(line, 1);
    // Zero is allowed and runs no frame.
    if (count < 0) Error(line, "a count of frames cannot be negative");
    Frames(count);
}

void ScenarioRunner::Wait(const ScriptLine& line) {
    float seconds = Float(line, 1);
    if (seconds < 0) Error(line, "a wait cannot be negative");
    // Game time is a sum of rounded frame steps, so sixty steps of 1/60 s may come to just under
    // 1. The small allowance keeps "wait 1" from running a 61st frame for that.
    double end = Time::timeAsDouble() + seconds - 1e-9;
    while (Time::timeAsDouble() < end) {
        // Looked at before each frame, since the game may pause in the middle of a wait. Without
        // it the loop would spin up to the frame limit and report the wrong cause.
        if (Time::timeScale() <= 0) Error(line, "the time scale is 0, so game time stands still (use 'frames N')");
        Frames(1);
    }
}

// ---------------------------------------------------------------- setup

void ScenarioRunner::PrefInt(const ScriptLine& line) { PrefStore::SetInt(line.words[1].text, Int(line, 2)); }
// The number is parsed before the store is called, so a bad one stops the script with the
// preference as it was.
void ScenarioRunner::PrefFloat(const ScriptLine& line) { PrefStore::SetFloat(line.words[1].text, Float(line, 2)); }
void ScenarioRunner::PrefString(const ScriptLine& line) { PrefStore::SetString(line.words[1].text, Text(line, 2)); }
void ScenarioRunner::PrefsClear(const ScriptLine&) { PrefStore::DeleteAll(); }

// As a phone's system ends an app: at once, with nothing flushed, closed or saved on the way out.
void ScenarioRunner::Kill(const ScriptLine&) {
    // Played in real time, the store's writer has every frame but the last saved when a kill comes;
    // a script runs its frames far faster, so it lets the writer catch up first and the kill finds
    // what a player's would.
    if (PrefStore::IsOpen()) PrefStore::Current().Flush();
    // This signal cannot be caught: no destructor or exit handler runs, Run does not return, and
    // the script's remaining lines and closing message are lost.
    std::raise(SIGKILL);
}

void ScenarioRunner::Load(const ScriptLine& line) {
    // Steps no frame of its own and leaves input_ alone, so a stick held before the load is
    // applied again at the next frame.
    LoadResult result = SceneManager::LoadSceneNow(Int(line, 1));
    if (!result) Error(line, result.error);
}

void ScenarioRunner::Clock(const ScriptLine& line) {
    WallClock::TimePoint now;
    if (!WallClock::Parse(line.words[1].text, now))
        Error(line, "expected a time YYYY-MM-DDTHH:MM:SS from " + std::to_string(WallClock::kFirstYear) + " to " +
                        std::to_string(WallClock::kLastYear) + ", got '" + line.words[1].text + "'");
    WallClock::Set(now);
}

void ScenarioRunner::Device(const ScriptLine& line) {
    // Both numbers are read and checked before either is set, so a bad second one does not leave
    // the device half changed.
    int memory = Int(line, 1), graphics = Int(line, 2);
    if (memory < 0 || graphics < 0) Error(line, "memory sizes cannot be negative");
    SystemInfo::SetSystemMemorySize(memory);
    SystemInfo::SetGraphicsMemorySize(graphics);
}

// An agent is warped and a body moved as a body, so they go on from there; anything else moves by
// its transform.
void ScenarioRunner::PlaceAt(GameObject* object, Vector3 position) {
    // A refused warp is not an error: the object is then placed by its body, or by its transform
    // if it has none.
    if (auto* agent = object->GetComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->Warp(position)) return;
    if (auto* body = object->GetComponent<Rigidbody>())
        body->SetPosition(position);
    else
        object->transform()->SetPosition(position);
}

void ScenarioRunner::Teleport(const ScriptLine& line) {
    PlaceAt(Object(line, 1), {Float(line, 2), Float(line, 3), Float(line, 4)});
}

void ScenarioRunner::TeleportTo(const ScriptLine& line) {
    GameObject* object = Object(line, 1);
    // Takes the other object's position once; the two are not tied together afterwards.
    PlaceAt(object, Object(line, 2)->transform()->position());
}

void ScenarioRunner::Set(const ScriptLine& line) {
    GameObject* object = Object(line, 1);
    auto [type, field] = TypeAndMember(line, 2);
    Json value = Value(line, 3);
    // The casts give the arms of the choice a common base type. ComponentOf is called only for
    // other names, so GameObject and Transform need no entry as components.
    engine::Object* target = type == "GameObject"  ? static_cast<engine::Object*>(object)
                             : type == "Transform" ? static_cast<engine::Object*>(object->transform())
                                                   : ComponentOf(line, object, type);
    if (std::string problem = EditField(target, field, value, registry_); !problem.empty()) Error(line, problem);
}

void ScenarioRunner::Call(const ScriptLine& line) {
    GameObject* object = Object(line, 1);
    auto [type, operation] = TypeAndMember(line, 2);
    // Only GameObject is special here; unlike in Set, the name Transform goes through the
    // component lookup.
    engine::Object* target = type == "GameObject" ? static_cast<engine::Object*>(object) : ComponentOf(line, object, type);
    // Looked up before the argument is read, because the operation's kind of argument decides
    // whether one must be given and how it is read.
    auto found = registry_.FindOperation(target, operation);
    if (found.operation == nullptr) Error(line, "'" + DescribeTarget(target, registry_) + "' has no operation '" + operation + "'");
    bool given = line.words.size() > 3;
    EventArgument argument;
    if (found.operation->argument == EventArgument::Kind::None) {
        if (given) Error(line, "'" + operation + "' takes no argument");
    } else {
        if (!given) Error(line, "'" + operation + "' takes " + ArgumentKindName(found.operation->argument) + " argument");
        LiveScope scope;
        ReadContext ctx{scriptName_, registry_, scope};
        JsonPath at;
        try {
            // Value may end the script itself with a Stop, which passes the handler below; that
            // one turns a value unfit for the operation into an error at this line.
            argument = json_read::CallArgument(*found.operation, Value(line, 3), ctx, at);
        } catch (const DataError& e) {
            Error(line, e.problem());
        }
    }
    if (!registry_.Call(target, operation, argument)) Error(line, "the call did not go through (see the log)");
    // An operation may load a scene right away, outside any frame, so the check in Frames would
    // come too late or not at all.
    CheckScene();
}

void ScenarioRunner::Dump(const ScriptLine& line) {
    // The state is turned into text first and written in one go; a failed write ends the script as
    // an error.
    std::string error = WriteWholeFile(line.words[1].text, DumpText(DumpState(registry_, SceneManager::loader())));
    if (!error.empty()) Error(line, error);
}

// As a designer saves a change made in an editor: the first OLD in the assets folder's FILE
// becomes NEW, and the file is written whole (a temporary file renamed over it).
void ScenarioRunner::EditFile(const ScriptLine& line) {
    const std::string &file = line.words[1].text, &before = line.words[2].text, &after = line.words[3].text;
    // The cast gives null when the assets come from anything but a folder, and then there is no
    // file to change.
    auto* folder = dynamic_cast<const DirectoryAssets*>(Assets::Source().get());
    if (folder == nullptr) Error(line, "edit-file needs an assets folder");
    // The name is joined to the root further down, so one that leads out of the folder has to be
    // refused before anything is read or written.
    if (!IsSafeAssetName(file)) Error(line, "not a file inside the assets folder: '" + file + "'");
    std::optional<std::string> text;
    try {
        text = folder->Read(file);
    } catch (const DataError& e) {
        Error(line, e.what());
    }
    if (!text) Error(line, folder->DisplayName(file) + ": no such file");
    // Only the first match is changed. An OLD that is not there is an error, since the script
    // would otherwise go on with nothing edited. An empty OLD matches at position 0, so NEW is put
    // in front of the text.
    size_t at = text->find(before);
    if (at == std::string::npos) Error(line, folder->DisplayName(file) + " does not hold \"" + before + "\"");
    text->replace(at, before.size(), after);
    if (std::string error = WriteWholeFile((folder->root() / file).string(), *text); !error.empty()) Error(line, error);
}

// ---------------------------------------------------------------- input

void ScenarioRunner::Stick(const ScriptLine& line) {
    // Runs no frame. The axes stay held through later frames until another stick command or a
    // release.
    if (!input_.Stick(Float(line, 1), Float(line, 2))) Error(line, "the scene has no active joystick");
}

void ScenarioRunner::Release(const ScriptLine&) { input_.Release(); }

// The stick as a player holds it to walk somewhere: pushed towards the point as the camera sees
// it, frame after frame, let go on arrival.
void ScenarioRunner::WalkTo(const ScriptLine& line) {
    // Distance on the ground at which the walk counts as done: 0.1 off in x and 0.2 in z is about
    // 0.22 and has arrived.
    constexpr float kArrived = 0.25f;
    constexpr float kDefaultLimitSeconds = 30;
    GameObject* walker = Object(line, 1);
    // The script gives x and z only. The height is zeroed in the difference below, so slopes and
    // steps do not count as distance.
    Vector3 target{Float(line, 2), 0, Float(line, 3)};
    float limit = line.words.size() > 4 ? Float(line, 4) : kDefaultLimitSeconds;
    double end = Time::timeAsDouble() + limit;
    for (;;) {
        Vector3 to = target - walker->transform()->position();
        to.y = 0;
        // Tested before the time limit, so arriving on the last frame still succeeds, and before
        // normalized, which therefore never gets a vector of near-zero length.
        if (to.magnitude() <= kArrived) break;
        // The limit is in game seconds. If game time stands still, it is the frame limit in Frames
        // that ends the walk.
        if (Time::timeAsDouble() >= end)
            Error(line, "did not get there in " + std::to_string(static_cast<int>(limit)) + " s: stopped at " +
                            VectorText(walker->transform()->position()));
        // Fetched again each frame because the main camera may change or turn on the way, and the
        // stick's axes are relative to its yaw. With no camera a null transform is passed.
        Camera* camera = Camera::main();
        Vector3 way = to.normalized();
        Vector2 axes = JoyStickControls::AxesToward({way.x, way.z}, JoyStickControls::CameraYaw(camera ? camera->transform() : nullptr));
        if (!input_.Stick(axes.x, axes.y)) Error(line, "the scene has no active joystick");
        Frames(1);
    }
    input_.Release();
    // One frame with the stick released, so the next command does not start in the middle of a
    // step.
    Frames(1);
}

void ScenarioRunner::TapAt(Vector2 point) {
    input_.Down(point);
    // Down and up go in different frames so that the game sees the pointer pressed for one whole
    // frame. The frame after the up lets the tap take effect before the next command looks at the
    // result.
    Frames(1);
    input_.Up(point);
    Frames(1);
}

void ScenarioRunner::Tap(const ScriptLine& line) { TapAt({Float(line, 1), Float(line, 2)}); }

void ScenarioRunner::TapOn(const ScriptLine& line) {
    GameObject* object = Object(line, 1);
    Vector2 centre;
    // The centre is worked out once, before the press. An element that moves during the tap is not
    // followed.
    if (!PointerInput::CentreOf(object, centre)) Error(line, "'" + line.words[1].text + "' is not a UI element on the screen");
    TapAt(centre);
}

// ---------------------------------------------------------------- expectations

void ScenarioRunner::ExpectPref(const ScriptLine& line) {
    ++expectations_;
    const std::string& key = line.words[1].text;
    Op op;
    if (!ParseOp(line.words[2].text, op)) Error(line, "unknown comparison '" + line.words[2].text + "' (== != < <= > >=)");
    const ScriptWord& expectedWord = line.words[3];
    std::optional<PrefValue> stored;
    // Goes through the entries instead of asking for a typed value, because the kind that is
    // stored decides how the comparison is made.
    for (const PrefEntry& entry : PrefStore::Current().Entries())
        if (entry.key == key) stored = entry.value;
    // An absent key reads as the default of the kind the expected value is.
    Json expected = Value(line, 3);
    Json seen;
    std::string absent;
    if (stored) {
        std::visit([&](const auto& v) { seen = v; }, *stored);
        // A stored string is compared with the word as written, not as JSON, so a stored "5"
        // equals an expected 5.
        if (std::holds_alternative<std::string>(*stored)) expected = expectedWord.text;
    } else {
        seen = expected.is_number_integer() ? Json(0) : expected.is_number() ? Json(0.0) : Json("");
        absent = " (the key is absent)";
    }
    // A number compared with text would merely come out unequal, and != would even pass; it is
    // reported as a mistake in the script instead.
    if (stored && !std::holds_alternative<std::string>(*stored) && !expected.is_number())
        Error(line, "'" + key + "' holds a " + PrefTypeName(TypeOf(*stored)) + ", and '" + expectedWord.text + "' is not a number");
    bool comparable;
    if (!CompareJson(seen, op, expected, comparable)) {
        if (!comparable) Error(line, "text compares only with == or !=");
        Fail(line, "saw " + JsonText(seen) + absent);
    }
}

void ScenarioRunner::ExpectActive(const ScriptLine& line) {
    ++expectations_;
    GameObject* object = Object(line, 1);
    bool expected = Bool(line, 2);
    // Looks at the object together with its parents: one that is switched on under an inactive
    // parent counts as inactive, and the message points that case out.
    if (object->activeInHierarchy() != expected)
        Fail(line, std::string("it is ") + (object->activeInHierarchy() ? "active" : "inactive") +
                       (object->activeSelf() && !object->activeInHierarchy() ? " (switched on, under an inactive parent)" : ""));
}

void ScenarioRunner::ExpectText(const ScriptLine& line) {
    ++expectations_;
    GameObject* object = Object(line, 1);
    const std::string& expected = line.words[2].text;
    WriteContext ctx = MakeWriteContext(registry_, SceneManager::loader(), false);
    for (size_t i = 1; i < object->components().size(); ++i) {
        Json fields = DumpComponent(object->components()[i].get(), ctx);
        auto text = fields.find("text");
        // Components without a text field, or with one that is not a string, are passed over.
        if (text == fields.end() || !text->is_string()) continue;
        // The text as written or as shown (rich-text tags taken out).
        const std::string& written = text->get_ref<const std::string&>();
        // The first component with a text decides, and later ones are not looked at. If it holds
        // "<b>Sell</b>", both that and "Sell" are accepted.
        if (written != expected && StripRichText(written) != expected) Fail(line, "saw " + JsonText(*text));
        return;
    }
    Error(line, "'" + line.words[1].text + "' has no component with a text");
}

void ScenarioRunner::ExpectNear(const ScriptLine& line) {
    ++expectations_;
    GameObject* object = Object(line, 1);
    Vector3 expected(Float(line, 2), Float(line, 3), Float(line, 4));
    float tolerance = Float(line, 5);
    Vector3 seen = object->transform()->position();
    float distance = Vector3::Distance(seen, expected);
    // A distance equal to the tolerance still passes, so a tolerance of 0 asks for exactly this
    // position.
    if (distance > tolerance) {
        std::ostringstream away;
        away.precision(3);
        away << distance;
        Fail(line, "saw " + VectorText(seen) + ", " + away.str() + " away");
    }
}

void ScenarioRunner::ExpectField(const ScriptLine& line) {
    ++expectations_;
    GameObject* object = Object(line, 1);
    auto [type, field] = TypeAndMember(line, 2);
    Op op;
    if (!ParseOp(line.words[3].text, op)) Error(line, "unknown comparison '" + line.words[3].text + "' (== != < <= > >=)");
    Json expected = Value(line, 4);
    Json seen = FieldValue(line, object, type, field);
    bool comparable;
    // With ">= 3", a seen 2 is comparable but too small and fails the expectation, while a seen
    // "pear" cannot be ordered and ends the script as an error.
    if (!CompareJson(seen, op, expected, comparable)) {
        if (!comparable) Error(line, "'" + line.words[3].text + "' compares numbers; " + JsonText(seen) + " is none");
        Fail(line, "saw " + JsonText(seen));
    }
}

void ScenarioRunner::ExpectCount(const ScriptLine& line) {
    ++expectations_;
    Op op;
    if (!ParseOp(line.words[2].text, op)) Error(line, "unknown comparison '" + line.words[2].text + "' (== != < <= > >=)");
    int expected = Int(line, 3);
    // Finding nothing gives 0 and no error, so "== 0" can check that an object is gone, which the
    // commands that go through Object cannot do.
    size_t seen = FindSceneObjects(line.words[1].text, true).size();
    if (!CompareNumbers(static_cast<double>(seen), op, expected)) Fail(line, "saw " + std::to_string(seen));
}

void ScenarioRunner::ExpectScene(const ScriptLine& line) {
    ++expectations_;
    int expected = Int(line, 1);
    Scene active = SceneManager::GetActiveScene();
    // Compares the same build index that load takes; the scene's name appears only in the message.
    if (active.buildIndex != expected)
        Fail(line, active.IsValid() ? "the active scene is " + std::to_string(active.buildIndex) + " (" + active.name + ")"
                                    : "no scene is loaded");
}

// What the engine itself holds, beside every object: game time, the wall clock the game reads,
// the quality level the game chose.
void ScenarioRunner::ExpectEngine(const ScriptLine& line) {
    ++expectations_;
    const std::string& name = line.words[1].text;
    Op op;
    if (!ParseOp(line.words[2].text, op)) Error(line, "unknown comparison '" + line.words[2].text + "' (== != < <= > >=)");
    Json seen;
    Json expected = Value(line, 3);
    if (name == "time") {
        seen = Time::timeAsDouble();
    } else if (name == "clock") {
        seen = WallClock::ToIso(WallClock::Now());
        // Takes the word as written, since the clock is compared as text: it has to match the form
        // ToIso gives, and only == and != apply.
        expected = line.words[3].text;
    } else if (name == "quality") {
        seen = QualitySettings::GetQualityLevel();
    } else {
        Error(line, "unknown engine value '" + name + "' (time, clock, quality)");
    }
    // Comes before the comparison because == between a number and text would just be false and
    // look like an unmet expectation.
    if (seen.is_number() && !expected.is_number()) Error(line, "'" + line.words[3].text + "' is not a number");
    bool comparable;
    if (!CompareJson(seen, op, expected, comparable)) {
        if (!comparable) Error(line, "text compares only with == or !=");
        Fail(line, "saw " + JsonText(seen));
    }
}

void ScenarioRunner::BlankPageCommand(const ScriptLine& line) {
    const std::string& state = line.words[1].text;
    std::string error;
    if (state == "up") {
        // Only bringing the page up can fail with a reason; taking it down reports nothing.
        if (!BlankPage::Up(error)) Error(line, error);
    } else if (state == "down") {
        BlankPage::Down();
    } else {
        Error(line, "expected up or down, got '" + state + "'");
    }
}

// ---------------------------------------------------------------- pictures

PictureStats MeasurePicture(const std::vector<unsigned char>& rgb) {
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        ++counts[uint32_t(rgb[i] >> 3) << 10 | uint32_t(rgb[i + 1] >> 3) << 5 | uint32_t(rgb[i + 2] >> 3)];
    size_t most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    size_t pixels = rgb.size() / 3;
    // The second number is the share of the most frequent colour: three white pixels and a black
    // one give 2 colours and 0.75. An empty picture gives 0 colours and a share of 1, which also
    // avoids dividing by zero.
    return {int(counts.size()), pixels > 0 ? double(most) / double(pixels) : 1.0};
}

void ScenarioRunner::Screenshot(const ScriptLine& line) {
    // Without a display no capture function is set, and the command is an error rather than being
    // skipped.
    if (!capture_) Error(line, "screenshot needs a display: the window front end draws the pictures");
    PictureStats stats;
    if (std::string error = capture_(line.words[1].text, stats); !error.empty()) Error(line, error);
    // Kept for the expect-screenshot lines that follow; they measure the latest picture, and
    // several may use the same one.
    lastPicture_ = stats;
}

void ScenarioRunner::ExpectScreenshot(const ScriptLine& line) {
    ++expectations_;
    const std::string& measure = line.words[1].text;
    if (measure != "colours" && measure != "dominant" && measure != "upright-probes")
        Error(line, "expected 'colours', 'dominant' or 'upright-probes', got '" + measure + "'");
    Op op;
    if (!ParseOp(line.words[2].text, op)) Error(line, "unknown comparison '" + line.words[2].text + "' (== != < <= > >=)");
    double expected = Float(line, 3);
    if (!lastPicture_) Error(line, "no screenshot taken yet");
    // The three names were checked above, so the last arm can only be upright-probes. A new
    // measure needs both a name there and an arm here.
    double seen = measure == "colours"    ? double(lastPicture_->colours)
                  : measure == "dominant" ? lastPicture_->dominant
                                          : double(lastPicture_->uprightProbes);
    // The probe details go into the failure message for this measure only, where the bare count
    // would not say which probe was off.
    std::string probes = measure == "upright-probes" ? " (" + lastPicture_->probes + ")" : "";
    if (!CompareNumbers(seen, op, expected)) Fail(line, "saw " + Json(seen).dump() + probes);
}

// ---------------------------------------------------------------- the ad network stand-in

void ScenarioRunner::AdFill(const ScriptLine& line) {
    float rate = Float(line, 1);
    // Both ends are allowed: 0 and 1 are valid rates. Float has already refused nan, which these
    // comparisons would let through.
    if (rate < 0 || rate > 1) Error(line, "a fill rate is between 0 and 1");
    engine::Services::LocalAds().SetFill(rate);
}

void ScenarioRunner::AdLatency(const ScriptLine& line) {
    float seconds = Float(line, 1);
    // Zero is accepted, and the value is in seconds.
    if (seconds < 0) Error(line, "a load latency is not negative");
    engine::Services::LocalAds().SetLatency(seconds);
}

void ScenarioRunner::AdNextShow(const ScriptLine& line) {
    engine::AdShowOutcome outcome;
    // outcome has no value of its own until a name matches; an unknown name throws here, before it
    // is used below.
    if (!engine::EnumFromName(line.words[1].text, outcome))
        Error(line, "expected watched, closed-early or fail, got '" + line.words[1].text + "'");
    engine::Services::LocalAds().behaviour.nextShow = outcome;
}

}  // namespace headless
