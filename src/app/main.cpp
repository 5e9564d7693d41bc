// The game binary: the desktop window where there is a display, otherwise headless (a scene at
// fixed frames or a scenario script), the bot with --autoplay, and an optional state dump
// (docs/scenario-format.md).
#include "app/headless/driver.h"

int main(int argc, char** argv) { return headless::Main(argc, argv); }
