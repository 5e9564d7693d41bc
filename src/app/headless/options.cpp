/*
 * Turns the command line into an Options value and holds the usage text that describes it.
 * ParseOptions walks the arguments once from left to right, checks values as it reads them, and
 * checks which flags go together after the last one. Problems come back as a message for the user,
 * and an empty string means success. The combination checks tell a flag that was given from one
 * that was not by the defaults in Options (-1, false or an empty string), so `out` has to come in
 * freshly constructed.
 */
#include "app/headless/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace headless {

namespace {

// Accepts text only when all of it is one number: "12" passes, "12x" leaves ptr short of the end
// and fails, and empty text fails inside from_chars. Leading spaces and a plus sign are refused
// too. For "12x" `out` already holds 12 when false comes back, so callers must return an error and
// not go on with `out`.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The text is built by hand, apart from the parser, so a flag added to ParseOptions needs its line
// here as well. The default assets folder is looked up during the call and shows what this machine
// would use.
std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--scene N | --script FILE] [--frames N | --seconds S]\n"
           "       [--data-dir DIR] [--assets DIR] [--seed N] [--dump FILE]\n"
           "       [--autoplay [--minutes M] [--start-farm N [--income-level L]] [--report FILE]] [--verbose] [--watch]\n"
           "       [--inspector [PATH]]\n"
           "  --headless     run without a window at fixed 1/60 s frames\n"
           "  --scene N      the scene to load by build index (default 0, listed below); not with --script\n"
           "  --script FILE  play a scenario script; it loads scenes itself ('load N')\n"
           "  --frames N     frames to run without a script (default: 1 second)\n"
           "  --seconds S    game seconds to run without a script (in the window: wall-clock seconds)\n"
           "  --data-dir DIR where the saved game lives (default $XDG_DATA_HOME/farmstead)\n"
           "  --assets DIR   the assets folder (default " +
           DefaultAssetsDir() +
           ")\n"
           "  --seed N       seed of the random generator (default 1)\n"
           "  --dump FILE    write the whole state as JSON at the end\n"
           "  --autoplay     the bot plays the saved game through the joystick and taps\n"
           "  --minutes M    game minutes the bot plays (headless default 10; the window: until closed)\n"
           "  --start-farm N start a fresh game on farm N (the data directory must hold no saved game)\n"
           "  --income-level L  ...at income level L, as a player who came through the gates brings it\n"
           "  --report FILE  write the bot's report as JSON (the same seed writes the same report)\n"
           "  --events [FILE]  print the analytics events (default: events.jsonl in the data directory) and stop\n"
           "  --verbose      print the game's debug lines too (so does FARM_LOG set in the environment)\n"
           "  --watch        reload the running farm when a scene or template file changes (hot reload)\n"
           "  --inspector [PATH]  open the window with the designer's inspector showing (F1 toggles it),\n"
           "                 the object at PATH (Carry/CropField) selected\n"
           "  --window WxH   the window's size (default 540x960); --fullscreen for the whole screen\n"
           "  --screenshot FILE  write the last frame of a windowed run (--frames/--seconds) as PNG;\n"
           "                 with --script, the frame where the script leaves the game\n"
           "  --samples N    samples per pixel for smooth edges (default 4; 1: none, the cheapest frames)\n"
           "  --stats        print the window's frame time and draw calls each second and at the end\n"
           "  --font FILE    the font of the window's texts (default DejaVu Sans Bold)\n"
           "  every flag's value may follow it (--scene 2) or be joined to it with '=' (--scene=2)\n"
           "exit codes: 0 ok, 1 a scenario expectation failed, 2 usage, data or I/O error\n";
}

std::string DefaultAssetsDir() {
#ifdef FARM_SOURCE_DIR
    // A path fixed when the binary was built; it may not exist on the machine that runs it, hence
    // the test that follows.
    std::filesystem::path source = std::filesystem::path(FARM_SOURCE_DIR) / "assets";
    std::error_code ec;
    // With an error_code the test answers false for a missing or unreadable folder instead of
    // throwing, and the relative path below is used.
    if (std::filesystem::is_directory(source, ec)) return source.string();
#endif
    // Relative to the working directory, and not checked here for existence.
    return "assets";
}

// Stops at the first problem, with `out` holding whatever the earlier flags set, so `out` counts
// only after an empty return. A flag given twice keeps its last value: --seed 1 --seed 2 leaves 2.
std::string ParseOptions(int argc, const char* const* argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view flag = arg, value;
        bool inlineValue = false;
        // Splits at the first '=' only, so --dump=a=b.json gives the flag --dump and the value
        // a=b.json. inlineValue is kept beside value because --dump= does carry a value, an empty
        // one.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // The value follows the flag (--flag VALUE) or is part of it (--flag=VALUE); a flag that
        // follows is never taken for a value.
        auto takesValue = [&](std::string& error) {
            if (inlineValue) return true;
            // Two dashes mark a flag, one does not: --seconds -5 takes -5 as its value and the
            // range check refuses it. A value that itself starts with two dashes has to be joined
            // with '='.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            // Moves the loop's own index, captured by reference, so the next turn does not read
            // the value as another argument.
            value = argv[++i];
            return true;
        };
        std::string error;
        // Flags without a value match only when nothing is joined to them; --headless=1 falls
        // through the whole chain and ends as an unknown argument.
        if (flag == "--headless" && !inlineValue) {
            out.headless = true;
        } else if ((flag == "--help" || flag == "-h") && !inlineValue) {
            // Only noted here. Parsing goes on, so a bad argument after --help still returns its
            // error.
            out.help = true;
        } else if (flag == "--verbose" && !inlineValue) {
            out.verbose = true;
        } else if (flag == "--watch" && !inlineValue) {
            out.watch = true;
        } else if (flag == "--inspector") {
            out.inspector = true;
            if (inlineValue) {
                if (value.empty()) return "--inspector needs an object's path after '='";
                out.inspect = value;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                out.inspect = argv[++i];
            }
        } else if (flag == "--scene") {
            if (!takesValue(error)) return error;
            if (!ParseNumber(value, out.scene) || out.scene < 0) return "--scene needs a build index (0, 1, 2, ...), got '" + std::string(value) + "'";
            // Scene 0 is both the default and a valid choice, so scene alone cannot show whether
            // the flag was given.
            out.sceneGiven = true;
        } else if (flag == "--autoplay" && !inlineValue) {
            out.autoplay = true;
        } else if (flag == "--minutes") {
            if (!takesValue(error)) return error;
            // from_chars reads "inf" and "nan" as numbers. The isfinite test is needed for nan
            // above all, since nan <= 0 is false and it would pass the range check.
            if (!ParseNumber(value, out.minutes) || !std::isfinite(out.minutes) || out.minutes <= 0)
                return "--minutes needs a number of game minutes above 0, got '" + std::string(value) + "'";
        } else if (flag == "--start-farm") {
            if (!takesValue(error)) return error;
            if (!ParseNumber(value, out.startFarm) || out.startFarm < 0)
                return "--start-farm needs a farm number (0, 1, ...), got '" + std::string(value) + "'";
        } else if (flag == "--income-level") {
            if (!takesValue(error)) return error;
            if (!ParseNumber(value, out.incomeLevel) || out.incomeLevel < 1)
                return "--income-level needs an income level (1, 2, ...), got '" + std::string(value) + "'";
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--script" || flag == "--dump" ||
                   flag == "--report") {
            if (!takesValue(error)) return error;
            if (value.empty()) return std::string(flag) + " needs a non-empty value";
            // The last arm stands for --report without naming it. A flag added to the condition
            // above needs its own arm, or its value would land in reportFile.
            std::string& target = flag == "--data-dir" ? out.dataDir
                                  : flag == "--assets" ? out.assetsDir
                                  : flag == "--script" ? out.scriptFile
                                  : flag == "--dump"   ? out.dumpFile
                                                       : out.reportFile;
            target = value;
        } else if (flag == "--events") {
            out.events = true;
            if (inlineValue) {
                if (value.empty()) return "--events needs a file after '='";
                out.eventsFile = value;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                out.eventsFile = argv[++i];
            }
        } else if (flag == "--seed") {
            if (!takesValue(error)) return error;
            // The seed is unsigned, and from_chars takes no minus sign for unsigned types, so "-1"
            // fails here without a range check.
            if (!ParseNumber(value, out.seed)) return "--seed needs a whole number, got '" + std::string(value) + "'";
        } else if (flag == "--frames") {
            if (!takesValue(error)) return error;
            // Zero is accepted and counts as given, because only the negative default means that
            // the flag was absent.
            if (!ParseNumber(value, out.frames) || out.frames < 0) return "--frames needs a count of frames, got '" + std::string(value) + "'";
        } else if (flag == "--seconds") {
            if (!takesValue(error)) return error;
            if (!ParseNumber(value, out.seconds) || !std::isfinite(out.seconds) || out.seconds < 0)
                return "--seconds needs a number of seconds, got '" + std::string(value) + "'";
        } else if (flag == "--fullscreen" && !inlineValue) {
            out.window.fullscreen = true;
        } else if (flag == "--window") {
            if (!takesValue(error)) return error;
            if (!desktop::ParseWindowSize(value, out.window.width, out.window.height))
                return "--window needs WIDTHxHEIGHT in pixels from 1 to 16384 (e.g. 540x960), got '" +
                       std::string(value) + "'";
        } else if (flag == "--screenshot" || flag == "--font") {
            if (!takesValue(error)) return error;
            if (value.empty()) return std::string(flag) + " needs a non-empty value";
            (flag == "--screenshot" ? out.window.screenshotPath : out.window.fontPath) = value;
        } else if (flag == "--stats" && !inlineValue) {
            out.window.stats = true;
        } else if (flag == "--samples") {
            if (!takesValue(error)) return error;
            if (!ParseNumber(value, out.window.samples) || out.window.samples < 1 || out.window.samples > 16)
                return "--samples needs a number of samples per pixel from 1 to 16, got '" + std::string(value) + "'";
        } else {
            // Names the whole argument, value included. Bare words that no flag took as a value
            // end up here as well.
            return "unknown argument '" + std::string(arg) + "'";
        }
    }
    // These checks wait for the end of the loop so that the order of the flags does not matter:
    // --scene 2 --script f fails just as --script f --scene 2 does.
    if (!out.scriptFile.empty() && out.sceneGiven) return "--scene does not go with --script: the script loads scenes ('load N')";
    if (!out.scriptFile.empty() && (out.frames >= 0 || out.seconds >= 0))
        return "--frames and --seconds do not go with --script: the script says how long to run";
    if (out.frames >= 0 && out.seconds >= 0) return "give --frames or --seconds, not both";
    if (out.events && (out.autoplay || !out.scriptFile.empty() || out.sceneGiven || out.frames >= 0 || out.seconds >= 0))
        return "--events only prints the event log: it does not go with --autoplay, --script, --scene, --frames or --seconds";
    // A given level is at least 1 and a given farm at least 0, so the signs tell given from
    // absent. As --start-farm needs --autoplay by the next check, --income-level needs both.
    if (out.incomeLevel > 0 && out.startFarm < 0) return "--income-level goes with --start-farm: it starts a fresh game";
    if (!out.autoplay && (out.minutes >= 0 || out.startFarm >= 0 || !out.reportFile.empty()))
        return "--minutes, --start-farm and --report go with --autoplay";
    if (out.autoplay && (!out.scriptFile.empty() || out.sceneGiven || out.frames >= 0 || out.seconds >= 0))
        return "--autoplay does not go with --script, --scene, --frames or --seconds: it plays from the splash for --minutes";
    return {};
}

}  // namespace headless
