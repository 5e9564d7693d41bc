#pragma once
// The headless run: open the saved game, load the data, then play a script or a scene for a while,
// and dump the state at the end if asked.
namespace headless {

// The whole program; returns its exit code (0 ok, 1 a scenario expectation failed, 2 usage, data or
// I/O error). Messages go to stderr.
int Main(int argc, const char* const* argv);

}  // namespace headless
