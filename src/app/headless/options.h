#pragma once
// The game binary's command line (see docs/scenario-format.md for the table of flags).
#include <cstdint>
#include <string>

#include "app/desktop/desktop_app.h"

namespace headless {

struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;  // the game's debug lines too (also with FARM_LOG set)
    bool watch = false;    // reload the scene when its files change on disk (hot reload)
    bool inspector = false;  // the window opens with the inspector showing (F1 toggles it)
    std::string inspect;     // ... with this object selected
    int scene = 0;
    bool sceneGiven = false;
    std::string dataDir;    // empty: the user's data directory
    std::string assetsDir;  // empty: DefaultAssetsDir()
    std::string scriptFile;
    std::string dumpFile;
    std::uint64_t seed = 1;
    int frames = -1;       // run length without a script; -1: not given
    double seconds = -1;
    bool autoplay = false;   // the bot plays
    double minutes = -1;     // its game minutes; -1: not given
    int startFarm = -1;      // a fresh game on this farm; -1: the saved game as it is
    int incomeLevel = -1;    // the fresh game's income level; -1: not given (level 1)
    std::string reportFile;  // the bot's report (JSON)
    bool events = false;     // print the analytics event log as a table and stop
    std::string eventsFile;  // empty: events.jsonl in the data directory
    desktop::DesktopOptions window;  // --window WxH, --fullscreen, --screenshot FILE, --font FILE
};

// Fills `out` from the arguments; returns what is wrong with them, empty when nothing is.
std::string ParseOptions(int argc, const char* const* argv, Options& out);
std::string Usage(const std::string& program);
// The assets/ folder of the source tree this binary was built from, else ./assets.
std::string DefaultAssetsDir();

}  // namespace headless
